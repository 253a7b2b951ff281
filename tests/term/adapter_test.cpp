// The adapter the terminal plays, as the environment and the terminal choose it.
#include <gtest/gtest.h>

#include "platform/term/adapter.h"

namespace {

using term::Adapter;

// A display name wins over everything, in upper or lower case. Next comes noColor, where an empty
// string counts as not set, and only then the number of colours: 8 still gives a VGA, while 2 or
// -1 gives an MDA.
TEST(ChooseAdapter, SettingsAndTheirPrecedence) {
    const struct {
        const char* display;
        const char* noColor;
        int colours;  // as the terminal database gives them
        bool ok;
        Adapter adapter;
    } cases[] = {
        {nullptr, nullptr, 256, true, Adapter::Vga}, {nullptr, "1", 256, true, Adapter::Mda},
        {nullptr, "", 256, true, Adapter::Vga},      {"cga", nullptr, 256, true, Adapter::Cga},
        {"EGA", "1", 256, true, Adapter::Ega},       {"mda", nullptr, 256, true, Adapter::Mda},
        {"hercules", nullptr, 256, false, Adapter::Vga},
        // A terminal without colours is a monochrome display unless the user says otherwise.
        {nullptr, nullptr, 8, true, Adapter::Vga},   {nullptr, nullptr, 2, true, Adapter::Mda},
        {nullptr, nullptr, -1, true, Adapter::Mda},  {"vga", nullptr, -1, true, Adapter::Vga},
        {"cga", "1", 2, true, Adapter::Cga},
    };
    for (const auto& c : cases) {
        Adapter adapter = Adapter::Vga;
        std::string error;
        // A null setting becomes "-" in the label, because a std::string can't be built from a
        // null pointer.
        std::string name = std::string(c.display ? c.display : "-") + " " + (c.noColor ? c.noColor : "-") + " " +
                           std::to_string(c.colours);
        EXPECT_EQ(term::ChooseAdapter(c.display, c.noColor, c.colours, adapter, error), c.ok) << name;
        // For a refused name only the message is checked, which must list the names that are
        // accepted; the adapter is not looked at.
        if (c.ok) {
            EXPECT_EQ(adapter, c.adapter) << name;
        } else {
            EXPECT_NE(error.find("mda, cga, ega or vga"), std::string::npos);
        }
    }
}

}  // namespace
