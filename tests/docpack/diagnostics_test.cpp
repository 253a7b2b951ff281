// What the report shows of many diagnostics, and the files that are no
// text told by their first bytes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "source_kind.h"

namespace docpack {
namespace {

// Thirty wide-line warnings, four others and 60 errors are gathered in one list, then read back
// two ways: as the choice ShownDiagnostics makes and as the text Report prints.
TEST(Diagnostics, AWarningOfAKindIsShownOnceInAnyTenLinesAndErrorsUpToFifty) {
    std::vector<Diagnostic> all;
    DiagnosticSink sink(all);
    for (int line = 1; line <= 30; ++line) sink.Warn("wide", {line, 81}, "wide line");
    sink.Warn("other", {5, 1}, "another kind, told beside the first");
    sink.Warn("", {6, 1}, "no kind: the message is the kind");
    sink.Warn("", {7, 1}, "no kind: the message is the kind");
    sink.Warn("", {8, 1}, "no kind, another message");
    for (int line = 1; line <= 60; ++line) sink.Error("", {line, 1}, "error " + std::to_string(line));
    SortBySource(all);
    std::vector<std::string> shown;
    for (const Diagnostic* d : ShownDiagnostics(all)) {
        if (d->warning) shown.push_back(std::to_string(d->pos.line) + " " + d->message);
    }
    const std::vector<std::string> expected = {"1 wide line", "5 another kind, told beside the first",
                                               "6 no kind: the message is the kind", "8 no kind, another message",
                                               "11 wide line", "21 wide line"};
    EXPECT_EQ(shown, expected);
    std::ostringstream err;
    EXPECT_FALSE(Report("t.md", all, err));
    const std::string out = err.str();
    EXPECT_NE(out.find("t.md:50:1: error: error 50\n"), std::string::npos);
    EXPECT_EQ(out.find("error 51"), std::string::npos);
    // The 34 are 30 wide lines, one "other" and three without a kind; the 6 shown are the entries
    // of the list above.
    EXPECT_NE(out.find("docpack: 34 warnings, 6 shown: one of a kind in any 10 source lines, at most 50\n"
                       "docpack: 60 errors in t.md, the first 50 shown; nothing written\n"),
              std::string::npos)
        << out;
    // Position {0, 0} stands for no place in the source, so no line or column is printed.
    EXPECT_EQ(FormatDiagnostic("t.md", {{0, 0}, true, "--title: x", ""}), "t.md: warning: --title: x");
}

TEST(SourceKinds, NoTextIsToldByItsFirstBytesAndTextIsNot) {
    std::string latin16be, mixed16le;
    // The braces make a two-character string, NUL first; a plain literal would end at the NUL.
    for (char c : std::string("Hello, world, and more text\n")) latin16be += std::string{'\0', c};
    for (const char* c = "Latin then \xD0\x9F"; *c; ++c) mixed16le += std::string{*c, '\0'};
    // "\x7F" is split from "ELF" because the hex escape would otherwise take in the E.
    const struct {
        std::string data;
        std::string kind;  // empty: may be text
    } cases[] = {
        {"", ""},
        {"plain text\n", ""},
        {"\xEF\xBB\xBF# With a byte-order mark\n", ""},
        {"MZ", ""},                                  // too short for a program's header
        {"MZ, the initials, start this line\n", ""},  // no NUL in its header
        {latin16be, "UTF-16 text (big-endian)"},
        {mixed16le, "UTF-16 text (little-endian)"},
        {"a" + std::string(9000, 'x') + std::string(1, '\0'), ""},  // a NUL past the first 8 KB
        {std::string("\0\0", 2), "binary data (a NUL byte at offset 0)"},
        {"\x7F" "ELF", "a Linux program (ELF)"},
    };
    for (const auto& c : cases) EXPECT_EQ(NoTextKind(c.data), c.kind) << c.data.substr(0, 20);
}

}  // namespace
}  // namespace docpack
