#include "platform/gui/Resources.h"
#include "platform/gui/linux/tray/TrayHosts.h"
#include "tests/support/seams/TrayHostOverride.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/linux/QtText.h"
#include "platform/gui/linux/tray/NativeNotifyIcon.h"
#include "res/Resource.h"
#include "res/Texts.h"
#include "tests/gui/GuiTestApp.h"
#include "tests/gui/ShownBalloon.h"
#include "tests/gui/SpinUntil.h"
#include "platform/gui/linux/tray/BalloonTip.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A global text of hundreds of bytes: after one ASCII byte come two-byte characters, so that
// in both texts a character straddles the field's last byte.
const std::string kLongGlobal = "A" + [] {
    std::string kanji;
    for (int i = 0; i < 150; ++i)
        kanji += "\x8E\xE6"; // "取"
    return kanji;
}();

std::string Balloon() {
    return "GlobalIP:" + kLongGlobal + "\r\nLocalIP:192.168.1.20";
}

std::string ToolTip() {
    return std::string(IDS_APP_CAPTION) + " \r\n" + Balloon();
}

TEST(TrayIcon, TextsAreCutBeforeACharacterThatWouldNotFit) {
    // The caption is 19 bytes; with " \r\n" and "GlobalIP:" the global text starts at byte 31
    // of the tooltip and at byte 9 of the balloon, so bytes 126 and 254 begin a character.
    const std::string tip = ToolTip();
    ASSERT_EQ(tip.find(kLongGlobal), 31u);
    EXPECT_EQ(NativeNotifyIconQt::Shown(tip, NativeNotifyIconQt::kToolTipBytes),
              QtText::FromCp932Lines(tip.substr(0, 126)));
    EXPECT_EQ(NativeNotifyIconQt::Shown(Balloon(), NativeNotifyIconQt::kBalloonTextBytes),
              QtText::FromCp932(Balloon().substr(0, 254)));
    EXPECT_TRUE(NativeNotifyIconQt::Shown(Balloon(), 255).endsWith(QStringLiteral("取")));

    const std::string ascii(300, 'x');
    EXPECT_EQ(NativeNotifyIconQt::Shown(ascii, 127).size(), 127);
    EXPECT_EQ(NativeNotifyIconQt::Shown("GlobalIP:1.2.3.4\r\nLocalIP:", 255),
              QStringLiteral("GlobalIP:1.2.3.4\nLocalIP:"));
}

// Icons on a desktop with an XEmbed tray, unless a test says otherwise.
class TrayIconTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        OverrideTrayHostExists(true);
    }
    void TearDown() override { OverrideTrayHostExists(std::nullopt); }
};

TEST_F(TrayIconTest, ShowsTheCutToolTip) {
    NativeNotifyIconQt icon(FindIconResource(IDR_MAINFRAME), [](UINT) {});
    icon.SetToolTip(ToolTip());
    EXPECT_EQ(icon.Native()->toolTip(), NativeNotifyIconQt::Shown(ToolTip(), 127));
    EXPECT_FALSE(icon.Native()->icon().isNull());
}

// Each change hands the same icon again; Qt is given it once, so that its drawings are not made
// and cached anew each time.
TEST_F(TrayIconTest, TheSameIconAgainLeavesTheShownOneAsItIs) {
    NativeNotifyIconQt icon(FindIconResource(IDR_MAINFRAME), [](UINT) {});
    const qint64 shown = icon.Native()->icon().cacheKey();
    icon.SetIcon(FindIconResource(IDR_MAINFRAME));
    EXPECT_EQ(icon.Native()->icon().cacheKey(), shown);
}

TEST_F(TrayIconTest, ReportsPressesAndBalloonClicksWithTheWindowsCodes) {
    std::vector<UINT> codes;
    NativeNotifyIconQt icon(FindIconResource(IDR_MAINFRAME),
                            [&](UINT code) { codes.push_back(code); });
    QSystemTrayIcon& native = *icon.Native();
    native.activated(QSystemTrayIcon::Trigger);
    native.activated(QSystemTrayIcon::Context);
    native.activated(QSystemTrayIcon::DoubleClick);
    icon.ShowBalloon("IP Address", "text", 0);
    ClickShownBalloon();
    EXPECT_EQ(codes, (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK,
                                        NIN_BALLOONUSERCLICK}));
    EXPECT_EQ(ShownBalloon(), nullptr);
}

