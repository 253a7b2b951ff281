// The markup parser: UTF-8 text and brace markup (or raw bytes) become the
// text of a block, links to anchors resolve after the whole text is read, and
// the reader's limits are checked with the source position of each fault.
#include "markup.h"

#include <algorithm>
#include <map>

#include "host/cp437.h"
#include "markdown_text.h"
#include "markup_lint.h"
#include "text_index.h"
#include "text_utils.h"

namespace docpack {

namespace {

// One byte of the text to be, or the place where a link's digits will go.
struct Item {
    // Stays 0 in a placeholder for a link's digits, so code that looks at the byte of an item must
    // also look at link.
    uint8_t byte = 0;
    SourcePos pos;
    int link = -1;  // >= 0: stands for the digits of links[link]
};

// Link() fills exactly one of digits and anchor. ResolveLinks turns an anchor into digits, so by
// the time AssembleText runs every link has digits to write.
struct PendingLink {
    std::string digits;  // a line number as written, or empty
    std::string anchor;  // or the name of an anchor
    SourcePos pos;
};

struct PendingAnchor {
    std::string name;
    SourcePos pos;
    // An index into items_, taken as its size when the anchor is read. It equals the final size
    // when nothing follows the anchor, which is why Resolve keeps one line number more than there
    // are items.
    size_t item = 0;  // the anchor stands before this item
};

// What a typed control-code glyph must be written as instead.
struct ControlGlyph {
    // EmitGlyph joins these fields into its error: the byte, what the reader takes it for, and the
    // markup or key that gives the wanted effect.
    uint8_t byte;
    const char* meaning;
    const char* instead;
    bool showableInTitle;  // the title row shows these bytes as glyphs
};

constexpr ControlGlyph kControlGlyphs[] = {
    {kUnderlineOn, "the underline-on code", "write {u} to start underlining", true},
    {kUnderlineOff, "the underline-off code", "write {/u} to end underlining", true},
    {kBoldOff, "the bold-off code", "write {/b} to end bold", true},
    {kBoldOn, "the bold-on code", "write {b} to start bold", true},
    {kItalicOn, "the italic-on code", "write {i} to start italics", true},
    {kItalicOff, "the italic-off code", "write {/i} to end italics", true},
    {kLinkCode, "the link code", "write {link N} or {link #name} for a link", true},
    {kTab, "a tab", "type a tab character for one", false},
    {kLineEnd, "a line end", "end the line instead", false},
};

// The result points into the static table, so it stays valid; nullptr means the byte is an
// ordinary character.
const ControlGlyph* FindControlGlyph(uint8_t byte) {
    for (const ControlGlyph& g : kControlGlyphs) {
        if (g.byte == byte) return &g;
    }
    return nullptr;
}

// The ranges are spelled out in ASCII, so the locale has no say and the bytes of a multi-byte
// UTF-8 character are refused. An empty name is refused too.
bool IsAnchorName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// False for an empty string, so a {link} with nothing after it ends in the "names no line" error
// and not as a link without digits.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a link may name instead, for a body of lastLine lines.
std::string LinkAdvice(size_t lastLine) {
    // With no body line a range "from 1 to 0" would make no sense, so that case has its own
    // wording.
    if (lastLine == 0) return "the body has no line to link to";
    return "name a line from 1 to " + std::to_string(lastLine);
}

// Works in two stages. Reading fills items_, links_ and anchors_, where a link is only a
// placeholder because its anchor may come later in the source. Resolve then numbers the lines,
// fills in the links, writes the bytes and checks them. An object serves for one Run: nothing
// resets its state.
class Packer {
public:
    Packer(const std::string& source, const PackOptions& options, PackResult& result)
        : src_(source), options_(options), result_(result) {}

    void Run() {
        if (options_.raw) {
            ReadRaw();
        } else {
            ReadMarkedUp();
        }
        Resolve();
        // Reading reports faults as it goes, while Resolve adds faults from all over the source
        // afterwards, so they are put in source order here. The stable sort keeps faults at one
        // position in the order they were found.
        std::stable_sort(result_.diagnostics.begin(), result_.diagnostics.end(),
                         [](const Diagnostic& a, const Diagnostic& b) {
                             return a.pos.line != b.pos.line ? a.pos.line < b.pos.line
                                                             : a.pos.column < b.pos.column;
                         });
    }

private:
    // An error does not stop the work: reading and checking go on so that one run reports as many
    // faults as it can, and Resolve empties the text at the end.
    void Error(SourcePos pos, std::string message) {
        DiagnosticSink(result_.diagnostics).Error("", pos, std::move(message));
    }
    // Without a kind the message is its own kind.
    void Warning(SourcePos pos, std::string message, std::string kind = "") {
        DiagnosticSink(result_.diagnostics).Warn(std::move(kind), pos, std::move(message));
    }

