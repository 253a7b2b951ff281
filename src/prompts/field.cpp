// The line editor field: insert and overwrite typing, cursor keys, Enter and Esc.
#include "prompts/field.h"

#include "common/program.h"
#include "runtime/runtime.h"
#include "screen/cursor.h"
#include "screen/video.h"
#include "viewer/viewer.h"

namespace {

constexpr uint8_t kFieldAttr = 0x1F;  // bright white on blue, on every display
constexpr uint8_t kFirstFieldChar = 32;
constexpr uint8_t kLastFieldChar = 125;  // '~' and above are not typeable
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kHomeKey = 71;
constexpr uint8_t kLeftKey = 75;
constexpr uint8_t kRightKey = 77;
constexpr uint8_t kEndKey = 79;
constexpr uint8_t kInsKey = 82;
constexpr uint8_t kDelKey = 83;

struct Field {
    PString SavedText;
    PString FieldText;
    uint8_t FieldStart;
    uint8_t Width;
    uint8_t CursorIndex;  // 1-based; the cursor stands on FieldStart + CursorIndex - 1
    bool FirstKey;
};

bool IsFieldChar(uint8_t code) { return code >= kFirstFieldChar && code <= kLastFieldChar; }

void PlaceCursor(const Field& f) { SetCursorPos(static_cast<uint8_t>(f.FieldStart + f.CursorIndex - 1), CursorRow()); }

// The whole field again: its text, then blanks up to the width.
void RedrawField(const Field& f) {
    PString image = f.FieldText;
    CutTo(image, f.Width);
    while (image.Length < f.Width) Append(image, ' ');
    WriteAt(f.FieldStart, CursorRow(), TextAttribute(), image);
}

void PutFieldChar(Field& f, uint8_t c) {
    PString& text = f.FieldText;
    if (Program.InsertMode) {
        if (text.Length >= f.Width) return;  // a full field drops the character silently
        for (uint8_t i = text.Length; i >= f.CursorIndex; --i) text.Chars[i] = text.Chars[i - 1];
        ++text.Length;
    } else if (f.CursorIndex == text.Length + 1) {
        ++text.Length;
    }
    text.Chars[f.CursorIndex - 1] = c;
    if (f.CursorIndex < f.Width) {
        ++f.CursorIndex;
        PlaceCursor(f);
    }
    RedrawField(f);
}

void DeleteFieldChar(Field& f) {
    PString& text = f.FieldText;
    if (f.CursorIndex <= text.Length) {
        for (uint8_t i = f.CursorIndex; i < text.Length; ++i) text.Chars[i - 1] = text.Chars[i];
        --text.Length;
    }
    RedrawField(f);
}

void HandlePlainKey(Field& f, uint8_t code) {
    if (IsFieldChar(code)) {
        PutFieldChar(f, code);
    } else if (code == kBackspace && f.CursorIndex > 1) {
        --f.CursorIndex;
        PlaceCursor(f);
        DeleteFieldChar(f);
    } else if (code == kEscape) {
        f.FieldText = f.SavedText;  // not redrawn: the caller redraws the row
    }
}

void HandleExtendedKey(Field& f, uint8_t code) {
    const uint8_t length = f.FieldText.Length;
    switch (code) {
        case kHomeKey:
            f.CursorIndex = 1;
            break;
        case kLeftKey:
            if (f.CursorIndex <= 1) return;
            --f.CursorIndex;
            break;
        case kRightKey:
            if (f.CursorIndex >= f.Width || f.CursorIndex > length) return;
            ++f.CursorIndex;
            break;
        case kEndKey:
            f.CursorIndex = length < f.Width ? static_cast<uint8_t>(length + 1) : f.Width;
            break;
        case kInsKey:
            Program.InsertMode = !Program.InsertMode;
            return;
        case kDelKey:
            DeleteFieldChar(f);
            return;
        default:
            return;
    }
    PlaceCursor(f);
    RedrawField(f);
}

}  // namespace

PString EditField(uint8_t column, uint8_t row, const PString& initial, uint8_t width, uint16_t& accepted) {
    Field f;
    f.SavedText = initial;
    // The field is written without clipping: keep it on its row.
    const uint8_t room = column <= kScreenColumns ? static_cast<uint8_t>(kScreenColumns + 1 - column) : 1;
    f.Width = width == 0 ? 1 : width > room ? room : width;
    SetTextAttribute(kFieldAttr);
    NormalCursor();
    f.FirstKey = true;
    f.FieldText = f.SavedText;
    SetCursorPos(column, row);
    f.FieldStart = CursorColumn();
    RedrawField(f);
    f.CursorIndex = f.FieldText.Length < f.Width ? static_cast<uint8_t>(f.FieldText.Length + 1) : f.Width;
    PlaceCursor(f);

    uint8_t code = 0;
    do {
        code = GetKey();
        const bool extended = Program.ExtendedKey;
        if (f.FirstKey && !extended && IsFieldChar(code)) {
            Clear(f.FieldText);
            f.CursorIndex = 1;
            PlaceCursor(f);
            RedrawField(f);
        }
        f.FirstKey = false;
        if (extended) {
            HandleExtendedKey(f, code);
        } else {
            HandlePlainKey(f, code);
        }
    } while (code != kEnter && code != kEscape);

    accepted = code == kEnter ? 1 : 0;
    HideCursor();
    SetTextAttribute(Program.NormalAttr);
    return f.FieldText;
}
