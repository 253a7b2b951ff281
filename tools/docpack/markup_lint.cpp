// The markup lint: the open highlights as a stack, and each colour as the
// displays that show the block's colours show it.
#include "markup_lint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text_utils.h"

namespace docpack {

namespace {

const char* const kColourNames[16] = {
    "black",     "blue",       "green",      "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
};

// The PC's 16 colours, as the web page draws them.
constexpr uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Below this contrast ratio text can hardly be read (4.5 reads well).
constexpr double kLeastContrast = 1.5;

// Relative luminance, as contrast ratios for text are reckoned.
double Luminance(int colour) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int k = 0; k < 3; ++k) {
        const double c = ((kPalette[colour] >> (16 - 8 * k)) & 0xFF) / 255.0;
        sum += weights[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double Contrast(int a, int b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background a terminal of 8 colours shows for bg: the base colour, and
// light grey behind black text where the PC has dark grey. The foreground
// keeps its brightness there, as bold.
int EightColourBackground(int fg, int bg) {
    if (bg == 8) return (fg & 7) == 0 ? 7 : 0;
    return bg & 7;
}

// "can hardly be seen (contrast 1.3:1)", or "cannot be seen"; empty when it reads.
std::string Legibility(int fg, int bg) {
    if (fg == bg) return "cannot be seen";
    const double contrast = Contrast(fg, bg);
    if (contrast >= kLeastContrast) return "";
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.1f", contrast);
    return std::string("can hardly be seen (contrast ") + ratio + ":1)";
}

std::string Described(uint8_t value) {
    return std::string(kColourNames[value & 15]) + " on " + kColourNames[value >> 4];
}

}  // namespace

void AttributeLint::Open(char kind, SourcePos pos) {
    line_ = pos.line;
    for (const Opened& o : open_) {
        if (o.kind == kind) return;  // still open: the first opening counts
    }
    open_.push_back({kind, pos});
}

void AttributeLint::Close(char kind, SourcePos pos) {
    line_ = pos.line;
    for (size_t k = open_.size(); k-- > 0;) {
        if (open_[k].kind != kind) continue;
        if (k + 1 < open_.size()) {
            const Opened& inner = open_.back();
            DiagnosticSink(warnings_).Warn(
                "highlight closed out of order", pos,
                std::string("{/") + kind + "} closes {" + kind + "} while {" + inner.kind + "}, opened after it at " +
                    std::to_string(inner.pos.line) + ":" + std::to_string(inner.pos.column) +
                    ", is still open: on screen both end here; close {/" + inner.kind + "} first");
        }
        open_.erase(open_.begin() + static_cast<long>(k));
        return;
    }
}

void AttributeLint::LineEnd(bool blank) {
    if (blank && !open_.empty()) LeftOpen("where its paragraph ends (line " + std::to_string(line_ - 1) + ")");
    ++line_;
}

void AttributeLint::TextEnds() {
    if (!open_.empty()) LeftOpen("at the end of the text");
}

void AttributeLint::LeftOpen(const std::string& where) {
    for (const Opened& o : open_) {
        DiagnosticSink(warnings_).Warn("highlight left open", o.pos,
                                       std::string("{") + o.kind + "} is still open " + where +
                                           ": the highlight runs on; close it with {/" + o.kind + "}");
    }
    open_.clear();
}

std::vector<std::string> ColourWarnings(const std::string& name, const std::string& given, uint8_t value,
                                        bool markup) {
    const auto written = [&](const std::string& text) { return markup ? "{" + name + " " + text + "}" : "--" + name + " " + text; };
    std::vector<std::string> warnings;
    std::string digits = given;
    if (digits.size() > 2 && (digits[1] == 'x' || digits[1] == 'X')) digits.erase(0, 2);
    else if (!digits.empty() && (digits.back() == 'h' || digits.back() == 'H')) digits.pop_back();
    if (digits.size() == 1) {
        warnings.push_back(written(given) + ": one hex digit, read as " + Hex(value) + " (" + Described(value) +
                           "); write both, as " + written(Hex(value)) + " or " + written(Hex(value << 4 & 0xF0)));
    }
    const int fg = value & 15, bg = value >> 4;
    const int eightBg = EightColourBackground(fg, bg);
    if (const std::string seen = Legibility(fg, bg); !seen.empty()) {
        warnings.push_back(written(given) + ": " + Described(value) + ": the text " + seen);
    } else if (const std::string seen8 = Legibility(fg, eightBg); !seen8.empty()) {
        warnings.push_back(written(given) + ": " + Described(value) + ": a terminal of 8 colours shows " +
                           kColourNames[bg] + " as " + kColourNames[eightBg] + ", where the text " + seen8);
    }
    return warnings;
}

}  // namespace docpack
