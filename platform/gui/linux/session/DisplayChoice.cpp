/*
 * Finds out what displays the session offers and turns that into the order in which Qt platforms
 * are tried. The probe opens a short-lived Wayland connection of its own, and the registry
 * listener records what it sees in the probe's result. The ordering depends on that result alone.
 */
#include "platform/gui/linux/session/DisplayChoice.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace {

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        static_cast<DisplaysOffered*>(data)->bServerSideDecorations = true;
}

void IgnoreGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {NoteGlobal, IgnoreGlobalRemoved};

} // namespace

std::string QtPlatformsFor(const DisplaysOffered& offered) {
    // Without an answer, a false bServerSideDecorations says nothing about title bars, so Wayland
    // stays first.
    if (offered.bWaylandAnswered && !offered.bServerSideDecorations && offered.bX11Named)
        return "xcb;wayland";
    return "wayland;xcb";
}

DisplaysOffered ProbeDisplays(const std::string& socket) {
    DisplaysOffered offered;
    const char* x11 = std::getenv("DISPLAY");
    offered.bX11Named = x11 && *x11;
    // A socket handed down is Qt's to take: connecting here would use it up.
    if (std::getenv("WAYLAND_SOCKET"))
        return offered;
    wl_display* display = wl_display_connect(socket.c_str());
    if (!display)
        return offered;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &offered);
    // NoteGlobal runs inside this call, so `offered` is filled in by the time it returns.
    offered.bWaylandAnswered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}
