#include "platform/app/AfxMessageBox.h"

#include "platform/app/AppName.h"
#include "platform/core/Cp932.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

MessageBoxShow g_show = nullptr;
MessageBoxRaise g_raise = nullptr;

// The texts of the boxes showing now.
std::vector<std::string>& Showing() {
    static auto* showing = new std::vector<std::string>;
    return *showing;
}

// Ends the box's entry in Showing however the box ends.
class ShowingEntry {
public:
    explicit ShowingEntry(std::string text) { Showing().push_back(std::move(text)); }
    ~ShowingEntry() { Showing().pop_back(); }
    ShowingEntry(const ShowingEntry&) = delete;
    ShowingEntry& operator=(const ShowingEntry&) = delete;
};

} // namespace

// Every box of the program names no icon and so gets the exclamation mark. A box runs a modal
// loop of its own, where the same request may come again (a flood of menu events): the box
// already showing is raised, never one opened inside another.
int AfxMessageBox(const char* text, UINT /*type*/) {
    const std::string shown = text ? text : "";
    const CString name = AfxGetAppName();
    if (!g_show) {
        std::fprintf(stderr, "%s: %s\n", name.GetString(), Cp932::ToUtf8(shown).c_str());
        return 1;
    }
    try {
        if (std::ranges::find(Showing(), shown) != Showing().end()) {
            if (g_raise)
                g_raise(shown.c_str(), name.GetString());
            return 0;
        }
        const ShowingEntry entry(shown);
        return g_show(shown.c_str(), name.GetString());
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void AfxSetMessageBoxShow(MessageBoxShow show, MessageBoxRaise raise) {
    g_show = show;
    g_raise = raise;
}
