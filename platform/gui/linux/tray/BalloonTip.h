#pragma once

#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>

// The balloon of an icon in an XEmbed tray: one window for the icon's whole life, shown again
// with each text. Qt's own balloon is a new window with a palette of its own each time, whose
// drawings stay in Qt's caches: a few kilobytes a balloon, never given back, in a program that
// runs for months.
class BalloonTip final : public QFrame {
public:
    // `onClicked` runs when the user clicks the balloon with the left button.
    explicit BalloonTip(std::function<void()> onClicked);

    // Shows `title` and `text` as plain text beside `anchor` (the icon's place on the screen;
    // empty when the tray does not tell), for `timeoutMs`, or until clicked when 0.
    void Show(const QString& title, const QString& text, const QRect& anchor, int timeoutMs);

    // Where a balloon of `size` goes: against the icon's right edge, above it on the lower half
    // of the screen and below it on the upper half, and whole on the screen's free area. Without
    // an icon, in the free area's lower right corner.
    static QRect Placed(QSize size, const QRect& anchor, const QRect& screen);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel m_title;
    QLabel m_text;
    QTimer m_timeout;
    std::function<void()> m_onClicked;
};
