// The runner as the tests rely on it: what goes in (arguments, environment,
// input, folder) reaches the program, and what comes out (status, output,
// errors, a signal, a run past its limit) comes back; a reader runs on a
// pseudo terminal of the size asked.
#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "support/run.h"

namespace {

TEST(SupportRun, PassesWhatGoesInAndReturnsWhatComesOut) {
    support::TempDir dir("support-test");
    dir.Write("here", "");
    const struct {
        const char* name;
        support::Command command;
        int status, signal;
        std::string out, err;
    } cases[] = {
        {"arguments kept whole", {{"printf", "%s|", "two words", ""}}, 0, 0, "two words||", ""},
        {"status and errors", {{"sh", "-c", "echo said >&2; exit 3"}}, 3, 0, "", "said\n"},
        {"environment over this one", {{"sh", "-c", "echo \"$A $HOME\""}, {"A=1", "HOME=/h"}}, 0, 0, "1 /h\n", ""},
        {"input, then its end", {{"sh", "-c", "cat; echo end"}, {}, std::string(100000, 'x')}, 0, 0,
         std::string(100000, 'x') + "end\n", ""},
        {"folder", {{"ls"}, {}, "", dir.path.string()}, 0, 0, "here\n", ""},
        {"signal", {{"sh", "-c", "kill -TERM $$"}}, -1, 15, "", ""},
        {"no such program", {{"no-such-program-anywhere"}}, 127, 0, "", "cannot run the program\n"},
        {"on a terminal", {{"sh", "-c", "stty size; tty -s && echo terminal >&2"}, {}, "", "", 132, 43}, 0, 0,
         "43 132\r\nterminal\r\n", ""},
    };
    for (const auto& c : cases) {
        const support::Outcome o = support::Run(c.command);
        EXPECT_FALSE(o.timedOut) << c.name;
        EXPECT_EQ(o.status, c.status) << c.name;
        EXPECT_EQ(o.signal, c.signal) << c.name;
        EXPECT_EQ(o.out, c.out) << c.name;
        EXPECT_EQ(o.err, c.err) << c.name;
    }
    support::Command slow{{"sleep", "10"}};
    slow.seconds = 1;
    const support::Outcome o = support::Run(slow);
    EXPECT_TRUE(o.timedOut);
    EXPECT_EQ(o.status, -1);
}

#ifdef GUIDE
// Esc typed at once ends the reader, which leaves the alternate screen.
TEST(SupportRun, AReaderOnATerminal) {
    support::Command reader{{GUIDE}, {"TERM=xterm-256color", "LANG=C.UTF-8"}, "\x1b", "", 80, 25};
    const support::Outcome o = support::Run(reader);
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(o.out.find("\x1b[?1049l"), std::string::npos);
}
#endif

}  // namespace
