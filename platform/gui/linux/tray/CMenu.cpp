#include "platform/gui/CMenu.h"

#include "platform/gui/linux/session/QtText.h"
#include "platform/thread/Messages.h"

#include <QAction>
#include <QMenu>

// Qt's menus take either mouse button, as TPM_RIGHTBUTTON asks; no other flag is offered
// besides TPM_RETURNCMD, and no menu of the program nests a popup inside a popup.
UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, HWND hWndOwner) {
    QMenu menu;
    for (const MenuItem& item : m_items) {
        QAction* action = menu.addAction(QtText::FromCp932(item.text));
        action->setData(item.id);
    }
    const QAction* chosen = menu.exec(QPoint(x, y));
    const UINT id = chosen ? chosen->data().toUInt() : 0;
    if (id && !(flags & TPM_RETURNCMD))
        PostMessage(hWndOwner, WM_COMMAND, id, 0);
    return id;
}
