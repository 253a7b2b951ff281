// Transliteration through ICU; one transliterator for the run of docpack,
// made when the first letter needs it.
#include "markdown_scripts.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <memory>

namespace docpack::md {

namespace {

// Wraps ICU to spell letters in Latin and to name their script. The transliterator is built once,
// on the first call, and kept in a static; a failed build is kept as null too and not tried again,
// so ToLatin then returns an empty string each time.
const icu::Transliterator* Latin() {
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    return transliterator.get();
}

}  // namespace

// Combining marks count, so a letter and its marks stay in one run. ASCII letters pass as well;
// callers must sort those out first.
bool IsScriptLetter(char32_t cp) {
    const int32_t category = u_charType(static_cast<UChar32>(cp));
    return u_isalpha(static_cast<UChar32>(cp)) || category == U_NON_SPACING_MARK ||
           category == U_COMBINING_SPACING_MARK || category == U_ENCLOSING_MARK ||
           category == U_DECIMAL_DIGIT_NUMBER || category == U_OTHER_NUMBER;
}

std::string ToLatin(const std::string& utf8) {
    const icu::Transliterator* t = Latin();
    if (!t) return "";
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    // Works in place, replacing text with its Latin spelling.
    t->transliterate(text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string ScriptName(char32_t cp) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(cp), &status);
    // Common and inherited characters belong to no single script, so Transliterate takes its name
    // from a later letter of the run.
    if (U_FAILURE(status) || script == USCRIPT_INHERITED || script == USCRIPT_COMMON) return "";
    const char* name = uscript_getName(script);
    std::string shown = name ? name : "";
    // ICU joins words with underscores: "Old_Italic" is shown as "Old Italic".
    for (char& c : shown) c = c == '_' ? ' ' : c;
    return shown;
}

}  // namespace docpack::md
