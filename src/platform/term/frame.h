// The bytes that bring a terminal from what it shows to the text page: the
// page placed in the terminal (centred in a larger one, its title row left
// out at 24 rows), only the rows that changed and in them only the changed
// cells, the console's scrolls replayed with the terminal's scroll region,
// and every cell's colours and glyph from tables built once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/term/look.h"
#include "platform/term/terminfo.h"

namespace term {

constexpr int kColumns = kPageColumns;
constexpr int kRows = kPageRows;
// A terminal this small still shows the page: all but the title row.
constexpr int kFewestRows = kRows - 1;

// A one-row scroll of the full-width page rows top..bottom (1-based).
struct RowScroll {
    int top;
    int bottom;
    bool up;  // the contents move up
};

// What a frame shows: the page's cells as the display holds them, and what
// happened to them since the last frame.
struct PageView {
    const uint8_t* cells = nullptr;  // kPageBytes: character, attribute per cell
    bool blink = false;              // attribute bit 7 blinks
    bool cursorVisible = false;
    int cursorColumn = 1, cursorRow = 1;  // 1-based, on the page
    const RowScroll* scrolls = nullptr;
    int scrollCount = 0;
    bool scrollsLost = false;  // the page changed in ways no scroll list tells: compare every row
};

class FrameWriter {
public:
    // Tables for this terminal. monochrome: the MDA's attributes; unicode:
    // the locale can show the glyphs.
    void Start(const terminfo::Capabilities& capabilities, bool monochrome, bool unicode);
    // The terminal's size; the page is placed anew and drawn again in full.
    void Resize(int rows, int columns);
    // What the terminal shows is unknown (a suspension, a resize): the next
    // frame clears it and draws everything.
    void Forget() { cleared_ = false; }
    bool Fits() const { return rows_ >= kFewestRows && columns_ >= kColumns; }
    // 24 rows: the title row is not on the screen.
    bool TitleHidden() const { return rows_ < kRows; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // While on (with the title hidden), the status row shows the title row.
    void ShowTitleOnStatusRow(bool on) { titleOnStatus_ = on; }
    bool TitleOnStatusRow() const { return titleOnStatus_ && TitleHidden(); }
    // The bell goes out with the next frame.
    void Ring() { bell_ = true; }
    ColourDepth Depth() const { return depth_; }

    // Appends to out what brings the terminal to view; nothing when it shows
    // view already. The terminal must fit.
    void Compose(const PageView& view, std::string& out);
    // The line that stands in for the page in a terminal too small for it.
    void ComposeSizeMessage(std::string& out);

private:
    // How a cell looks, packed so that two compare as one word.
    struct Look {
        int8_t fg;
        int8_t bg;
        uint8_t video;
        uint8_t known;  // 0: the terminal's state is not known
        bool operator!=(const Look& o) const {
            return fg != o.fg || bg != o.bg || video != o.video || known != o.known;
        }
    };
    struct Glyph {
        char bytes[4];
        uint8_t length;
        bool lineDrawing;  // in the terminal's line-drawing set
    };

    void BuildLooks(int textAttribute);
    void BuildGlyphs();
    void LearnTextAttribute(const uint8_t* cells);
    void ReplayScrolls(const PageView& view, std::string& out);
    void MoveTo(int row, int column, std::string& out);
    void Plain(std::string& out);
    void Become(const Look& look, std::string& out);
    void DrawCells(const uint8_t* row, int terminalRow, int first, int last, bool blink, std::string& out);
    int SourceRow(int index) const;  // the page row shown on the index-th row of the page's place

    terminfo::Capabilities caps_;
    ColourDepth depth_ = ColourDepth::None;
    bool monochrome_ = false;
    bool unicode_ = true;
    bool learned_ = false;  // the document text's attribute is known
    Look looks_[2][256];    // by blink, attribute
    Glyph glyphs_[256];
    std::string foreground_[16], background_[16];

    int rows_ = kRows, columns_ = kColumns;
    int top_ = 0, left_ = 0;  // the page's place in the terminal, 0-based
    int firstRow_ = 1;        // the page row on the place's first row
    int shownRows_ = kRows;

    // What the terminal shows, by row of the page's place.
    uint16_t shown_[kRows][kColumns];
    bool known_[kRows] = {};
    bool cleared_ = false;  // the terminal was cleared since it became unknown
    bool blinkShown_ = false;
    bool titleOnStatus_ = false;
    bool bell_ = false;
    Look current_ = {};     // the terminal's colours and video attributes now
    bool lineDrawing_ = false;
    int cursorShown_ = -1;  // -1 unknown
    int cursorRowShown_ = -1, cursorColumnShown_ = -1;

    // Cursor moves already formatted, by place: most frames move to the same
    // few places, and formatting one costs more than drawing a row.
    struct CachedMove {
        int key = -1;
        uint8_t length = 0;
        char bytes[27];
    };
    static constexpr int kCachedMoves = 256;
    CachedMove moves_[kCachedMoves];
    std::string scrollRegionAll_;  // csr for the whole terminal
};

}  // namespace term
