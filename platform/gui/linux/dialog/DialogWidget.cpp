/*
 * Looks up controls by id and passes Esc and close requests to the callbacks it was given.
 */
#include "platform/gui/linux/dialog/DialogWidget.h"

#include "platform/gui/WinUser.h"

#include <QCloseEvent>

DialogWidget::DialogWidget(Qt::WindowFlags flags, DialogEvents events)
    : QDialog(nullptr, flags), m_events(std::move(events)) {}

void DialogWidget::AddControl(int id, QWidget& control) {
    // A repeated id replaces the earlier entry, so the control added last is found.
    if (id != -1)
        m_controls[id] = &control;
}

QWidget* DialogWidget::Control(int id) const {
    auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

void DialogWidget::ReportCommand(int id) {
    if (m_events.command)
        m_events.command(id);
}

// Esc.
void DialogWidget::reject() {
    ReportCommand(IDCANCEL);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // An ignored close event leaves the window open, whether or not a callback is set.
    event->ignore();
    if (m_events.close)
        m_events.close();
}
