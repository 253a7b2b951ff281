// The choice of the adapter the terminal plays.
#include "platform/term/adapter.h"

namespace term {
namespace {

// A terminal with fewer colours cannot tell the colour displays' attributes apart.
constexpr int kFewestColours = 8;

}  // namespace

bool ChooseAdapter(const char* display, const char* noColor, int terminalColours, Adapter& adapter,
                   std::string& error) {
    if (display && *display) {
        if (hosted::ParseAdapter(display, adapter)) return true;
        error = std::string("DOCREADER_DISPLAY is \"") + display + "\"; use mda, cga, ega or vga";
        return false;
    }
    bool colourless = (noColor && *noColor) || terminalColours < kFewestColours;
    adapter = colourless ? Adapter::Mda : Adapter::Vga;
    return true;
}

}  // namespace term
