#pragma once

#include <QPlainTextEdit>

// A multi-line edit control of a dialog. Tab always moves the focus; Enter stays in the
// control when the template says it wants it, and otherwise goes to the default button.
class MultiLineEdit : public QPlainTextEdit {
public:
    MultiLineEdit(bool wantReturn, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_wantReturn;
};
