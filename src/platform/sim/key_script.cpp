// docsim's key script: its tokens as the keys the simulated keyboard types.
#include <cstring>

#include "platform/hosted/keyboard.h"
#include "platform/sim/machine.h"

namespace sim {
namespace {

using hosted::Key;

// The keys named alone, by the names on them; the numbered families are
// built below.
const Key kNamedKeys[] = {Key::Esc, Key::Enter, Key::Backspace, Key::Tab, Key::Space, Key::Up,  Key::Down, Key::Left,
                          Key::Right, Key::PgUp, Key::PgDn, Key::Home, Key::End, Key::Ins, Key::Del};
// And the two named with Ctrl.
const Key kCtrlKeys[] = {Key::PgUp, Key::PgDn};

// Compares without regard to ASCII letter case. The length test comes first, so the loop can index
// both strings with the same i without running past the end of b.
bool SameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// A decimal number in text[from..] of at most `max`; -1 when it is none.
int Decimal(const std::string& text, size_t from, int max) {
    // At most three digits are accepted, so value stays at 999 or below and cannot overflow.
    // Testing from against the size first keeps the unsigned subtraction from wrapping.
    if (from >= text.size() || text.size() - from > 3) return -1;
    int value = 0;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    // Every failure is -1, which lets callers tell it from a valid 0; those that count from 1 test
    // for less than 1 and reject both.
    return value <= max ? value : -1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Function keys F1..F10 with a prefix: the family's modifier.
bool FunctionKey(const std::string& token, SimKey& key) {
    static const struct { const char* prefix; hosted::Modifier modifier; } kFamilies[] = {
        {"F", hosted::kAlone}, {"Shift-F", hosted::kShift}, {"Ctrl-F", hosted::kCtrl}, {"Alt-F", hosted::kAlt}};
    for (const auto& family : kFamilies) {
        size_t length = std::strlen(family.prefix);
        // At least one character must follow the prefix, which makes token[length] below valid.
        // "Alt-F" alone therefore matches no family here and falls through to AltKey as the letter
        // F.
        if (token.size() <= length || !SameName(token.substr(0, length), family.prefix)) continue;
        if (token[length] == '0') continue;  // F1 .. F10 only, never F01
        int n = Decimal(token, length, 10);
        if (n < 1) continue;
        // The family picks the column of the key's scan codes: "Shift-F10" has a 7-character
        // prefix, Decimal reads 10 from there, and the kShift entry is taken.
        key.code = hosted::CodesOf(hosted::FunctionKey(n)).scan[family.modifier];
        key.extended = true;
        return true;
    }
    return false;
}

bool AltKey(const std::string& token, SimKey& key) {
    // Exactly one character may follow "Alt-", so "Alt-F5", with six characters, is left to
    // FunctionKey.
    if (token.size() != 5 || !SameName(token.substr(0, 4), "Alt-")) return false;
    char c = token[4];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c >= 'A' && c <= 'Z') key.code = hosted::kLetterScan[c - 'A'];
    else if (c >= '0' && c <= '9') key.code = hosted::kAltDigitScan[c - '0'];
    else return false;
    key.extended = true;
    return true;
}

// A key alone gives its character, or is an extended key.
bool NamedKey(const std::string& token, SimKey& key) {
    for (Key named : kNamedKeys) {
        const hosted::KeyCodes& codes = hosted::CodesOf(named);
        if (!SameName(token, codes.name)) continue;
        // A zero character code marks a key that has only a scan code, so the scan code is sent
        // and the key is flagged extended.
        key.extended = codes.character == 0;
        key.code = key.extended ? codes.scan[hosted::kAlone] : codes.character;
        return true;
    }
    for (Key named : kCtrlKeys) {
        if (!SameName(token, (std::string("Ctrl-") + hosted::CodesOf(named).name).c_str())) continue;
        key.code = hosted::CodesOf(named).scan[hosted::kCtrl];
        key.extended = true;
        return true;
    }
    return false;
}

// One unquoted token (without its "+"), as one key.
bool ParseToken(const std::string& token, SimKey& key) {
    // A single character stands for itself, with its case kept, and is tested before any name.
    if (token.size() == 1) {
        key.code = static_cast<uint8_t>(token[0]);
        return true;
    }
    // Exactly two hex digits are required: "0x1B" gives 1 * 16 + 11 = 27, a plain character code
    // and not an extended one.
    if (token.size() == 4 && (token.compare(0, 2, "0x") == 0 || token.compare(0, 2, "0X") == 0)) {
        int high = HexDigit(token[2]), low = HexDigit(token[3]);
        if (high < 0 || low < 0) return false;
        key.code = static_cast<uint8_t>(high * 16 + low);
        return true;
    }
    if (token.size() > 4 && SameName(token.substr(0, 4), "ext:")) {
        int n = Decimal(token, 4, 255);
        if (n < 0) return false;
        key.code = static_cast<uint8_t>(n);
        key.extended = true;
        return true;
    }
    if (SameName(token, "Ctrl-Break")) {
        key.ctrlBreak = true;
        return true;
    }
    // Each of these writes to key only when it matches, so a failed attempt leaves nothing behind
    // for the next.
    return NamedKey(token, key) || FunctionKey(token, key) || AltKey(token, key);
}

// A quoted token from text[pos] (the opening quote); each character a key.
bool ParseQuoted(const std::string& text, size_t& pos, bool typeAhead, std::vector<SimKey>& keys,
                 std::string& error) {
    size_t start = pos;
    for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
        char c = text[pos];
        if (c == '\\') {
            // Only a quote or a backslash may be escaped; the bounds test must come first because
            // the backslash may be the last character.
            if (pos + 1 >= text.size() || (text[pos + 1] != '"' && text[pos + 1] != '\\')) {
                error = "bad escape in key token " + text.substr(start) + ": use \\\" or \\\\";
                return false;
            }
            // Stepping over the escaped character here keeps an escaped quote from ending the
            // loop.
            c = text[++pos];
        }
        SimKey key;
        key.code = static_cast<uint8_t>(c);
        key.typeAhead = typeAhead;
        // Keys are added before the closing quote has been seen, so a failed parse can leave some
        // of them in the caller's vector.
        keys.push_back(key);
    }
    if (pos >= text.size()) {
        error = "unterminated quoted key token " + text.substr(start);
        return false;
    }
    ++pos;
    if (pos < text.size() && text[pos] != ' ') {
        error = "a blank must follow the quoted key token " + text.substr(start, pos - start);
        return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// "COL,ROW" of a --click token: a column 1..80 and a row 1..25.
bool ParseCell(const std::string& text, uint16_t& cell) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const int column = Decimal(text.substr(0, comma), 0, kPageColumns);
    const int row = Decimal(text, comma + 1, kPageRows);
    if (column < 1 || row < 1) return false;
    // The column goes in the low byte and the row in the high byte: "10,5" becomes 10 + 5 * 256 =
    // 1290.
    cell = static_cast<uint16_t>(column | row << 8);
    return true;
}

// The word after a --click token, from pos on: a click at its cell.
bool ParseClick(const std::string& tokens, size_t& pos, SimKey& key, std::string& error) {
    while (pos < tokens.size() && IsBlank(tokens[pos])) ++pos;
    size_t end = pos;
    while (end < tokens.size() && !IsBlank(tokens[end])) ++end;
    const std::string cell = tokens.substr(pos, end - pos);
    pos = end;
    // An empty word, when nothing follows --click, fails here too and gets its own message.
    if (!ParseCell(cell, key.cell)) {
        error = cell.empty() ? "--click needs COL,ROW after it: a column 1..80 and a row 1..25"
                             : "bad --click " + cell + ": use COL,ROW, a column 1..80 and a row 1..25";
        return false;
    }
    // A click travels as an extended key with its cell beside it; WaitKey publishes that cell for
    // PointerCell when the key is taken.
    key.code = kPointerScanCode;
    key.extended = true;
    return true;
}

}  // namespace

// Appends to keys without clearing it and stops at the first bad token, so on failure the keys
// parsed before it remain.
bool ParseKeys(const std::string& tokens, std::vector<SimKey>& keys, std::string& error) {
    size_t pos = 0;
    while (pos < tokens.size()) {
        if (IsBlank(tokens[pos])) {
            ++pos;
            continue;
        }
        // A "+" marks the key as typed ahead only when something other than a blank follows it;
        // otherwise "+" is itself the key.
        bool typeAhead = tokens[pos] == '+' && pos + 1 < tokens.size() && !IsBlank(tokens[pos + 1]);
        if (typeAhead) ++pos;
        if (tokens[pos] == '"' && pos + 1 < tokens.size()) {
            // A quote before a blank opens a quoted token (" 70") only when it
            // is closed later; alone it is the key '"'.
            size_t trial = pos;
            std::vector<SimKey> quoted;
            std::string ignored;
            // The trial run works on its own position, vector and error text, so a failure changes
            // nothing. With no closing quote, a quote before a blank becomes a plain key and
            // parsing resumes after it.
            bool opens = !IsBlank(tokens[pos + 1]) || ParseQuoted(tokens, trial, typeAhead, quoted, ignored);
            if (opens) {
                if (!ParseQuoted(tokens, pos, typeAhead, keys, error)) return false;
                continue;
            }
        }
        size_t end = pos;
        while (end < tokens.size() && !IsBlank(tokens[end])) ++end;
        std::string token = tokens.substr(pos, end - pos);
        SimKey key;
        key.typeAhead = typeAhead;
        if (SameName(token, "--click")) {
            // ParseClick reads the following word, so pos must first move past "--click".
            pos = end;
            if (!ParseClick(tokens, pos, key, error)) return false;
            keys.push_back(key);
            continue;
        }
        if (!ParseToken(token, key)) {
            // The "+" was already skipped, so it is put back to show the token as it was written.
            error = "unknown key token " + std::string(typeAhead ? "+" : "") + token;
            return false;
        }
        keys.push_back(key);
        pos = end;
    }
    return true;
}

}  // namespace sim
