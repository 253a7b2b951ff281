// Emoji by name: a Unicode emoji sequence or a GitHub shortcode (:tada:)
// found in text, and the name its stand-in shows, from the table the build
// makes from Debian's Unicode data.
#pragma once

#include <cstddef>
#include <string>

namespace docpack::md {

struct EmojiMatch {
    size_t length = 0;  // bytes of the text the emoji takes, its selectors and skin tones too
    const char* name = nullptr;  // Unicode's name, as "party popper"
    int codePoints = 0;          // of the sequence named, selectors and skin tones not counted
};

// The longest emoji sequence at text[i]; length 0 when none starts there.
EmojiMatch MatchEmoji(const std::string& text, size_t i);

// The emoji a shortcode names ("tada", without colons); nullptr for a name
// GitHub does not know.
const char* ShortcodeEmojiName(const std::string& code);

// True for the characters a shortcode's name is made of: a-z 0-9 _ + -.
bool IsShortcodeChar(char c);

}  // namespace docpack::md
