#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

// Sees the MANAGER message that an XEmbed tray broadcasts on the root window each time it
// takes over the screen's tray selection: a tray host has started or restarted.
class XEmbedTrayFilter : public QAbstractNativeEventFilter {
public:
    // Does nothing outside an X11 session.
    explicit XEmbedTrayFilter(std::function<void()> onTrayStarted);
    ~XEmbedTrayFilter() override;
    XEmbedTrayFilter(const XEmbedTrayFilter&) = delete;
    XEmbedTrayFilter& operator=(const XEmbedTrayFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> m_onTrayStarted;
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_selectionAtom = 0;
};
