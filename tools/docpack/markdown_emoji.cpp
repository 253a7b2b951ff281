// Looking emoji up in the generated table: sequences by their bytes with
// variation selectors and skin tones left out, shortcodes by name.
#include "markdown_emoji.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "text_utils.h"

namespace docpack::md {

namespace {

struct EmojiName {
    const char* sequence;  // UTF-8
    const char* name;
};

struct EmojiShortcode {
    const char* code;
    int emoji;  // index into kEmojiNames
};

#include "emoji_table.inc"

constexpr int kLongestSequence = 10;  // code points; the family sequences have 7

bool IsModifier(char32_t cp) { return cp == 0xFE0E || cp == 0xFE0F || (cp >= 0x1F3FB && cp <= 0x1F3FF); }

// What may stand inside a sequence after its first code point: modifiers,
// the joiner, the keycap, tags and the second letter of a flag.
bool CarriesOn(char32_t cp) {
    return IsModifier(cp) || cp == 0x200D || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F) ||
           (cp >= 0x1F1E6 && cp <= 0x1F1FF);
}

// Only these may start a sequence: the rest of ASCII never does.
bool MayStart(const std::string& text, size_t i, char32_t cp) {
    if (cp >= 0xA9) return true;
    if (cp != '#' && cp != '*' && !(cp >= '0' && cp <= '9')) return false;
    return text.compare(i + 1, 3, "\xEF\xB8\x8F") == 0 || text.compare(i + 1, 3, "\xE2\x83\xA3") == 0;
}

const EmojiName* Find(const std::string& key) {
    const auto less = [](const EmojiName& e, const std::string& k) { return std::strcmp(e.sequence, k.c_str()) < 0; };
    const EmojiName* found = std::lower_bound(std::begin(kEmojiNames), std::end(kEmojiNames), key, less);
    return found != std::end(kEmojiNames) && key == found->sequence ? found : nullptr;
}

}  // namespace

EmojiMatch MatchEmoji(const std::string& text, size_t i) {
    EmojiMatch match;
    char32_t cp = 0;
    if (i >= text.size() || DecodeUtf8(text, i, cp) == 0 || !MayStart(text, i, cp) || IsModifier(cp)) return match;
    // The key grows a code point at a time; ends[k] is where the text stands
    // after k + 1 of the key's code points and the modifiers after them.
    std::string key;
    std::string prefixes[kLongestSequence];
    size_t ends[kLongestSequence] = {};
    int count = 0;
    bool joined = false;  // the last code point was a joiner: anything may follow
    for (size_t at = i; at < text.size() && count < kLongestSequence;) {
        const size_t length = DecodeUtf8(text, at, cp);
        if (length == 0 || (count > 0 && !joined && !CarriesOn(cp))) break;
        at += length;
        if (IsModifier(cp)) {
            if (count > 0) ends[count - 1] = at;
            continue;
        }
        joined = cp == 0x200D;
        key.append(text, at - length, length);
        prefixes[count] = key;
        ends[count] = at;
        ++count;
    }
    for (int k = count - 1; k >= 0; --k) {
        if (const EmojiName* found = Find(prefixes[k])) {
            match.length = ends[k] - i;
            match.name = found->name;
            match.codePoints = k + 1;
            return match;
        }
    }
    return match;
}

const char* ShortcodeEmojiName(const std::string& code) {
    const auto less = [](const EmojiShortcode& e, const std::string& k) { return std::strcmp(e.code, k.c_str()) < 0; };
    const EmojiShortcode* found = std::lower_bound(std::begin(kEmojiShortcodes), std::end(kEmojiShortcodes), code, less);
    if (found == std::end(kEmojiShortcodes) || code != found->code) return nullptr;
    return kEmojiNames[found->emoji].name;
}

bool IsShortcodeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
}

}  // namespace docpack::md
