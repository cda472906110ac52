/*
 * Draws a tray balloon as a frameless tooltip window that is filled, placed and shown anew for
 * each message. Showing sets the texts first, since the placement needs the resulting size, and
 * then restarts or stops the one timer that hides the window. A click hides it too, before the
 * callback is considered.
 */
#include "platform/gui/linux/tray/BalloonTip.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

BalloonTip::BalloonTip(std::function<void()> onClicked)
    : QFrame(nullptr, Qt::ToolTip), m_onClicked(std::move(onClicked)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setPalette(QToolTip::palette());
    setAutoFillBackground(true);
    QFont bold = m_title.font();
    bold.setBold(true);
    m_title.setFont(bold);
    for (QLabel* label : {&m_title, &m_text}) {
        label->setTextFormat(Qt::PlainText);
        label->setForegroundRole(QPalette::ToolTipText);
    }
    // The layout makes the labels children of this widget, yet they remain members: they are
    // destroyed before the base class deletes its children.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_title);
    layout->addWidget(&m_text);
    m_timeout.setSingleShot(true);
    QObject::connect(&m_timeout, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonTip::Show(const QString& title, const QString& text, const QRect& anchor,
                      int timeoutMs) {
    m_title.setText(title);
    m_title.setVisible(!title.isEmpty());
    m_text.setText(text);
    setAccessibleName(title);
    adjustSize();
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    setGeometry(Placed(size(), anchor, screen->availableGeometry()));
    show();
    raise();
    // Restarting or stopping the timer keeps an earlier balloon's timeout from cutting this one
    // short.
    if (timeoutMs > 0)
        m_timeout.start(timeoutMs);
    else
        m_timeout.stop();
}

QRect BalloonTip::Placed(QSize size, const QRect& anchor, const QRect& screen) {
    // QRect's right and bottom are inclusive, hence the ones: on a 1920x1080 area at the origin, a
    // 200x100 balloon starts at (1720, 980) and ends at (1919, 1079).
    QPoint corner = screen.bottomRight() - QPoint(size.width() - 1, size.height() - 1);
    if (anchor.isValid()) {
        const bool below = anchor.center().y() < screen.center().y();
        corner = {anchor.right() - size.width() + 1,
                  below ? anchor.bottom() + 1 : anchor.top() - size.height()};
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; an oversized balloon is aligned to the left and top edges.
    corner.setX(std::clamp(corner.x(), screen.left(),
                           std::max(screen.left(), screen.right() - size.width() + 1)));
    corner.setY(std::clamp(corner.y(), screen.top(),
                           std::max(screen.top(), screen.bottom() - size.height() + 1)));
    return {corner, size};
}

void BalloonTip::mousePressEvent(QMouseEvent* event) {
    hide();
    m_timeout.stop();
    if (event->button() == Qt::LeftButton)
        m_onClicked();
}
