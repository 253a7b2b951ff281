// Letters of the scripts code page 437 lacks, written in Latin with ICU's
// "Any-Latin; Latin-ASCII", and the script each belongs to.
#pragma once

#include <string>

namespace docpack::md {

// A letter, mark or digit of some script: what transliteration takes.
bool IsScriptLetter(char32_t cp);

// The text spelled in Latin letters, as ASCII where ICU knows how.
std::string ToLatin(const std::string& utf8);

// The script's English name ("Cyrillic", "Han"); for a mark that belongs to
// the letter before it, "".
std::string ScriptName(char32_t cp);

}  // namespace docpack::md
