// docsim's command line, run as a program: options, messages, exit statuses
// and the shape of its output (on the stand-in reader).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "harness.h"
#include "support/files.h"
#include "support/run.h"

namespace {

using support::Outcome;

class Docsim : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> block = blockfile::Build("first line\rsecond\r");
        std::ofstream(dir + "/doc.blk", std::ios::binary).write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        std::ofstream reader(dir + "/reader.exe", std::ios::binary);
        reader << std::string(700, '\x90');
        reader.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        reader << "tail";
    }

    // args is shell text: quote what needs it.
    // Runs in the test's folder, so FILE names may be relative to it.
    Outcome Run(const std::string& args) { return support::RunShell(std::string(DOCSIM_STANDIN) + " " + args, dir); }

    // temp must stay declared before dir: members are initialised in declaration order, and dir is
    // read from temp.path.
    const support::TempDir temp{"docsim"};
    const std::string dir = temp.path;
};

TEST_F(Docsim, HelpPrintsTheUsage) {
    Outcome help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("docsim [options] FILE [PARAM...]\n"), 0u);
    EXPECT_NE(help.out.find("--full-after N"), std::string::npos);
}

TEST_F(Docsim, BadUsageIsOneLineAndStatus2) {
    const char* cases[] = {
        "--bogus doc.blk",       "--keys 'a Nokey' doc.blk", "--display hercules doc.blk", "--keys",
        "",                      "missing.blk",              "--printer jammed doc.blk",   "--full-after -3 doc.blk",
        "--dir nowhere doc.blk", "--lpt1 nowhere/lpt doc.blk", "empty.blk",
        "folder.blk",            "--keys '--click 0,1' doc.blk",
    };
    // empty.blk exists but holds no block and folder.blk is a directory, so both take a different
    // path to failure than missing.blk, which is never created.
    std::ofstream(dir + "/empty.blk") << "no block here";
    ASSERT_EQ(mkdir((dir + "/folder.blk").c_str(), 0755), 0);
    for (const char* args : cases) {
        Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 2) << args;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << args << ": " << outcome.err;
        EXPECT_EQ(outcome.out, "") << args;
    }
}

TEST_F(Docsim, RunPrintsScreensLogAndTheEnd) {
    Outcome outcome = Run("--keys 'b a Esc' --log --attrs " + dir + "/doc.blk");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.find("cursor 14 0\nbell\ncursor 6 7\n--- end\nSTAND-IN READER"), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find("\nfirst line"), std::string::npos);
    // Three log lines, the "--- end" line, 25 text rows with 25 more for --attrs, and the exit
    // line: 55 newlines.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 3 + 1 + 50 + 1);
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - 7), "exit 0\n");
}

TEST_F(Docsim, ParamsAfterFileAreTheReaders) {
    // The stand-in's q ends with the parameter count as its exit code.
    Outcome outcome = Run("--keys q " + dir + "/reader.exe '  7' --attrs -x");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Words after FILE go to the reader even when they look like options: '  7', --attrs and -x
    // make three.
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - 7), "exit 3\n");
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 27);  // --attrs was a PARAM
}

TEST_F(Docsim, WaitingFaultAndRawScreen) {
    // The key script runs out while the reader still wants input. That is no error: the status is
    // 0 and "waiting" stands where the exit line would be.
    Outcome waiting = Run("--every --keys a --raw " + dir + "/screen.bin " + dir + "/doc.blk");
    EXPECT_EQ(waiting.status, 0);
    EXPECT_EQ(waiting.out.substr(waiting.out.size() - 8), "waiting\n");
    EXPECT_EQ(waiting.out.find("--- key\n"), 0u);
    std::string raw = support::ReadFile(dir + "/screen.bin");
    // 80 columns by 25 rows at two bytes a cell, the character first and then its attribute.
    ASSERT_EQ(raw.size(), 4000u);
    EXPECT_EQ(raw.substr(0, 4), std::string("S\x70T\x70", 4));

    Outcome fault = Run("--keys x --display cga " + dir + "/doc.blk");
    EXPECT_EQ(fault.status, 3);
    // 0FA0 hex is 4000, the first offset past an 80x25 text page. A fault has status 3, distinct
    // from the 2 of bad usage.
    EXPECT_NE(fault.out.find("\nfault: cell store at B800:0FA0"), std::string::npos) << fault.out;
}

}  // namespace
