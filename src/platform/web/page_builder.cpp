// Builds the base web reader: one page holding the script (packed, as the
// program and the font are), with its glyphs
// and key codes filled in, the program and the 8x16 font of the 256 code page
// 437 glyphs, taken from a .hex bitmap font.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/cp437.h"
#include "host/page_data.h"
#include "platform/hosted/keyboard.h"
#include "platform/platform.h"

namespace {

constexpr size_t kGlyphBytes = 16;  // 8 pixels wide, 16 lines, one byte a line

const char kUsage[] =
    "usage: web-page-builder TEMPLATE SCRIPT PROGRAM FONT.hex -o PAGE [--source PAGE.cpp [NAME]]\n";

bool ReadFile(const std::string& path, std::string& data) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The font lines "CODEPOINT:HEX" whose glyph is 8x16; wider ones are left out.
std::map<char32_t, std::string> NarrowGlyphs(const std::string& hexFont) {
    std::map<char32_t, std::string> glyphs;
    std::istringstream lines(hexFont);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || line.size() - colon - 1 != kGlyphBytes * 2) continue;
        glyphs[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = line.substr(colon + 1);
    }
    return glyphs;
}

bool BuildFont(const std::string& hexFont, std::vector<uint8_t>& font, std::string& error) {
    const std::map<char32_t, std::string> glyphs = NarrowGlyphs(hexFont);
    for (int b = 0; b < 256; ++b) {
        const auto found = glyphs.find(cp437::kGlyph[b]);
        if (found == glyphs.end()) {
            char line[80];
            std::snprintf(line, sizeof line, "the font has no 8x16 glyph U+%04X for byte %02Xh",
                          static_cast<unsigned>(cp437::kGlyph[b]), b);
            error = line;
            return false;
        }
        for (size_t k = 0; k < kGlyphBytes; ++k)
            font.push_back(static_cast<uint8_t>(std::stoul(found->second.substr(k * 2, 2), nullptr, 16)));
    }
    return true;
}

// The 256 glyphs as the body of a JavaScript string literal.
std::string GlyphLiteral() {
    std::string out;
    for (int b = 0; b < 256; ++b) {
        const std::string& utf8 = cp437::Utf8(static_cast<uint8_t>(b));
        if (utf8 == "\"" || utf8 == "\\") out += '\\';
        out += utf8;
    }
    return out;
}

// The keys the page takes, by the browser's names for them (KeyboardEvent.key,
// and .code for Space). Of the function keys only F1: F1..F10 run on from its
// codes, each family by one; F11 and F12 stay with the browser.
const struct {
    hosted::Key key;
    const char* browserName;
} kBrowserKeys[] = {
    {hosted::Key::Esc, "Escape"},     {hosted::Key::Backspace, "Backspace"}, {hosted::Key::Tab, "Tab"},
    {hosted::Key::Enter, "Enter"},    {hosted::Key::Space, "Space"},         {hosted::Key::Up, "ArrowUp"},
    {hosted::Key::Down, "ArrowDown"}, {hosted::Key::Left, "ArrowLeft"},      {hosted::Key::Right, "ArrowRight"},
    {hosted::Key::PgUp, "PageUp"},    {hosted::Key::PgDn, "PageDown"},       {hosted::Key::Home, "Home"},
    {hosted::Key::End, "End"},        {hosted::Key::Ins, "Insert"},          {hosted::Key::Del, "Delete"},
    {hosted::Key::F1, "F1"},
};

