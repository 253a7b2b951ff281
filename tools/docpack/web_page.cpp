// Filling the web reader's base page: its program carries the block as a
// built reader does, packed as text inside the page, and its title is the
// document's.
#include "web_page.h"

#include <cstddef>

#include "text_index.h"
#include "host/page_data.h"
#include "host/cp437.h"

namespace docpack {

extern const unsigned char kWebBasePage[];
extern const size_t kWebBasePageSize;
extern const unsigned char kWebLargeBasePage[];
extern const size_t kWebLargeBasePageSize;

namespace {

const char kProgramStart[] = "<script id=\"docreader-wasm\" type=\"application/octet-stream\">";
const char kElementEnd[] = "</script>";
const char kTitleStart[] = "<title>";
const char kTitleEnd[] = "</title>";
const char kUntitled[] = "docreader";

// The text between the one start tag and the end tag after it.
bool FindElement(const std::string& page, const std::string& start, const std::string& end, size_t& from,
                 size_t& to) {
    const size_t at = page.find(start);
    // A second start tag anywhere after the first makes the element ambiguous, so the page is
    // refused rather than the first one taken.
    if (at == std::string::npos || page.find(start, at + 1) != std::string::npos) return false;
    from = at + start.size();
    to = page.find(end, from);
    return to != std::string::npos;
}

// Covers text between tags only; quotes pass through, so the result does not suit an attribute
// value.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string PageTitle(const std::vector<uint8_t>& text) {
    const TextIndex index = IndexText(text);
    std::string title;
    if (index.hasHeader) {
        // Skips the first byte and stops at the first line end or the end of the text. A tab turns
        // into a blank so that the trimming below removes it at either end.
        for (size_t i = 1; i < text.size() && text[i] != kLineEnd; ++i)
            title += text[i] == kTab ? std::string(" ") : cp437::Utf8(text[i]);
    }
    const size_t first = title.find_first_not_of(' ');
    // Taken both when there is no header and when the title is nothing but blanks.
    if (first == std::string::npos) return kUntitled;
    title = title.substr(first, title.find_last_not_of(' ') - first + 1);
    return EscapeHtml(title);
}

bool MakeWebPage(const std::string& basePage, const std::vector<uint8_t>& block, std::string& page,
                 std::string& error) {
    size_t programFrom = 0, programTo = 0, titleFrom = 0, titleTo = 0;
    if (basePage.empty()) {
        error = "this docpack was built without the web reader";
        return false;
    }
    // The title has to end before the program starts, because the page is put together from slices
    // in that order; otherwise programFrom - titleTo would wrap round.
    if (!FindElement(basePage, kProgramStart, kElementEnd, programFrom, programTo) ||
        !FindElement(basePage, kTitleStart, kTitleEnd, titleFrom, titleTo) || titleTo > programFrom) {
        error = "the web reader's base page has no program or no title";
        return false;
    }
    std::vector<uint8_t> program;
    size_t offset = 0;
    BlockForm form = BlockForm::Classic;
    if (!pagedata::Unpack(basePage.substr(programFrom, programTo - programFrom), program, error) ||
        !LocateBlock(program, offset, form, error)) {
        error = "the web reader's program: " + error;
        return false;
    }
    // The sizes must match exactly, since the copy below overwrites the block in place and must
    // neither run past it nor leave old bytes behind.
    if (LayoutOf(form).blockSize != block.size()) {
        error = "the web reader's program holds a " + FormName(form) + " block, not one of " +
                std::to_string(block.size()) + " bytes";
        return false;
    }
    std::copy(block.begin(), block.end(), program.begin() + static_cast<long>(offset));
    // Counted after the copy, so that bytes brought in by the new block are searched too; exactly
    // one marker may remain.
    if (FindMarkers(program).size() != 1) {
        error = "the patched web reader would hold a second marker next to its block";
        return false;
    }
    std::vector<uint8_t> text;
    Colours colours;
    if (!ReadBlock(block.data(), text, colours, error)) return false;
    // The only assignment to page: every failure above leaves the caller's string as it was. The
    // slices copy all of the base page except the title's text and the packed program.
    page = basePage.substr(0, titleFrom) + PageTitle(text) + basePage.substr(titleTo, programFrom - titleTo) +
           pagedata::Pack(program.data(), program.size()) + basePage.substr(programTo);
    return true;
}

PageProgram ReadPageProgram(const std::string& page, std::vector<uint8_t>& program, std::string& error) {
    size_t from = 0, to = 0;
    // A page with two program start tags also ends up here, as does one whose end tag is absent.
    if (!FindElement(page, kProgramStart, kElementEnd, from, to)) return PageProgram::NotAPage;
    if (!pagedata::Unpack(page.substr(from, to - from), program, error)) return PageProgram::Damaged;
    return PageProgram::Found;
}

// The size is passed explicitly, so a zero byte does not cut the page short, and a size of 0 gives
// the empty string that MakeWebPage refuses.
std::string WebBasePage(BlockForm form) {
    return form == BlockForm::Large
               ? std::string(reinterpret_cast<const char*>(kWebLargeBasePage), kWebLargeBasePageSize)
               : std::string(reinterpret_cast<const char*>(kWebBasePage), kWebBasePageSize);
}

}  // namespace docpack
