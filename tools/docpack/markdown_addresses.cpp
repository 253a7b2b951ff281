// The kinds of link targets, told by their first characters.
#include "markdown_addresses.h"

#include <cctype>

namespace docpack::md {

namespace {

// Gives -1 for anything but a hex digit, so FragmentName can test both characters before it joins
// them.
int HexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// "https:", "mailto:": letters first, then letters, digits, + - .
bool HasScheme(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':') return i > 1;  // one letter is a drive (C:)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // No colon up to the end: a plain name such as LICENSE.
    return false;
}

}  // namespace

Target KindOfTarget(const std::string& url) {
    if (url.empty()) return Target::kNone;
    if (url[0] == '#') return url.size() > 1 ? Target::kInPage : Target::kNone;
    // "//host/x" has no scheme of its own yet names a host, so it is caught before the fall to
    // kFile.
    if (HasScheme(url) || url.compare(0, 2, "//") == 0) return Target::kAddress;
    return Target::kFile;
}

std::string FragmentName(const std::string& url) {
    // Without a '#', find gives npos and npos + 1 wraps to 0: the whole string is the name.
    const std::string s = url.substr(url.find('#') + 1);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // "%20" gives 2 * 16 + 0 = 32, a blank; a '%' without two hex digits after it is copied as
        // it stands.
        if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool TextShowsAddress(const std::string& url, const std::string& text) {
    for (const char* scheme : {"", "mailto:", "http://", "https://", "http://www.", "https://www."}) {
        if (url == scheme + text || url == scheme + text + "/") return true;
    }
    return false;
}

}  // namespace docpack::md
