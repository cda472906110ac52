#pragma once

#include "platform/gui/XEmbedTrayFilter.h"

#include <QObject>

#include <functional>

// Tells when a tray host appears after the program started, or comes back after a restart:
// the desktop's counterpart of the taskbar's "TaskbarCreated" broadcast; and when the desktop
// is left without one. Two kinds of host are watched: XEmbed trays (the selection manager
// broadcast and the end of the manager's window on X11) and StatusNotifier hosts (their
// registration and unregistration with the watcher on the session bus).
class TrayHostWatcher : public QObject {
    Q_OBJECT

public:
    // Both run from the event loop, never inside the event that told of the host;
    // `onLastHostGone` only when no tray host of either kind is left.
    TrayHostWatcher(std::function<void()> onHostAppeared, std::function<void()> onLastHostGone);

private Q_SLOTS:
    void HostAppeared();
    void HostGone();

private:
    void Queue(void (TrayHostWatcher::*slot)());

    std::function<void()> m_onHostAppeared;
    std::function<void()> m_onLastHostGone;
    XEmbedTrayFilter m_xembed;
};
