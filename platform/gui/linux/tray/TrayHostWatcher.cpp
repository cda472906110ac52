/*
 * Gathers news from both kinds of tray host into one queued update, which refreshes the shared
 * record, compares it with the state kept from last time and runs at most one callback.
 */
#include "platform/gui/linux/tray/TrayHostWatcher.h"

#include "platform/gui/linux/tray/TrayHosts.h"

TrayHostWatcher::TrayHostWatcher(const QDBusConnection& bus, std::function<void()> onHostAppeared,
                                 std::function<void()> onLastHostGone)
    : m_onHostAppeared(std::move(onHostAppeared)), m_onLastHostGone(std::move(onLastHostGone)),
      m_xembed([this] { Changed(TrayProtocol::XEmbed); }, [this] { Changed(std::nullopt); }),
      m_statusNotifier(bus, [this](bool bNewWatcher) {
          Changed(bNewWatcher ? std::optional(TrayProtocol::StatusNotifier) : std::nullopt);
      }) {
    // The starting state is only recorded: no callback runs for a host already there.
    SetTrayHostPresence(m_xembed.HasTray(), m_statusNotifier.Registered());
    m_bExisted = TrayHostExists();
    m_bConfirmed = TrayHostConfirmed();
}

// Judged from the event loop: by then the X server has let go of the selection a host held.
void TrayHostWatcher::Changed(std::optional<TrayProtocol> newServer) {
    // News without a server must not erase one seen since the last update.
    if (newServer)
        m_newServer = newServer;
    if (m_bUpdateQueued)
        return;
    m_bUpdateQueued = true;
    QMetaObject::invokeMethod(this, &TrayHostWatcher::Update, Qt::QueuedConnection);
}

void TrayHostWatcher::Update() {
    m_bUpdateQueued = false;
    SetTrayHostPresence(m_xembed.HasTray(), m_statusNotifier.Registered());
    const bool bExists = TrayHostExists();
    const bool bConfirmed = TrayHostConfirmed();
    const std::optional<TrayProtocol> protocol = CurrentTrayHosts().protocol;
    // With XEmbed settled, a new StatusNotifierItem watcher gives false here, so an icon that is
    // already confirmed is not added again.
    const bool bNewServerForIcon = m_newServer && (!protocol || *m_newServer == *protocol);
    const bool bAppeared = bConfirmed && (!m_bConfirmed || bNewServerForIcon);
    const bool bGone = m_bExisted && !bExists;
    m_bExisted = bExists;
    m_bConfirmed = bConfirmed;
    m_newServer.reset();
    if (bAppeared)
        m_onHostAppeared();
    else if (bGone)
        m_onLastHostGone();
}