std::string NumberList(const uint8_t* numbers, size_t count) {
    std::string out = "[";
    for (size_t i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(numbers[i]);
    return out + "]";
}

// The PC keyboard table as a JavaScript object, in place of the quoted
// token: keys by browser name as
// [character, scan codes alone, with Shift, Ctrl, Alt], the letters' scan
// codes and Alt with the digits', and the scan code that stands for a click.
std::string KeyboardLiteral() {
    std::string keys;
    for (const auto& k : kBrowserKeys) {
        const hosted::KeyCodes& codes = hosted::CodesOf(k.key);
        const uint8_t row[] = {codes.character, codes.scan[0], codes.scan[1], codes.scan[2], codes.scan[3]};
        keys += (keys.empty() ? "" : ",") + std::string(k.browserName) + ":" + NumberList(row, sizeof row);
    }
    return "{keys:{" + keys + "},letters:" + NumberList(hosted::kLetterScan, sizeof hosted::kLetterScan) +
           ",altDigits:" + NumberList(hosted::kAltDigitScan, sizeof hosted::kAltDigitScan) +
           ",pointer:" + std::to_string(kPointerScanCode) + "}";
}

// The script without its lines that hold only a comment: the page carries
// the program, not its notes. (No string or template in the script spans lines.)
std::string WithoutCommentLines(const std::string& script) {
    std::string out;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        out += line + "\n";
    }
    return out;
}

std::string PackedText(const std::string& text) {
    return pagedata::Pack(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Replaces the one place of token in text; false when it is not there once.
bool Fill(std::string& text, const std::string& token, const std::string& value) {
    const size_t at = text.find(token);
    if (at == std::string::npos || text.find(token, at + 1) != std::string::npos) return false;
    text.replace(at, token.size(), value);
    return true;
}

// The page as a C++ array that docpack links in.
// NAME (kWebBasePage unless given) and NAMESize.
std::string PageSource(const std::string& page, const std::string& name) {
    std::string out =
        "// Generated by web-page-builder: the base web reader page that docpack html fills.\n"
        "#include <cstddef>\n\nnamespace docpack {\n\nextern const unsigned char " + name + "[] = {";
    for (size_t i = 0; i < page.size(); ++i) {
        out += i % 24 == 0 ? "\n" : "";
        out += std::to_string(static_cast<unsigned char>(page[i])) + ",";
    }
    out += "\n};\nextern const size_t " + name + "Size = sizeof " + name + ";\n\n}  // namespace docpack\n";
    return out;
}

bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
    out.close();
    if (!out) std::cerr << "web-page-builder: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool withSource = (args.size() == 8 || args.size() == 9) && args[6] == "--source";
    if ((args.size() != 6 && !withSource) || args[4] != "-o") {
        std::cerr << kUsage;
        return 2;
    }
    std::string page, script, program, hexFont;
    std::string* inputs[] = {&page, &script, &program, &hexFont};
    for (size_t i = 0; i < 4; ++i) {
        if (!ReadFile(args[i], *inputs[i])) {
            std::cerr << "web-page-builder: cannot read " << args[i] << "\n";
            return 1;
        }
    }
    std::vector<uint8_t> font;
    std::string error;
    if (!BuildFont(hexFont, font, error)) {
        std::cerr << "web-page-builder: " << args[3] << ": " << error << "\n";
        return 1;
    }
    if (script.find("</script") != std::string::npos || !Fill(script, "@GLYPHS@", GlyphLiteral()) ||
        !Fill(script, "\"@KEYBOARD@\"", KeyboardLiteral())) {
        std::cerr << "web-page-builder: " << args[1] << " must hold @GLYPHS@ and @KEYBOARD@ once and no </script\n";
        return 1;
    }
    const std::string programText = PackedText(program);
    if (!Fill(page, "@TITLE@", "docreader") || !Fill(page, "@FONT@", pagedata::Pack(font.data(), font.size())) ||
        !Fill(page, "@WASM@", programText) || !Fill(page, "@SCRIPT@", PackedText(WithoutCommentLines(script)))) {
        std::cerr << "web-page-builder: " << args[0] << " must hold each of @TITLE@ @FONT@ @WASM@ @SCRIPT@ once\n";
        return 1;
    }
    if (!WriteFile(args[5], page)) return 1;
    return withSource && !WriteFile(args[7], PageSource(page, args.size() == 9 ? args[8] : "kWebBasePage")) ? 1 : 0;
}