    void Emit(uint8_t byte, SourcePos pos) {
        items_.push_back({byte, pos, -1});
        // Set for a line end from any route, also one written as {xHH}, since the reader's header
        // line ends at that byte however it got there.
        if (byte == kLineEnd) lineEnded_ = true;
        if (byte != ' ' && byte != kTab) lineHasText_ = true;
    }
    void EmitLineEnd(SourcePos pos) {
        // The order matters. The lint must learn whether the line was blank before Emit runs,
        // because Emit counts the line end byte itself as text; the flag is cleared after that for
        // the next line.
        lint_.LineEnd(!lineHasText_);
        Emit(kLineEnd, pos);
        lineHasText_ = false;
        ++line_;
        column_ = 1;
    }
    bool InHeaderLine() const {
        // The very first byte decides whether there is a header at all, so this is false until
        // something has been emitted. A link never stands first as a placeholder, since its link
        // code is emitted before it.
        return !items_.empty() && IsHeaderByte(items_.front().byte) && !lineEnded_;
    }

    // ---- Raw bytes: only LF and CR LF change ------------------------------

    void ReadRaw() {
        for (size_t i = 0; i < src_.size(); ++i) {
            const uint8_t b = static_cast<uint8_t>(src_[i]);
            const SourcePos pos{line_, column_};
            // CR LF becomes a single line end placed at the CR; taken apart, the two would give an
            // extra empty line. A CR with no LF after it is handled by the next branch.
            if (b == '\n' || (b == '\r' && i + 1 < src_.size() && src_[i + 1] == '\n')) {
                if (b == '\r') ++i;
                EmitLineEnd(pos);
            } else if (b == kLineEnd) {
                EmitLineEnd(pos);
            } else {
                Emit(b, pos);
                // Here a column is one byte; in marked-up text it is one character.
                ++column_;
            }
        }
    }

    // ---- UTF-8 text with markup ---------------------------------------------

