// Anchor names made from the words of a line, unique in the document: what
// extract writes for the lines that links lead to.
#include "extract_names.h"

#include <algorithm>
#include <set>

namespace docpack {

namespace {

// Long enough to tell headings apart, short enough to type in a link.
constexpr size_t kMostWords = 4;
constexpr size_t kMostNameLength = 32;

// Code page 437's accented letters, bytes 80h-A5h, as the letter under the
// accent; 0 for the currency signs among them.
const char kUnaccented[] = "CueaaaaceeeiiiAAEaAooouuyOU" "\0\0\0\0" "faiounN";

// The character a byte adds to a word, 0 when it ends one.
char WordCharacter(uint8_t b) {
    if (b >= 0x80 && b <= 0xA5) b = static_cast<uint8_t>(kUnaccented[b - 0x80]);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b - 'A' + 'a');
    if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return static_cast<char>(b);
    return 0;
}

// The first words of the line that starts at start, as the screen shows it
// (codes and link digits hidden). Numbers count only on a line without
// other words: a section's number changes when sections move.
std::string NameFromWords(const std::vector<uint8_t>& text, size_t start) {
    std::vector<std::string> words, numbers;
    std::string word;
    const auto endWord = [&] {
        if (word.empty()) return;
        (word.find_first_not_of("0123456789") == std::string::npos ? numbers : words).push_back(word);
        word.clear();
    };
    for (size_t i = start; i < text.size() && text[i] != kLineEnd; ++i) {
        if (text[i] == kLinkCode) {
            endWord();
            while (i + 1 < text.size() && IsDigit(text[i + 1])) ++i;
        } else if (!IsAttributeCode(text[i])) {  // a code inside a word does not split it
            if (const char c = WordCharacter(text[i])) word += c;
            else endWord();
        }
    }
    endWord();
    const std::vector<std::string>& chosen = words.empty() ? numbers : words;
    std::string name;
    for (size_t k = 0; k < chosen.size() && k < kMostWords; ++k) {
        const std::string longer = name.empty() ? chosen[k] : name + "-" + chosen[k];
        if (longer.size() > kMostNameLength) {
            if (name.empty()) name = chosen[k].substr(0, kMostNameLength);
            break;
        }
        name = longer;
    }
    return name;
}

}  // namespace

bool LinksByName(const std::vector<uint8_t>& text, const LinkRef& link) {
    if (!link.valid) return false;
    const std::string digits = std::to_string(link.target);
    return link.digits == digits.size() &&
           std::equal(digits.begin(), digits.end(), text.begin() + static_cast<long>(link.position) + 1);
}

std::vector<std::string> NameLinkTargets(const std::vector<uint8_t>& text, const TextIndex& index) {
    std::vector<bool> target(index.lastLine, false);
    for (const LinkRef& link : index.links) {
        if (LinksByName(text, link)) target[link.target - 1] = true;
    }
    std::vector<std::string> names(index.lastLine);
    std::set<std::string> taken;
    for (size_t line = 1; line <= index.lastLine; ++line) {
        if (!target[line - 1]) continue;
        std::string base = NameFromWords(text, index.lineStarts[line - 1]);
        if (base.empty()) base = "line-" + std::to_string(line);
        std::string name = base;
        for (int n = 2; taken.count(name); ++n) name = base + "-" + std::to_string(n);
        taken.insert(name);
        names[line - 1] = name;
    }
    return names;
}

}  // namespace docpack
