#pragma once

#include "platform/gui/XEmbedTrayFilter.h"

#include <QObject>

#include <functional>

// Tells when a tray host appears after the program started, or comes back after a restart:
// the desktop's counterpart of the taskbar's "TaskbarCreated" broadcast. Two kinds of host
// are watched: XEmbed trays (the selection manager broadcast on X11) and StatusNotifier
// hosts (their registration with the watcher on the session bus).
class TrayHostWatcher : public QObject {
    Q_OBJECT

public:
    // `onHostAppeared` runs from the event loop, never inside the event that told of the host.
    explicit TrayHostWatcher(std::function<void()> onHostAppeared);

private Q_SLOTS:
    void HostAppeared();

private:
    std::function<void()> m_onHostAppeared;
    XEmbedTrayFilter m_xembed;
};
