// The bytes that bring a terminal from what it shows to the text page: the
// page placed in the terminal (centred in a larger one, its title row left
// out at 24 rows), only the rows that changed and in them only the changed
// cells, the console's scrolls replayed with the terminal's scroll region,
// and every cell's colours and glyph from tables built once.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/term/look.h"
#include "platform/term/terminfo.h"

namespace term {

constexpr int kColumns = kPageColumns;
constexpr int kRows = kPageRows;
// A terminal this small still shows the page: all but the title row.
constexpr int kFewestRows = kRows - 1;

// A frame's bytes, appended with one room check per piece. The room is
// taken as frames need it and never filled in advance, so a terminal that
// gets small frames keeps few of its pages resident.
class FrameBytes {
public:
    void Add(const char* bytes, size_t count) {
        if (count == 0) return;
        Room(count);
        std::memcpy(storage_.get() + size_, bytes, count);
        size_ += count;
    }
    void Add(const std::string& bytes) { Add(bytes.data(), bytes.size()); }
    // Room for count bytes more, written from the pointer given and taken
    // up to where Commit says: a run of glyphs without a check each.
    char* Reserve(size_t count) {
        Room(count);
        return storage_.get() + size_;
    }
    void Commit(const char* end) { size_ = static_cast<size_t>(end - storage_.get()); }
    const char* Data() const { return storage_.get(); }
    size_t Size() const { return size_; }
    void Clear() { size_ = 0; }
    std::string Text() const { return std::string(storage_.get(), size_); }

private:
    void Room(size_t count) {
        if (size_ + count <= capacity_) return;
        const size_t capacity = (size_ + count) * 2 > kFirstRoom ? (size_ + count) * 2 : kFirstRoom;
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (size_) std::memcpy(grown.get(), storage_.get(), size_);
        storage_ = std::move(grown);
        capacity_ = capacity;
    }
    static constexpr size_t kFirstRoom = 1 << 14;  // a full frame of a 200x60 terminal
    std::unique_ptr<char[]> storage_;
    size_t size_ = 0, capacity_ = 0;
};

// A one-row scroll of the full-width page rows top..bottom (1-based).
struct RowScroll {
    int top;
    int bottom;
    bool up;            // the contents move up
    uint8_t attribute;  // of the blanks in the row it vacates
};

// What a frame shows: the page's cells as the display holds them, and what
// happened to them since the last frame.
struct PageView {
    const uint8_t* cells = nullptr;  // kPageBytes: character, attribute per cell
    bool blink = false;              // attribute bit 7 blinks
    bool cursorVisible = false;
    int cursorColumn = 1, cursorRow = 1;  // 1-based, on the page
    uint32_t rowsWritten = ~0u;           // bit row - 1: cells were stored there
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
    void Forget() {
        cleared_ = false;
        regionTop_ = -1;
    }
    bool Fits() const { return rows_ >= kFewestRows && columns_ >= kColumns; }
    int Rows() const { return rows_; }
    // 24 rows: the title row is not on the screen.
    bool TitleHidden() const { return rows_ < kRows; }
    // While on (with the title hidden), the status row shows the title row.
    void ShowTitleOnStatusRow(bool on);
    // The bell goes out with the next frame.
    void Ring() { bell_ = true; }
    // The page cell (column low, row high, 1-based) shown at a terminal cell
    // (1-based); 0 where the page, or the title on the status row, is not.
    uint16_t PageCellAt(int column, int row) const;

    // Appends to out what brings the terminal to view; nothing when it shows
    // view already. The terminal must fit.
    void Compose(const PageView& view, FrameBytes& out);
    // The line that stands in for the page in a terminal too small for it.
    void ComposeSizeMessage(FrameBytes& out);

private:
    // How a cell looks, packed in a word: fg + 1, bg + 1 (0: the terminal's
    // own), the video attributes, and a known bit.
    using Look = uint32_t;
    static constexpr Look kKnown = 1u << 24;
    static int Foreground(Look l) { return static_cast<int>(l & 0xFF) - 1; }
    static int Background(Look l) { return static_cast<int>((l >> 8) & 0xFF) - 1; }
    static uint8_t Video(Look l) { return static_cast<uint8_t>(l >> 16); }

    // A glyph of one byte outside the line-drawing set is printable ASCII,
    // one column on every terminal.
    struct alignas(8) Glyph {
        char bytes[4];
        uint8_t length;
        bool lineDrawing;  // in the terminal's line-drawing set
    };

    void BuildLooks(int textAttribute);
    Look MakeLook(bool blink, uint8_t attribute);
    const std::string& Colour(std::string* table, const std::string& capability, int colour);
    void BuildGlyphs();
    Look ScrollLook(const PageView& view, const RowScroll& s, bool& filled);
    bool ScrollsByRegion() const;  // the terminal has a scroll region and scrolls in it both ways
    bool Replayable(const RowScroll& s) const;
    void DrawRowsBeforeScrolls(const PageView& view, uint32_t look, FrameBytes& out);
    void ReplayScrolls(const PageView& view, FrameBytes& out, bool& compareAll);
    void MoveTo(int row, int column, FrameBytes& out);
    void Cached(int key, int slot, const std::string& capability, int p1, int p2, FrameBytes& out);
    void Plain(FrameBytes& out);
    void Become(Look look, FrameBytes& out);
    void DrawCells(const uint8_t* row, int terminalRow, int first, int last, bool blink, FrameBytes& out);
    void DrawRow(const PageView& view, int index, FrameBytes& out);
    int SourceRow(int index) const;  // the page row shown on the index-th row of the page's place

    terminfo::Capabilities caps_;
    ColourDepth depth_ = ColourDepth::None;
    bool monochrome_ = false;
    bool unicode_ = true;
    bool learned_ = false;  // the document text's attribute is known
    Look looks_[2][256];    // by blink, attribute; 0 until made
    int textAttribute_ = -1;
    Glyph glyphs_[256];
    std::string foreground_[16], background_[16];

    int rows_ = kRows, columns_ = kColumns;
    int top_ = 0, left_ = 0;  // the page's place in the terminal, 0-based
    int firstRow_ = 1;        // the page row on the place's first row
    int shownRows_ = kRows;

    // What the terminal shows, by row of the page's place: row i is
    // shown_[rowOf_[i]], so that a scroll moves indices, not cells. Bit i of
    // unknown_: what row i shows is not known.
    uint8_t shown_[kRows][kRowBytes];
    uint8_t rowOf_[kRows];
    uint32_t unknown_ = ~0u;
    bool cleared_ = false;  // the terminal was cleared since it became unknown
    bool blinkShown_ = false;
    bool titleOnStatus_ = false;
    bool bell_ = false;
    Look current_ = 0;  // the terminal's colours and video attributes now
    bool lineDrawing_ = false;
    int cursorShown_ = -1;  // -1 unknown
    // Where the terminal's cursor stands (0-based); -1: not known, as after
    // drawn text beyond ASCII, whose width the terminal may see otherwise.
    int cursorRow_ = -1, cursorColumn_ = -1;
    // The terminal's scroll region (0-based rows), kept from one line step to
    // the next; -1: not known. The terminal's restore sets it whole again.
    int regionTop_ = -1, regionBottom_ = -1;

    // Cursor moves and scroll regions already formatted: most frames use the
    // same few, and formatting one costs more than drawing a row.
    struct CachedBytes {
        int key = -1;
        uint8_t length = 0;
        char bytes[27];
    };
    static constexpr int kCached = 256;
    CachedBytes cache_[kCached];
};

}  // namespace term
