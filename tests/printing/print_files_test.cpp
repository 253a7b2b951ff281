// Export to a file: the name, an existing file, names that cannot be
// created, and a disk that fills up.
#include "print_fixture.h"

namespace printing_test {
namespace {

struct FileRun {
    sim::SimResult result;
    std::string content;
};

// Runs keys on text with a fresh disk folder (holding `existing` as OUTFILE
// when given) and reads `name` back afterwards.
FileRun Export(const std::string& text, const std::string& keys, const std::string& name = "OUTFILE",
               const std::string* existing = nullptr, long long fullAfter = -1) {
    TempDir dir;
    if (existing != nullptr) dir.Write("OUTFILE", *existing);
    sim::SimConfig config = Config(text, keys);
    config.dir = dir.path.string();
    config.fullAfter = fullAfter;
    config.every = true;
    FileRun run{RunReader(config), dir.Read(name)};
    EXPECT_TRUE(dir.Has(name) || name.empty()) << keys;
    return run;
}

// A file gets the range's characters and nothing else: no page-length code,
// headers, form feeds, fill or pauses, whatever the length.
TEST(PrintFile, WholeAndScreenRanges) {
    EXPECT_EQ(Export(Doc('f', 55), "P F W N Enter").content, Printed(1, 55));
    EXPECT_EQ(Export(Doc('f', 60), "PgDn P F S N Enter").content, Printed(23, 45));
    EXPECT_EQ(Export(Doc('f', 0), "P F W N Enter").content, "");
}

TEST(PrintFile, TypedName) {
    FileRun run = Export(Doc('f', 2), "P F W N \"notes.txt\" Enter", "notes.txt");
    EXPECT_EQ(run.content, Printed(1, 2));
    EXPECT_EQ(run.result.lpt1, "");
}

TEST(PrintFile, ExistingFileKeptOrReplaced) {
    const std::string old = "old content\r\n";
    FileRun asked = Export(Doc('f', 2), "P F W N Enter", "OUTFILE", &old);
    EXPECT_EQ(asked.result.RowText(25).substr(0, 40), "File already exists.  Overwrite ? (Y/N) ");
    EXPECT_EQ(asked.content, old);

    FileRun kept = Export(Doc('f', 2), "P F W N Enter n", "OUTFILE", &old);
    EXPECT_EQ(kept.content, old);
    EXPECT_TRUE(ShowsStatusRow(kept.result));
    EXPECT_EQ(Export(Doc('f', 2), "P F W N Enter y", "OUTFILE", &old).content, Printed(1, 2));
}

// Ctrl-Break during an export ends the program through the exit sequence;
// the file holds a beginning of the export and nothing else.
TEST(PrintFile, CtrlBreakWhileSendingEndsTheProgram) {
    TempDir dir;
    sim::SimConfig config = Config(Doc('f', 60), "P F W N \"out.txt\" Enter +Ctrl-Break");
    config.dir = dir.path.string();
    const sim::SimResult r = sim::Run(config);
    EXPECT_EQ(r.fault, "");
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.events.back(), "cursor 6 7") << "the exit sequence ran";
    ASSERT_TRUE(dir.Has("out.txt"));
    const std::string whole = Printed(1, 60);
    EXPECT_TRUE(StartsWith(whole, dir.Read("out.txt")));
}

// An empty name, a folder that is not there and a name that is a folder are
// all refused alike, without a bell, and nothing is written.
TEST(PrintFile, NameThatCannotBeCreated) {
    const char* scripts[] = {"P F W N x Backspace Enter", "P F W N \"nowhere/out\" Enter",
                             "P F W N \".\" Enter"};
    for (const char* keys : scripts) {
        TempDir dir;
        sim::SimConfig config = Config(Doc('f', 2), keys);
        config.dir = dir.path.string();
        config.every = true;
        sim::SimResult result = RunReader(config);
        EXPECT_TRUE(StartsWith(ScreenRow(result.output, "--- delay 2000", 25), "File not found ")) << keys;
        EXPECT_EQ(std::count(result.events.begin(), result.events.end(), "bell"), 0) << keys;
        EXPECT_EQ(dir.Count(), 0u) << keys;
        EXPECT_TRUE(ShowsStatusRow(result)) << keys;
    }
}

TEST(PrintFile, EscWhileSendingKeepsWhatWasWritten) {
    FileRun run = Export(Doc('f', 55), "P F W N Enter +Esc");
    EXPECT_EQ(run.content, "");
    EXPECT_TRUE(ShowsStatusRow(run.result));
}

// The disk takes N bytes: the file keeps exactly those, and the reader is
// told after the bell, also when only the last buffer, written at close,
// does not fit.
TEST(PrintFile, FullDisk) {
    const std::string all = Printed(1, 40);  // 351 bytes
    const long long limits[] = {0, 128, 200, 256, 300, 350};
    for (long long limit : limits) {
        FileRun run = Export(Doc('f', 40), "P F W N Enter", "OUTFILE", nullptr, limit);
        EXPECT_EQ(run.content, all.substr(0, static_cast<size_t>(limit))) << limit;
        EXPECT_TRUE(BellThenMessage(run.result)) << limit;
        EXPECT_TRUE(StartsWith(ScreenRow(run.result.output, "--- delay 2000", 25), "Out of disk space ")) << limit;
        EXPECT_TRUE(ShowsStatusRow(run.result)) << limit;
    }
    FileRun fits = Export(Doc('f', 40), "P F W N Enter", "OUTFILE", nullptr, 351);
    EXPECT_EQ(fits.content, all);
    EXPECT_FALSE(BellThenMessage(fits.result));
}

// A text whose last line has no CR prints that line with a line end, on the
// whole-document and on the screen-only path.
TEST(PrintFile, TextWithoutFinalLineEnd) {
    EXPECT_EQ(Export("fT\rone\rtwo", "P F W N Enter").content, "one\r\ntwo\r\n");
    EXPECT_EQ(Export("fT\rone\rtwo", "P F S N Enter").content, "one\r\ntwo\r\n");
    EXPECT_EQ(RunReader("pT\rone\rtwo", "P W Enter N N").lpt1, SetPageLength(66) + Header(1) + "one\r\ntwo\r\n" + LineEnds(58));
}

}  // namespace
}  // namespace printing_test
