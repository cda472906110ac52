#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

// Sees the MANAGER message that an XEmbed tray broadcasts on the root window each time it
// takes over the screen's tray selection (a tray host has started or restarted), and the end of
// the window that holds the selection (the tray host has gone).
class XEmbedTrayFilter : public QAbstractNativeEventFilter {
public:
    // Does nothing outside an X11 session.
    XEmbedTrayFilter(std::function<void()> onTrayStarted, std::function<void()> onTrayEnded);
    ~XEmbedTrayFilter() override;
    XEmbedTrayFilter(const XEmbedTrayFilter&) = delete;
    XEmbedTrayFilter& operator=(const XEmbedTrayFilter&) = delete;

    // Whether an XEmbed tray holds the selection, as far as this filter has seen.
    bool HasTray() const { return m_trayWindow != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool WatchTray(std::uint32_t window);

    std::function<void()> m_onTrayStarted;
    std::function<void()> m_onTrayEnded;
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_selectionAtom = 0;
    // The selection's owner while it is known to live, or 0.
    std::uint32_t m_trayWindow = 0;
};
