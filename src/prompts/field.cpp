// The line editor field: insert and overwrite typing, cursor keys, Enter and Esc.
#include "prompts/field.h"

#include "common/keys.h"
#include "common/program.h"
#include "runtime/runtime.h"
#include "screen/cursor.h"
#include "screen/video.h"
#include "status/status.h"

namespace {

constexpr uint8_t kFieldAttr = 0x1F;  // bright white on blue, on every display
// Typeable: the blank to '}', 94 characters, and the bytes from 128 on, code
// page 437's letters and signs (é, £, ½, box lines...); not '~' nor 127.
constexpr uint8_t kFirstFieldChar = 32;
constexpr uint8_t kAsciiFieldChars = 94;
constexpr uint8_t kFirstHighFieldChar = 128;

struct Field {
    PString SavedText;
    PString* FieldText;  // the caller's string, edited in place
    uint8_t FieldStart;
    uint8_t Width;
    uint8_t CursorIndex;  // 1-based; the cursor stands on FieldStart + CursorIndex - 1
    bool FirstKey;
};

// The one field being edited: static, so that the 16-bit build reaches its
// parts at fixed addresses rather than through the stack pointer.
Field theField;

bool IsFieldChar(uint8_t code) {
    return static_cast<uint8_t>(code - kFirstFieldChar) < kAsciiFieldChars || code >= kFirstHighFieldChar;
}

void PlaceCursor(const Field& f) { SetCursorPos(static_cast<uint8_t>(f.FieldStart + f.CursorIndex - 1), CursorRow()); }

// The whole field again: its text, then blanks up to the width.
void RedrawField(const Field& f) {
    const uint8_t shown = f.FieldText->Length < f.Width ? f.FieldText->Length : f.Width;
    const uint8_t row = CursorRow();
    WriteAt(CellAt(f.FieldStart, row), CurrentAttr(), f.FieldText->Chars, shown);
    FillAt(CellAt(static_cast<uint8_t>(f.FieldStart + shown), row), CellValue(CurrentAttr(), ' '),
           static_cast<uint8_t>(f.Width - shown));
}

void PutFieldChar(Field& f, uint8_t c) {
    PString& text = *f.FieldText;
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
    PString& text = *f.FieldText;
    if (f.CursorIndex <= text.Length) {
        for (uint8_t i = f.CursorIndex; i < text.Length; ++i) text.Chars[i - 1] = text.Chars[i];
        --text.Length;
    }
    RedrawField(f);
}

void HandlePlainKey(Field& f, uint8_t code) {
    if (IsFieldChar(code)) {
        PutFieldChar(f, code);
    } else if (code == kBackspaceKey && f.CursorIndex > 1) {
        --f.CursorIndex;
        PlaceCursor(f);
        DeleteFieldChar(f);
    } else if (code == kEscKey) {
        *f.FieldText = f.SavedText;  // not redrawn: the caller redraws the row
    }
}

void HandleExtendedKey(Field& f, uint8_t code) {
    const uint8_t length = f.FieldText->Length;
    switch (code) {
        case kScanHome:
            f.CursorIndex = 1;
            break;
        case kScanLeft:
            if (f.CursorIndex <= 1) return;
            --f.CursorIndex;
            break;
        case kScanRight:
            if (f.CursorIndex >= f.Width || f.CursorIndex > length) return;
            ++f.CursorIndex;
            break;
        case kScanEnd:
            f.CursorIndex = length < f.Width ? static_cast<uint8_t>(length + 1) : f.Width;
            break;
        case kScanIns:
            Program.InsertMode = !Program.InsertMode;
            return;
        case kScanDel:
            DeleteFieldChar(f);
            return;
        default:
            return;
    }
    PlaceCursor(f);
    RedrawField(f);
}

}  // namespace

void EditField(uint8_t column, uint8_t row, PString& text, uint8_t width, uint16_t& accepted) {
    Field& f = theField;
    f.SavedText = text;
    f.FieldText = &text;
    // The field is written without clipping: keep it on its row.
    const uint8_t room = column <= kScreenColumns ? static_cast<uint8_t>(kScreenColumns + 1 - column) : 1;
    f.Width = width == 0 ? 1 : width > room ? room : width;
    SetCurrentAttr(kFieldAttr);
    NormalCursor();
    f.FirstKey = true;
    SetCursorPos(column, row);
    f.FieldStart = CursorColumn();
    RedrawField(f);
    f.CursorIndex = f.FieldText->Length < f.Width ? static_cast<uint8_t>(f.FieldText->Length + 1) : f.Width;
    PlaceCursor(f);

    uint8_t code = 0;
    do {
        code = GetKey();
        const bool extended = Program.ExtendedKey;
        if (f.FirstKey && !extended && IsFieldChar(code)) {
            Clear(*f.FieldText);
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
    } while (code != kEnterKey && code != kEscKey);

    accepted = code == kEnterKey ? 1 : 0;
    HideCursor();
    SetCurrentAttr(Program.NormalAttr);
}