    void ReadMarkedUp() {
        size_t i = 0;
        // Only the index skips the mark, so the first character after it is still column 1. With a
        // source shorter than three bytes compare sees what there is and finds no match.
        if (src_.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;  // a byte-order mark is no text
        while (i < src_.size() && !ended_) {
            const SourcePos pos{line_, column_};
            char32_t cp = 0;
            const size_t length = DecodeUtf8(src_, i, cp);
            if (length == 0) {
                Error(pos, "byte 0x" + Hex(static_cast<uint8_t>(src_[i])) +
                               " is not UTF-8: save the source as UTF-8, or pack code page 437 "
                               "bytes with --raw");
                // Only one byte is passed over, so decoding can pick up again at the next valid
                // character, and each bad byte is reported at its own column.
                ++i;
                ++column_;
                continue;
            }
            i += length;
            if (cp == '\n') {
                EmitLineEnd(pos);
            } else if (cp == '\r') {
                if (i < src_.size() && src_[i] == '\n') ++i;
                EmitLineEnd(pos);
            } else if (cp == '\t') {
                Emit(kTab, pos);
                ++column_;
            } else if (cp == '{') {
                // ReadMarkup moves column_ itself, past the braces and what they hold, so unlike
                // the other branches this one adds nothing.
                i = ReadMarkup(i, pos);
            } else {
                EmitGlyph(cp, pos);
                ++column_;
            }
        }
        lint_.TextEnds();
    }

    // The no-break test comes before the code page lookup because code page 437 has a byte of its
    // own for U+00A0, which would otherwise be emitted in place of a plain blank.
    void EmitGlyph(char32_t cp, SourcePos pos) {
        // Typography code page 437 lacks becomes what Markdown makes of it:
        // straight quotes, hyphens, three dots, a blank for a no-break space.
        if (md::IsNoBreakSpace(cp)) return Emit(' ', pos);
        const int byte = cp437::FromCodePoint(cp);
        if (const char* bytes = byte < 0 ? md::TypographyFor(cp) : nullptr) {
            // One character may give several bytes, as an ellipsis gives three dots. All of them
            // carry the position of that character, and the caller moves the column once.
            for (const char* b = bytes; *b; ++b) Emit(static_cast<uint8_t>(*b), pos);
            return;
        }
        // Line feed, carriage return and tab do not come this far, since ReadMarkedUp takes them
        // first.
        if (byte < 0 && (cp < 0x20 || cp == 0x7F)) {
            // A control byte in the file, not a character typed: named as the byte it is.
            Error(pos, "byte 0x" + Hex(static_cast<unsigned>(cp)) + " (" + CodePointName(cp) +
                           ") is a control character: write {x" + Hex(static_cast<unsigned>(cp)) +
                           "} for that byte");
            return;
        }
        if (byte < 0) {
            // Stays empty for a character that cannot be printed; the message then gives the code
            // point's name alone, without brackets.
            std::string shown;
            if (IsPrintable(cp)) cp437::AppendUtf8(shown, cp);
            Error(pos, (shown.empty() ? "" : shown + " (") + CodePointName(cp) +
                           (shown.empty() ? "" : ")") +
                           " has no code page 437 byte: use another character, or {xHH} for a byte");
            return;
        }
        // The character has a byte, but the reader may obey that byte instead of showing it. In
        // the header line the glyphs marked showable pass; those for a tab and a line end are
        // refused there too. A glyph that opens the text is judged as body text, for no header has
        // begun yet.
        const ControlGlyph* control = FindControlGlyph(static_cast<uint8_t>(byte));
        if (control && !(control->showableInTitle && InHeaderLine())) {
            Error(pos, cp437::Utf8(static_cast<uint8_t>(byte)) + " cannot be shown: its byte " +
                           std::to_string(byte) + " is " + control->meaning + " of the reader; " +
                           control->instead);
            return;
        }
        Emit(static_cast<uint8_t>(byte), pos);
    }

    // Reads the markup after the '{' at pos; returns the index after it.
    size_t ReadMarkup(size_t i, SourcePos pos) {
        // Counts the opening brace, so column_ is right on each way out, also when the markup
        // turns out to be left open.
        ++column_;
        if (i < src_.size() && src_[i] == '{') {
            Emit('{', pos);
            ++column_;
            return i + 1;
        }
        size_t close = i;
        // The search stops at the end of the line, so a forgotten brace cannot swallow the lines
        // after it.
        while (close < src_.size() && src_[close] != '}' && src_[close] != '\n' &&
               src_[close] != '\r') {
            ++close;
        }
        if (close >= src_.size() || src_[close] != '}') {
            Error(pos, "{ left open: close the markup with }, or write {{ for a literal {");
            // The rest of the line is text again, read from just after the '{'.
            return i;
        }
        const std::string body = src_.substr(i, close - i);
        // Counts characters up to and including the closing brace by skipping UTF-8 continuation
        // bytes. For {u} at column 1 the opening brace made it 2, and u and } make it 4.
        for (size_t k = i; k <= close; ++k) {
            if ((static_cast<uint8_t>(src_[k]) & 0xC0) != 0x80) ++column_;
        }
        Markup(body, pos);
        return close + 1;
    }

    void Markup(const std::string& body, SourcePos pos) {
        static const std::map<std::string, uint8_t> kAttributes = {
            {"u", kUnderlineOn}, {"/u", kUnderlineOff}, {"b", kBoldOn},
            {"/b", kBoldOff},    {"i", kItalicOn},      {"/i", kItalicOff},
        };
        // Without a blank, find gives npos and word becomes the whole body. For "link  40 " the
        // word is "link" and the argument, trimmed at both ends, is "40".
        const size_t blank = body.find(' ');
        const std::string word = body.substr(0, blank);
        std::string arg = blank == std::string::npos ? "" : body.substr(blank + 1);
        arg.erase(0, arg.find_first_not_of(' '));
        if (arg.find_last_not_of(' ') != std::string::npos) arg.erase(arg.find_last_not_of(' ') + 1);

        // Matched against the whole body and not word, so {u } with a blank is unknown markup.
        if (auto a = kAttributes.find(body); a != kAttributes.end()) {
            if (InHeaderLine()) {
                Error(pos, "{" + body + "} in the header line: the title row shows no highlights "
                               "and would show " + cp437::Utf8(a->second) +
                               "; drop it, or type that glyph if you mean it");
                return;
            }
            Emit(a->second, pos);
            // The lint is told the bare letter for both forms: u for {u} and for {/u}, where it is
            // the second character.
            if (body[0] == '/') lint_.Close(body[1], pos);
            else lint_.Open(body[0], pos);
        } else if (body.size() == 3 && body[0] == 'x' && HexValue(body[1]) >= 0 &&
                   HexValue(body[2]) >= 0) {
            // {x8A} gives 8 * 16 + 10 = 138. The byte goes straight to Emit, past the control
            // glyph test, so this form can place the reader's own codes. A line end written this
            // way leaves line_ alone, because the source line goes on.
            Emit(static_cast<uint8_t>(HexValue(body[1]) * 16 + HexValue(body[2])), pos);
        } else if (!body.empty() && body[0] == 'x' && blank == std::string::npos &&
                   body.size() <= 4) {
            // Catches near misses of up to four characters, such as {x8}, {xZZ} or {x123};
            // anything longer that starts with x is reported as unknown markup.
            Error(pos, "{" + Quoted(body) + "} is no byte: write {xHH} with two hex digits, as {x8A}");
        } else if (word == "link") {
            Link(arg, pos);
        } else if (!body.empty() && body[0] == '#') {
            DefineAnchor(body.substr(1), pos);
        } else if (word == "status" || word == "normal" || word == "highlight") {
            ColourMarkup(word, arg, pos);
        } else if (body == "end") {
            // Stops the loop in ReadMarkedUp, and also keeps Resolve from adding a final line end,
            // so a text can be made to end in the middle of a line.
            ended_ = true;
        } else {
            Error(pos, "unknown markup {" + Quoted(body) +
                           "}: use {u} {/u} {b} {/b} {i} {/i} {link N} {link #name} {#name} "
                           "{xHH} {end}, or {{ for a literal {");
        }
    }

    void Link(const std::string& arg, SourcePos pos) {
        if (InHeaderLine()) {
            Error(pos, "a link in the header line: the title row shows it as " +
                           cp437::Utf8(kLinkCode) + " and digits and no key follows it; put it "
                           "in the body");
            return;
        }
        PendingLink link;
        link.pos = pos;
        if (AllDigits(arg)) {
            if (arg.size() > kMaxLinkDigits) {
                Error(pos, "{link " + Quoted(arg) + "} has more than " + std::to_string(kMaxLinkDigits) +
                               " digits: the reader reads no more; write the line number plainly");
                return;
            }
            // Kept as written, so leading zeros reach the text; the value is worked out only for
            // the check in ResolveLinks.
            link.digits = arg;
        } else if (arg.size() > 1 && arg[0] == '#' && IsAnchorName(arg.substr(1))) {
            link.anchor = arg.substr(1);
        } else {
            Error(pos, "{link" + (arg.empty() ? "" : " " + Quoted(arg)) +
                           "} names no line: write {link 40} for body line 40, or {link #name} "
                           "for the line of the anchor {#name}");
            return;
        }
        Emit(kLinkCode, pos);
        // The index is the size of links_ before the link is added, so this line must come before
        // the push_back that follows.
        items_.push_back({0, pos, static_cast<int>(links_.size())});
        links_.push_back(link);
    }

    void DefineAnchor(const std::string& name, SourcePos pos) {
        if (!IsAnchorName(name)) {
            Error(pos, "{#" + Quoted(name) + "} is no anchor name: use letters, digits, '-', '_' and '.'");
            return;
        }
        // Emits nothing, so the anchor falls on the line of whatever is emitted next. Names given
        // twice are found later, in ResolveAnchors.
        anchors_.push_back({name, pos, items_.size()});
    }

    void ColourMarkup(const std::string& word, const std::string& arg, SourcePos pos) {
        uint8_t value = 0;
        if (!ParseHexByte(arg, value)) {
            Error(pos, "{" + word + " " + Quoted(arg) + "}: give the attribute as two hex digits, as {" +
                           word + " 9F}");
            return;
        }
        // Markup calls this for three words only, so the last choice is highlight. Colours emit no
        // item and so may stand before the header byte without hiding it from InHeaderLine.
        std::optional<uint8_t>& slot = word == "status" ? status_ : word == "normal" ? normal_ : highlight_;
        if (slot) {
            Error(pos, "the " + word + " colour is given twice: keep one {" + word + " HH}");
            return;
        }
        slot = value;
        for (const std::string& w : ColourWarnings(word, arg, value, true)) Warning(pos, w, "colour");
    }

    // ---- After the whole source is read ------------------------------------

    void Resolve() {
        // Raw bytes are left without one, as is a text cut by {end}. A link at the very end has
        // byte 0 in its placeholder and so gets its line end too.
        if (!options_.raw && !ended_ && !items_.empty() && items_.back().byte != kLineEnd) {
            items_.push_back({kLineEnd, {line_, column_}, -1});  // the missing final line end
        }
        const bool header = !items_.empty() && IsHeaderByte(items_.front().byte);
        // Body line of every item (0: the header): line ends counted before it.
        std::vector<size_t> lineOf(items_.size() + 1);
        std::vector<uint8_t> bytes;
        size_t lineEnds = 0;
        for (size_t k = 0; k <= items_.size(); ++k) {
            // Noted before the item is counted, so a line end belongs to the line it closes. For a
            // header H, its line end, then a, b and a line end, the items get 0, 0, 1, 1, 1 and
            // the place after them 2.
            lineOf[k] = header ? lineEnds : lineEnds + 1;
            // Placeholders are left out of bytes because their digits are not known yet. Digits
            // hold no line end, so the last line number comes out the same.
            if (k == items_.size() || items_[k].link >= 0) continue;
            bytes.push_back(items_[k].byte);
            if (items_[k].byte == kLineEnd) ++lineEnds;
        }
        // The order is fixed: links look up the names that ResolveAnchors collects, and the text
        // can be assembled only when every link has its digits.
        ResolveAnchors(header, lineOf);
        ResolveLinks(lineOf, IndexText(bytes).lastLine);
        CheckText(AssembleText());
        // A colour from the options wins over one in the source, and that one over the default.
        result_.colours.status = options_.status.value_or(status_.value_or(Colours{}.status));
        result_.colours.normal = options_.normal.value_or(normal_.value_or(Colours{}.normal));
        result_.colours.highlight =
            options_.highlight.value_or(highlight_.value_or(Colours{}.highlight));
        // Done last, since CheckText needs the text even when there are errors. Anchors, colours
        // and diagnostics stay in the result.
        if (result_.HasErrors()) result_.text.clear();
    }

    void ResolveAnchors(bool header, const std::vector<size_t>& lineOf) {
        for (const PendingAnchor& a : anchors_) {
            if (header && lineOf[a.item] == 0) {
                Error(a.pos, "{#" + a.name + "} stands in the header line, which is no body line: "
                             "put it on the line it names");
                continue;
            }
            // emplace leaves an existing entry alone, so the first definition holds and links go
            // to it. The map keeps pointers into anchors_, which must not grow from here on.
            auto [it, fresh] = anchorByName_.emplace(a.name, &a);
            if (!fresh) {
                Error(a.pos, "anchor {#" + a.name + "} is defined twice (first on source line " +
                                 std::to_string(it->second->pos.line) + "): rename one");
                continue;
            }
            result_.anchors.push_back({a.name, lineOf[a.item], a.pos});
        }
    }

    // Gives every link its digits and checks the line they name.
    void ResolveLinks(const std::vector<size_t>& lineOf, size_t lastLine) {
        for (PendingLink& link : links_) {
            if (!link.anchor.empty()) {
                auto it = anchorByName_.find(link.anchor);
                if (it == anchorByName_.end()) {
                    Error(link.pos, "{link #" + link.anchor + "} points to no anchor: define {#" +
                                        link.anchor + "} on the line it should reach");
                    link.digits = "1";  // placeholder digits keep the later checks quiet
                    continue;
                }
                // The anchor's line is written as plain decimal digits, just as if the source had
                // named the number.
                link.digits = std::to_string(lineOf[it->second->item]);
            }
            size_t value = 0;
            // For "40" the value goes 4, then 4 * 10 + 0 = 40. The cap keeps a long row of digits
            // from overflowing.
            for (char c : link.digits) value = std::min<size_t>(value * 10 + (c - '0'), 99999999);
            if (value == 0) {
                Error(link.pos, "a link to line 0: body lines count from 1; " + LinkAdvice(lastLine));
            } else if (value > lastLine) {
                Error(link.pos, "a link to line " + link.digits + ", past the last body line (" +
                                    std::to_string(lastLine) + "); " + LinkAdvice(lastLine));
            }
        }
    }

    // The text itself, with each link's digits in place; returns where each
    // byte came from.
    std::vector<SourcePos> AssembleText() {
        // Grows in step with result_.text, one position for each byte, so a fault found at a text
        // offset can be traced to its source. All digits of a link point to its opening brace.
        std::vector<SourcePos> where;
        for (size_t k = 0; k < items_.size(); ++k) {
            const Item& item = items_[k];
            if (item.link < 0) {
                result_.text.push_back(item.byte);
                where.push_back(item.pos);
                continue;
            }
            for (char c : links_[static_cast<size_t>(item.link)].digits) {
                result_.text.push_back(static_cast<uint8_t>(c));
                where.push_back(item.pos);
            }
            if (k + 1 < items_.size() && IsDigit(items_[k + 1].byte) && items_[k + 1].link < 0) {
                Error(items_[k + 1].pos, "a digit right after a link becomes part of its line "
                                         "number: put a blank or other text between them");
            }
        }
        return where;
    }

    void CheckText(const std::vector<SourcePos>& where) {
        const std::vector<uint8_t>& text = result_.text;
        const SourcePos endPos{line_, column_};
        // An offset at or past the end of the text gives the place where reading stopped, so a
        // check may ask about an empty text.
        const auto at = [&](size_t i) { return i < where.size() ? where[i] : endPos; };
        const BlockLayout& limits = LayoutOf(options_.largest);
        if (text.size() > limits.textAreaSize) {
            // Points to the first byte that no longer fits, which shows how much must go.
            Error(at(limits.textAreaSize), "the text is " + WithThousands(text.size()) + " bytes, " +
                                               WithThousands(text.size() - limits.textAreaSize) + " over the " +
                                               WithThousands(limits.textAreaSize) + " a reader holds: shorten it");
        }
        const std::vector<size_t> markers = FindMarkers(text);
        if (!markers.empty()) {
            Error(at(markers.front()), "the text holds a block marker (byte 5 and ZZZZZ, or 7 and ZZZZZZZ): a "
                                       "reader must hold one, in front of its text");
        }
        const TextIndex index = IndexText(text);
        if (index.hasHeader) {
            if (!index.headerTerminated) {
                Error(at(0), "the header line has no line end: end it before {end}");
            }
            if (index.headerEnd > kMaxHeaderBytes) {
                Error(at(kMaxHeaderBytes), "the header line is " + std::to_string(index.headerEnd) +
                                               " bytes, over 255: shorten the title");
            }
            CheckTitleWidth(text, index, at);
        }
        // The reader gives an unterminated last line a table entry of its
        // own, as if a CR ended it, so that line counts against the limit.
        if (index.lastLine > limits.maxLineEnds) {
            // The loop looks for the first line end beyond the limit. If there is none, the line
            // too many is the unterminated last one, and over keeps its start as set before the
            // loop.
            size_t seen = 0;
            size_t over = index.lineStarts.back();  // the unterminated last line
            for (size_t i = index.bodyStart; i < text.size(); ++i) {
                if (text[i] == kLineEnd && ++seen == limits.maxLineEnds + 1u) {
                    over = i;
                    break;
                }
            }
            Error(at(over), "more than " + WithThousands(limits.maxLineEnds) + " line ends in the body (" +
                                WithThousands(index.lastLine) +
                                (index.lastLine > index.bodyLineEnds ? ", the last line without one "
                                                                       "counted as one"
                                                                     : "") +
                                "): the reader's line table holds no more; shorten the text");
        }
        // Raw input leaves links_ empty, so ResolveLinks had nothing to check; the links are
        // judged here as the index found them in the bytes.
        if (options_.raw) {
            for (const LinkRef& link : index.links) {
                if (link.valid) continue;
                std::string fault;
                // The count of digits is tested first, because a target means something only when
                // there were digits, and not too many of them.
                if (link.digits == 0) {
                    fault = "a link code with no line number after it";
                } else if (link.digits > kMaxLinkDigits) {
                    fault = "a link of more than " + std::to_string(kMaxLinkDigits) +
                            " digits, more than the reader reads";
                } else {
                    fault = "a link to line " + std::to_string(link.target) +
                            ", which is 0 or past the last body line (" +
                            std::to_string(index.lastLine) + ")";
                }
                Error(at(link.position), fault + "; " + LinkAdvice(index.lastLine));
            }
        }
        CheckBodyWidths(text, index, at);
        // Fewer picks than the menu holds means there cannot be one too many, so the links need no
        // counting.
        if (index.menuPicks.size() == static_cast<size_t>(kMenuPickSize)) {
            size_t inPickLines = 0;
            for (const LinkRef& link : index.links) {
                // Stopping here relies on index.links being in text order: no later link can lie
                // in the pick lines again.
                if (BodyLineAt(index, link.position) > kMenuPickLines) break;
                // Equality and not "greater than", so only the first link beyond the menu is told.
                if (++inPickLines == kMenuPickSize + 1) {
                    Warning(at(link.position),
                            "a tenth link code in body lines 1-99: it works as a link, but only "
                            "the first nine are menu picks (Alt-1..Alt-9)");
                }
            }
        }
    }

    template <typename At>
    void CheckTitleWidth(const std::vector<uint8_t>& text, const TextIndex& index, At at) {
        size_t width = 0;
        // Starts at 1 to leave out the header byte, which is not part of the title's width.
        for (size_t i = 1; i < index.headerEnd; ++i) {
            // A tab adds a flat 8, wherever it stands. After 79 characters it makes 87 and is
            // warned about; a title of exactly 80 columns passes.
            width += text[i] == kTab ? 8 : 1;
            if (width > kScreenColumns) {
                Warning(at(i), "the title is wider than 80 columns (tabs as 8): the reader cuts it");
                return;
            }
        }
    }

    template <typename At>
    void CheckBodyWidths(const std::vector<uint8_t>& text, const TextIndex& index, At at) {
        size_t width = 0;
        bool warned = false;
        for (size_t i = index.bodyStart; i < text.size(); ++i) {
            const uint8_t b = text[i];
            if (b == kLineEnd) {
                width = 0;
                warned = false;
                continue;
            }
            // The link code and its digits take no columns on the screen. The inner loop stops on
            // the last digit, and the outer one steps past it.
            if (b == kLinkCode) {
                while (i + 1 < text.size() && IsDigit(text[i + 1])) ++i;
                continue;
            }
            if (IsAttributeCode(b)) continue;
            width += b == kTab ? 8 : 1;
            // The flag limits this to one warning a line, at the first character that does not
            // fit; the next line end clears it.
            if (width > kScreenColumns && !warned) {
                Warning(at(i), "line is wider than 80 columns (tabs as 8): the reader cuts it");
                warned = true;
            }
        }
    }

    // The source, options and result are held by reference and must outlive the Packer.
    const std::string& src_;
    const PackOptions& options_;
    PackResult& result_;
    int line_ = 1;
    int column_ = 1;
    bool ended_ = false;
    bool lineEnded_ = false;  // a CR is among the items: the header line is over
    bool lineHasText_ = false;  // the line being read holds more than blanks and tabs
    // Built from result_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    AttributeLint lint_{result_.diagnostics};
    // Only ever appended to, since anchors_ holds indexes into it.
    std::vector<Item> items_;
    std::vector<PendingLink> links_;
    std::vector<PendingAnchor> anchors_;
    std::map<std::string, const PendingAnchor*> anchorByName_;
    // Empty means the source gave no such colour, which is how ColourMarkup sees a second one and
    // how Resolve knows to use the default.
    std::optional<uint8_t> status_, normal_, highlight_;
};

}  // namespace

// Faults in the source come back as diagnostics in the result; with any error among them the text
// is empty, so callers should ask HasErrors before using it.
PackResult PackSource(const std::string& source, const PackOptions& options) {
    PackResult result;
    Packer(source, options, result).Run();
    return result;
}

}  // namespace docpack
