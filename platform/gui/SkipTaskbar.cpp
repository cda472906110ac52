#include "platform/gui/SkipTaskbar.h"

#include "platform/gui/X11Connection.h"

#include <QEvent>
#include <QWidget>

#include <array>

namespace {

// The window manager drops _NET_WM_STATE whenever a window is withdrawn, so the states are
// set again before every map; Qt merges its own states into what it finds there.
class SkipTaskbarFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            SetState(*static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void SetState(QWidget& window) {
        xcb_connection_t* connection = X11Connection::Get();
        if (!connection)
            return;
        using X11Connection::Atom;
        const std::array<xcb_atom_t, 2> states{Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                               Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(window.winId()),
                            Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.data());
    }
};

} // namespace

void MarkSkipTaskbar(QWidget& window) {
    window.installEventFilter(new SkipTaskbarFilter(&window));
}
