/*
 * Checks dialog windows, screen metrics, the caption animation and the exclamation box against
 * what Qt itself reports. Each test drives the Windows-style interface, then looks at the Qt
 * widgets behind it. Calls that block until a window closes are answered by a zero-delay timer set
 * beforehand, which fires inside their event loop.
 */
#include "platform/gui/AnimatedRects.h"
#include "platform/gui/DialogWindow.h"
#include "platform/gui/ScreenMetrics.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "platform/gui/ExclamationBox.h"
#include "res/Resource.h"
#include "res/Texts.h"
#include "tests/gui/GuiTestApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}

TEST(Window, MovedOffScreenThenCentredInThePrimaryScreensWorkArea) {
    EnsureGuiApp();
    auto window = DialogWindow::Create(IDD_CHECKER, true, {});
    const RECT r = window->GetWindowRect();
    // The new corner is minus the window's own width and height, so a window 400 wide goes to x =
    // -400 and its right edge lands on 0. SWP_NOSIZE makes the two zero sizes ignored.
    window->SetWindowPos(r.left - r.right, r.top - r.bottom, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Visible, as the program sees it, yet not mapped anywhere.
    EXPECT_TRUE(window->IsWindowVisible());
    // The handle may still be null here, as a widget has no QWindow until its native window is
    // made.
    const QWindow* handle = static_cast<DialogWindowQt&>(*window).windowHandle();
    EXPECT_FALSE(handle && handle->isVisible());
    const RECT off = window->GetWindowRect();
    EXPECT_EQ(off.right, 0);
    EXPECT_EQ(off.bottom, 0);
    EXPECT_EQ(Width(off), Width(r));

    window->CenterWindow();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const RECT centred = window->GetWindowRect();
    EXPECT_TRUE(static_cast<DialogWindowQt&>(*window).windowHandle()->isVisible());
    // Compares doubled centres to stay in whole numbers. An odd remainder cannot be halved: 475 in
    // a width of 1000 leaves 525, so left 262 and right 737 sum to 999, one off.
    EXPECT_LE(std::abs(centred.left + centred.right - (2 * area.left() + area.width())), 1);
    EXPECT_LE(std::abs(centred.top + centred.bottom - (2 * area.top() + area.height())), 1);

    window->ShowWindow(SW_HIDE);
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), QGuiApplication::primaryScreen()->size().width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), QGuiApplication::primaryScreen()->size().height());
}

TEST(Window, ModalLoopShowsTheWindowUntilItIsEnded) {
    EnsureGuiApp();
    std::unique_ptr<DialogWindow> window;
    // The callback holds `window` by reference, because the pointer is assigned only after Create
    // returns.
    window =
        DialogWindow::Create(IDD_CHECKER, true, {[&](int id) { window->EndModalLoop(id); }, {}});
    bool shownWhileRunning = false;
    QTimer::singleShot(0, [&] {
        shownWhileRunning = window->IsWindowVisible();
        static_cast<DialogWindowQt&>(*window).reject(); // Esc
    });
    EXPECT_EQ(window->RunModalLoop(), IDCANCEL);
    EXPECT_TRUE(shownWhileRunning);
}

TEST(Window, CaptionAnimationRunsToItsEndAndLeavesNothingOnScreen) {
    EnsureGuiApp();
    const RECT window{100, 100, 574, 380};
    // An empty rectangle, so the animation shrinks to a point and then grows back from it.
    const RECT corner{800, 600, 800, 600};
    EXPECT_TRUE(DrawAnimatedRects(IDANI_CAPTION, &window, &corner));
    EXPECT_TRUE(DrawAnimatedRects(IDANI_CAPTION, &corner, &window));
    EXPECT_FALSE(DrawAnimatedRects(1, &window, &corner));
    for (const QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible());
}

TEST(Window, ExclamationBoxBearsTheCaptionAndTheTextUntilClosed) {
    EnsureGuiApp();
    QString title, text;
    // Starts as a value the box must not have, so the last check fails if the timer never found a
    // box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    // The message comes first and the title second.
    EXPECT_EQ(ShowExclamationBox(IDS_APP_CAPTION, "pironea"), IDOK);
    EXPECT_EQ(title, QStringLiteral("pironea"));
    EXPECT_EQ(text, QStringLiteral("ピロネア ver1.6.0.0"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

} // namespace