// A press on the icon puts the balloon away and is only a press; so is the right button on
// the balloon. A balloon with a time-out goes by itself.
TEST_F(TrayIconTest, ABalloonGoesWithoutAClickWhenPressedAsideOrTimedOut) {
    std::vector<UINT> codes;
    NativeNotifyIconQt icon(FindIconResource(IDR_MAINFRAME),
                            [&](UINT code) { codes.push_back(code); });
    icon.ShowBalloon("IP Address", "text", 0);
    ASSERT_NE(ShownBalloon(), nullptr);
    icon.Native()->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(ShownBalloon(), nullptr);
    icon.ShowBalloon("IP Address", "text", 0);
    ClickShownBalloon(Qt::RightButton);
    EXPECT_EQ(ShownBalloon(), nullptr);
    EXPECT_EQ(codes, std::vector<UINT>{WM_RBUTTONDOWN});

    icon.ShowBalloon("IP Address", "text", 50);
    ASSERT_NE(ShownBalloon(), nullptr);
    EXPECT_TRUE(SpinUntil([] { return ShownBalloon() == nullptr; }));
}

// Every balloon is shown in the one window the icon keeps, its texts as given, never as markup.
TEST_F(TrayIconTest, EachBalloonShowsItsPlainTextsInTheOneWindow) {
    NativeNotifyIconQt icon(FindIconResource(IDR_MAINFRAME), [](UINT) {});
    const auto tooltipWindows = [] {
        return std::ranges::count_if(QApplication::topLevelWidgets(), [](const QWidget* widget) {
            return widget->windowType() == Qt::ToolTip;
        });
    };
    const auto before = tooltipWindows();
    for (const char* text : {"GlobalIP:1.2.3.4\r\nLocalIP:<b>5.6.7.8</b>", "GlobalIP:9.9.9.9"}) {
        SCOPED_TRACE(text);
        icon.ShowBalloon("IP Address", text, 0);
        EXPECT_EQ(ShownBalloonText(),
                  QStringLiteral("IP Address\n") + QtText::FromCp932Lines(text));
    }
    EXPECT_EQ(tooltipWindows(), before + 1);
}

// Beside the icon, on the side where the screen has room, and always whole on the screen.
TEST(BalloonTip, IsPlacedBesideTheIconAndWholeOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 60);
    struct Case {
        const char* name;
        QRect anchor;
        QPoint corner;
    };
    const Case cases[] = {
        {"icon at the lower right: above it, right edges aligned", {900, 770, 24, 24}, {724, 710}},
        {"icon at the top: below it", {900, 0, 24, 24}, {724, 24}},
        {"icon at the left edge: kept on the screen", {0, 770, 24, 24}, {0, 710}},
        {"icon off the screen: kept on the screen", {1100, 900, 24, 24}, {800, 740}},
        {"no icon: the lower right corner", {}, {800, 740}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BalloonTip::Placed(size, c.anchor, screen), QRect(c.corner, size));
    }
}

// Qt settles for good on a kind of tray as it makes its first icon: an icon waits until a host
// is known, and until the session bus has told whether its host is there.
TEST_F(TrayIconTest, IsMadeOnlyOnceAHostIsKnown) {
    struct Case {
        const char* name;
        TrayHosts hosts;
        // The kind of tray a made icon settled on; none when it waits.
        std::optional<TrayProtocol> made;
    };
    constexpr auto kXEmbed = TrayProtocol::XEmbed;
    constexpr auto kBus = TrayProtocol::StatusNotifier;
    const Case cases[] = {
        {"bus not yet answered, no XEmbed tray", {false, std::nullopt, std::nullopt}, {}},
        {"bus not yet answered, an XEmbed tray", {true, std::nullopt, std::nullopt}, {}},
        {"no host of either kind", {false, false, std::nullopt}, {}},
        {"an XEmbed tray", {true, false, std::nullopt}, kXEmbed},
        {"a bus host", {false, true, std::nullopt}, kBus},
        {"hosts of both kinds", {true, true, std::nullopt}, kBus},
        {"only an XEmbed tray for a bus icon", {true, false, kBus}, {}},
        {"only a bus host for an XEmbed icon", {false, true, kXEmbed}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverrideTrayHosts(c.hosts);
        NativeNotifyIconQt icon(FindIconResource(IDR_MAINFRAME), [](UINT) {});
        EXPECT_EQ(icon.Native() != nullptr, c.made.has_value());
        icon.SetToolTip("tip");
        icon.ShowBalloon("IP Address", "text", 1000);
        if (c.made) {
            EXPECT_EQ(CurrentTrayHosts().protocol, c.made);
        }
    }
}

} // namespace
