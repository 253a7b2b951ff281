// docpack html: a document packed into the web reader, one page that works
// offline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/block.h"

namespace docpack {

// The page for a DocumentBlock: the base page with the block patched into its
// program, as patch does for a reader, and the document's title as the page's
// title. False with a reason when the base page cannot take it.
bool MakeWebPage(const std::string& basePage, const std::vector<uint8_t>& block, std::string& page,
                 std::string& error);

// The program a web page carries, unpacked: NotAPage when the page holds no
// program element, Damaged (with a reason) when it cannot be unpacked.
enum class PageProgram { Found, NotAPage, Damaged };
PageProgram ReadPageProgram(const std::string& page, std::vector<uint8_t>& program, std::string& error);

// The base page of the block form this docpack was built with; empty when it
// was built without the web reader.
std::string WebBasePage(BlockForm form = BlockForm::Classic);

// The page title for a block's text: its header's title as UTF-8, HTML-escaped.
std::string PageTitle(const std::vector<uint8_t>& text);

}  // namespace docpack
