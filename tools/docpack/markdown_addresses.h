// What a link's target is worth showing: an address on the web shows once,
// in angle brackets; a file of the project ("./docs/x.md", "LICENSE") shows
// nothing, the reader cannot open it; "#name" is a heading of the document.
#pragma once

#include <string>

namespace docpack::md {

enum class Target { kNone, kInPage, kFile, kAddress };

Target KindOfTarget(const std::string& url);

// The anchor name of an in-page target: "#Install%20it" gives "Install it".
std::string FragmentName(const std::string& url);

// True when the link's text already shows its address: "x.org" for
// https://x.org, an e-mail address for its mailto:.
bool TextShowsAddress(const std::string& url, const std::string& text);

}  // namespace docpack::md
