// The screen library on each adapter: detection, blink switch, cursor shapes,
// and the retrace wait of the older colour adapter.
#include <gtest/gtest.h>

#include "reader_run.h"

using reader::RunReader;

namespace {

struct AdapterCase {
    sim::Adapter adapter;
    std::vector<std::string> startEvents;  // blink off, hidden cursor
    std::string normalCursor;
};

const AdapterCase kAdapterCases[] = {
    {sim::Adapter::Mda, {"cursor 14 0"}, "cursor 12 13"},
    {sim::Adapter::Cga, {"out 3D8 09", "cursor 14 0"}, "cursor 6 7"},
    {sim::Adapter::Ega, {"int10 1003 bl=00", "cursor 14 0"}, "cursor 6 7"},
    {sim::Adapter::Vga, {"int10 1003 bl=00", "cursor 14 0"}, "cursor 6 7"},
};

TEST(Screen, DetectsEachAdapter) {
    for (const AdapterCase& c : kAdapterCases) {
        const sim::SimResult r = RunReader(reader::NumberedLines(40, "#Title"), "", c.adapter);
        const char* name = reader::AdapterName(c.adapter);
        EXPECT_EQ(r.events, c.startEvents) << name;
        EXPECT_EQ(reader::Trimmed(r, 1), "Title") << name << ": drawn into the adapter's page";
        EXPECT_EQ(reader::Trimmed(r, 24), "Line 23") << name;
        EXPECT_FALSE(r.cursorVisible) << name;
    }
}

// Every video BIOS request of the start-up, in order: the mode, then on a
// colour adapter up to three probes that stop at the first one answered (VGA
// answers the state-buffer size, EGA only the configuration request), made
// once for the video writer and again for the viewer's display class; then
// the blink switch of an EGA/VGA and the hidden cursor.
TEST(Screen, ProbesEachAdapterInOrderAndStopsAtTheFirstAnswer) {
    const std::string mode = "AX=0F00 BX=0000 CX=0000";
    const std::string stateSize = "AX=1C00 BX=0000 CX=0007";
    const std::string addressing = "AX=1200 BX=0032 CX=0000";
    const std::string information = "AX=1200 BX=0010 CX=FFFF";
    const std::string blinkOff = "AX=1003 BX=0000 CX=0000";
    const std::string hideCursor = "AX=0100 BX=0000 CX=0E00";
    const struct {
        sim::Adapter adapter;
        std::vector<std::string> requests;
    } cases[] = {
        {sim::Adapter::Mda, {mode, hideCursor}},
        {sim::Adapter::Cga,
         {mode, stateSize, addressing, information, stateSize, addressing, information, hideCursor}},
        {sim::Adapter::Ega,
         {mode, stateSize, addressing, information, stateSize, addressing, information, blinkOff, hideCursor}},
        {sim::Adapter::Vga, {mode, stateSize, stateSize, blinkOff, hideCursor}},
    };
    for (const auto& c : cases) {
        const sim::SimResult r = RunReader(reader::NumberedLines(5), "", c.adapter);
        EXPECT_EQ(r.videoRequests, c.requests) << reader::AdapterName(c.adapter);
    }
}

TEST(Screen, FieldShowsTheNormalCursorAndHidesItAgain) {
    for (const AdapterCase& c : kAdapterCases) {
        const sim::SimResult open = RunReader(reader::NumberedLines(10), "F \"ab\"", c.adapter);
        const char* name = reader::AdapterName(c.adapter);
        EXPECT_EQ(open.events.back(), c.normalCursor) << name;
        EXPECT_EQ(open.cursorColumn, 9) << name;
        EXPECT_EQ(open.cursorRow, 25) << name;
        const sim::SimResult closed = RunReader(reader::NumberedLines(10), "F \"ab\" Esc", c.adapter);
        EXPECT_EQ(closed.events.back(), "cursor 14 0") << name;
    }
}

TEST(Screen, OlderColourAdapterWaitsForRetraceBeforeEveryStore) {
    // Paging, scrolling, help, the find highlight and the exit all write cells.
    const sim::SimResult r =
        RunReader(reader::NumberedLines(60) + "a zebra\r", "PgDn Down Up F1 x F \"zebra\" Enter Esc", sim::Adapter::Cga);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.unsyncedStores, 0);
}

}  // namespace
