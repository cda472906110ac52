#include "platform/gui/CMenu.h"

#include "platform/gui/linux/QtText.h"

#include <QAction>
#include <QMenu>

// Qt's menus take either mouse button, as TPM_RIGHTBUTTON asks; no other flag is offered
// besides TPM_RETURNCMD, and no menu of the program nests a popup inside a popup.
UINT CMenu::ShowPopup(int x, int y) const {
    QMenu menu;
    for (const MenuItem& item : m_items) {
        QAction* action = menu.addAction(QtText::FromCp932(item.text));
        action->setData(item.id);
    }
    const QAction* chosen = menu.exec(QPoint(x, y));
    return chosen ? chosen->data().toUInt() : 0;
}
