#pragma once

#include "platform/gui/linux/tray/TrayHosts.h"
#include "platform/gui/linux/tray/StatusNotifierHosts.h"
#include "platform/gui/linux/x11/XEmbedTrayFilter.h"

#include <QObject>

#include <functional>

// Keeps the tray hosts' presence (TrayHost.h) and tells when the icon has to be added again:
// the desktop's counterpart of the taskbar's "TaskbarCreated" broadcast, for a first host after
// none or a new server of the icon's kind (an XEmbed tray taking over the selection, a new
// owner of the StatusNotifierItem watcher), never for an extra host; and when the desktop is
// left without a host for the icon.
class TrayHostWatcher : public QObject {
    Q_OBJECT

public:
    // Both run from the event loop, never inside the event that told of the host.
    TrayHostWatcher(const QDBusConnection& bus, std::function<void()> onHostAppeared,
                    std::function<void()> onLastHostGone);

private:
    void Changed(std::optional<TrayProtocol> newServer);
    void Update();

    std::function<void()> m_onHostAppeared;
    std::function<void()> m_onLastHostGone;
    XEmbedTrayFilter m_xembed;
    StatusNotifierHosts m_statusNotifier;
    bool m_bUpdateQueued = false;
    bool m_bExisted = false;
    bool m_bConfirmed = false;
    // A new server seen since the last update.
    std::optional<TrayProtocol> m_newServer;
};
