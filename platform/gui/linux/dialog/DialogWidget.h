#pragma once

#include "platform/gui/DialogEvents.h"

#include <QDialog>

#include <map>

// The window of a dialog built from a template. It ends nothing by itself: it reports its
// commands and close requests to whoever runs it.
class DialogWidget : public QDialog {
public:
    DialogWidget(Qt::WindowFlags flags, DialogEvents events);

    // An id of -1 marks a control that is never addressed.
    void AddControl(int id, QWidget& control);
    QWidget* Control(int id) const;

    void ReportCommand(int id);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DialogEvents m_events;
    std::map<int, QWidget*> m_controls;
};
