// The help box: the reader's commands over the middle of the page, until a key.
#include "page/help.h"

#include "common/program.h"
#include "page/renderer.h"
#include "runtime/runtime.h"
#include "screen/display.h"
#include "screen/video.h"
#include "text/index.h"

namespace {

// The help is painted straight over the page, and the cells beneath are not saved: after a key,
// ShowHelp sets the viewer's position back by one page and has the renderer draw the rows again
// from the text. Which lines appear depends on the document, on its menu picks and on whether
// printing to a file is allowed. Columns and rows are screen positions counted from 1.
constexpr uint8_t kBoxLeft = 15;
constexpr uint8_t kBoxWidth = 50;
// The box and its shadow, which reaches row 23, must stay within the text rows, since RedrawPage
// restores no others.
constexpr uint8_t kBoxTop = 3;
constexpr uint8_t kBoxBottom = 22;
constexpr uint8_t kShadowAttr = 0x70;
constexpr uint8_t kShadeGlyph = 178;
constexpr uint8_t kWhite = 15;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kBlue = 1;
constexpr uint8_t kBlack = 0;

// Exactly 36 columns: the program's own line about itself.
constexpr char kCreditLine[] = "docreader - the built-in text reader";
// From column 22 the line ends at 57, which leaves 7 blanks on either side within the box's
// columns 15 to 64.
static_assert(sizeof kCreditLine - 1 == 36, "the credit line fills 36 columns");

// WriteLines does not measure text, so each entry must end by column 64 to stay inside the box.
struct HelpLine {
    uint8_t column;
    uint8_t row;
    bool title;
    const char* text;
};

const HelpLine kHeadingLines[] = {
    {36, 4, true, "- Help -"},
    {22, 6, true, kCreditLine},
};
const HelpLine kSearchLines[] = {
    {20, 10, false, "<F>ind /: find text within the document"},
    {20, 12, false, "<R>epeat: repeat last find operation"},
};
const HelpLine kMenuPickHelpLines[] = {
    {20, 14, false, "Alt-0   : move to main menu"},
    {20, 16, false, "Alt-1 .. Alt-9 : move directly to main"},
    {37, 17, false, "menu picks"},
};
// Takes the same rows as the menu pick lines; ShowHelp draws one table or the other.
const HelpLine kNoPickHelpLines[] = {
    {20, 14, false, "Home    : go to start of document"},
    {20, 16, false, "End     : go to end of document"},
};
const HelpLine kClosingLines[] = {
    {20, 18, false, "q quit, n repeat, j k lines, b < > pages"},
    {19, 19, false, "Colors: run program with parameter of 0..18"},
    {31, 20, false, "for different colors"},
    {26, 22, true, "- Press any key to exit help -"},
};

// One body for every table: the count is passed, not made a template argument.
void WriteLines(const HelpLine* lines, uint8_t count, uint8_t boxAttr, uint8_t titleAttr) {
    for (uint8_t i = 0; i < count; ++i) {
        WriteAt(CellAt(lines[i].column, lines[i].row), lines[i].title ? titleAttr : boxAttr, lines[i].text);
    }
}

// Takes the count from the array itself, so a table can gain a line without a second edit, up to
// 255 lines.
template <size_t N>
void WriteLines(const HelpLine (&lines)[N], uint8_t boxAttr, uint8_t titleAttr) {
    WriteLines(lines, static_cast<uint8_t>(N), boxAttr, titleAttr);
}

// The blanks cover the whole box, so this has to run before any text is written.
void DrawBox(uint8_t boxAttr) {
    constexpr uint16_t kShade = CellValue(kShadowAttr, kShadeGlyph);
    const uint16_t blank = CellValue(boxAttr, ' ');
    for (uint8_t row = kBoxTop; row <= kBoxBottom; ++row) FillAt(CellAt(kBoxLeft, row), blank, kBoxWidth);
    for (uint8_t row = kBoxTop + 1; row <= kBoxBottom; ++row) FillAt(CellAt(kBoxLeft - 1, row), kShade, 1);
    // The shadow lies one column left and one row down: column 14 on rows 4 to 22, then columns 14
    // to 63 on row 23.
    FillAt(CellAt(kBoxLeft - 1, kBoxBottom + 1), kShade, kBoxWidth);
}

// Any key closes the help; it and every key typed ahead are consumed.
void WaitForAnyKey() {
    while (!KeyPressed()) {
    }
    do {
        ReadKey();
    } while (KeyPressed());
}

}  // namespace

void ShowHelp(const DocumentIndex& index, ViewerState& state) {
    const uint8_t background = IsColourDisplay() ? kBlue : kBlack;
    const uint8_t boxAttr = MakeAttr(kWhite, background);
    const uint8_t titleAttr = MakeAttr(kYellow, background);

    DrawBox(boxAttr);
    WriteLines(kHeadingLines, boxAttr, titleAttr);
    constexpr char kPrintLine[] = "<P>rint : to send text to printer";
    WriteAt(CellAt(20, 8), boxAttr, kPrintLine);
    // Continues right behind the printer text: that has 33 characters, so this starts at column 20
    // + 33 = 53.
    if (index.FileAllowed) WriteAt(CellAt(20 + sizeof kPrintLine - 1, 8), boxAttr, " OR file");
    WriteLines(kSearchLines, boxAttr, titleAttr);
    if (index.MenuPickCount > 0) {
        WriteLines(kMenuPickHelpLines, boxAttr, titleAttr);
    } else {
        WriteLines(kNoPickHelpLines, boxAttr, titleAttr);
    }
    WriteLines(kClosingLines, boxAttr, titleAttr);

    WaitForAnyKey();
    state.BottomLine = static_cast<uint16_t>(state.BottomLine - kTextRows);
    // Read after the step back, so that it finds the top line's start; RedrawPage goes on from
    // these two fields and sets neither beforehand.
    state.DrawPos = index.LineTable[state.BottomLine + 1];
    RedrawPage(index, state);
}
