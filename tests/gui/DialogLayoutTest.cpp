/*
 * Checks the way from a dialog template to Qt widgets: template font, dialog units, pixel
 * geometry, then the kinds, texts and focus of the controls. The unit conversion is tested alone
 * with given base sizes, so it needs no font. Tests that expect pixels from a real font first ask
 * whether IPA P Gothic is installed, because another font's metrics would give other numbers. The
 * dialog tests build the window with DialogWindow::Create and look up its widgets by control id.
 */
#include "platform/gui/DialogWindow.h"
#include "platform/gui/Resources.h"
#include "platform/gui/linux/dialog/DialogBuilder.h"
#include "platform/gui/linux/dialog/DialogUnits.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "res/Resource.h"
#include "tests/gui/GuiTestApp.h"
#include "tests/support/CannotRun.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Horizontal units are quarters of the base width and vertical ones eighths of the base height.
// With 7 x 13, a width of 85 gives 85 * 7 / 4 = 148.75, so 149; with 6 x 12, a width of 271 gives
// 406.5, so 407.
TEST(DialogUnits, ConvertPositionAndSizeSeparatelyRoundingHalfUp) {
    const DialogUnits units(7, 13);
    EXPECT_EQ(units.ToPixels(7, 132, 85, 14), QRect(12, 215, 149, 23)); // 214.5 -> 215
    EXPECT_EQ(units.ToPixels(7, 17, 257, 69), QRect(12, 28, 450, 112));
    EXPECT_EQ(DialogUnits(6, 12).ToPixels(2, 2, 271, 153), QRect(3, 3, 407, 230));
}

// Qt's font database can be asked only once the application object exists, so that is made first.
bool IpaPGothicInstalled() {
    EnsureGuiApp();
    return QFontDatabase::families().contains(QStringLiteral("IPAPGothic"));
}

TEST(TemplateFont, MsPGothicBecomesIpaPGothicWithItsMetrics) {
    if (!IpaPGothicInstalled())
        CANNOT_RUN_HERE("fonts-ipafont-gothic is not installed");
    const QFont font = TemplateFont(FindDialogTemplate(IDD_CHECKER)->font);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(font.pixelSize(), 12); // 9 points at 96 dots per inch
    // A rectangle of 4 x 8 units gives back the font's base size itself, here 7 x 13 pixels.
    EXPECT_EQ(DialogUnits::ForFont(font).ToPixels(0, 0, 4, 8), QRect(0, 0, 7, 13));
}

// The main window's template in IPA P Gothic: 7 x 13 pixels for 4 x 8 dialog units.
TEST(CheckerDialog, IsLaidOutInTheTemplateFontsDialogUnits) {
    if (!IpaPGothicInstalled())
        CANNOT_RUN_HERE("fonts-ipafont-gothic is not installed");
    auto window = DialogWindow::Create(IDD_CHECKER, true, {});
    ASSERT_TRUE(window);
    auto& dialog = static_cast<DialogWindowQt&>(*window);
    // At 7 x 13 this is what 271 x 153 units come to: 474.25 and 248.625, rounded to 474 and 249.
    EXPECT_EQ(dialog.size(), QSize(474, 249));
    const struct {
        int id;
        QRect pixels;
    } cases[] = {
        {IDOK, QRect(12, 215, 149, 23)},
        {IDCANCEL, QRect(313, 215, 149, 23)},
        {IDC_EDIT_HISTORY, QRect(12, 28, 450, 112)},
        {IDC_EDIT_SOURCE, QRect(12, 166, 450, 23)},
        {IDC_CHECK_HIDESTART, QRect(12, 195, 149, 16)},
        {IDC_BUTTON_COPY, QRect(163, 190, 299, 23)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialog.Control(c.id)->geometry(), c.pixels) << "control " << c.id;
}

// No geometry is compared here, so the test runs with whatever font is there.
TEST(CheckerDialog, ControlsHaveTheTemplatesKindsAndTexts) {
    EnsureGuiApp();
    auto window = DialogWindow::Create(IDD_CHECKER, true, {});
    auto& dialog = static_cast<DialogWindowQt&>(*window);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ピロネア ver1.6.0.0"));

    // qobject_cast gives null for a widget of another class, so the casts check each control's
    // kind as well.
    auto* check = qobject_cast<QPushButton*>(dialog.Control(IDOK));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isDefault());
    EXPECT_EQ(qobject_cast<QPushButton*>(dialog.Control(IDCANCEL))->text(),
              QStringLiteral("終了(&E)"));

    auto* history = qobject_cast<QPlainTextEdit*>(dialog.Control(IDC_EDIT_HISTORY));
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->isReadOnly());
    EXPECT_EQ(history->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(history->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    auto* source = qobject_cast<QLineEdit*>(dialog.Control(IDC_EDIT_SOURCE));
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isReadOnly());
    EXPECT_EQ(qobject_cast<QCheckBox*>(dialog.Control(IDC_CHECK_HIDESTART))->text(),
              QStringLiteral("起動時にウィンドウを隠す"));

    // The comparison covers number and order too: a further label, or the two swapped, would fail
    // it.
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, QStringList({QStringLiteral("IPアドレス"),
                                   QStringLiteral("グローバルIPアドレス取得先")}));
    // focusWidget tells which child would have the focus, so the window need not be shown or
    // active.
    EXPECT_EQ(dialog.focusWidget(), check); // the first tab stop
}

} // namespace
