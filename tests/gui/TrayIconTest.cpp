#include "platform/gui/Resources.h"
#include "platform/gui/linux/tray/TrayHosts.h"
#include "tests/support/seams/TrayHostOverride.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/linux/QtText.h"
#include "platform/gui/linux/tray/NativeNotifyIcon.h"
#include "res/Resource.h"
#include "res/Texts.h"
#include "tests/gui/GuiTestApp.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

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

TEST_F(TrayIconTest, ReportsPressesAndBalloonClicksWithTheWindowsCodes) {
    std::vector<UINT> codes;
    NativeNotifyIconQt icon(FindIconResource(IDR_MAINFRAME),
                            [&](UINT code) { codes.push_back(code); });
    QSystemTrayIcon& native = *icon.Native();
    native.activated(QSystemTrayIcon::Trigger);
    native.activated(QSystemTrayIcon::Context);
    native.activated(QSystemTrayIcon::DoubleClick);
    native.messageClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(codes, (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK,
                                        NIN_BALLOONUSERCLICK}));
}

// Qt's tray for XEmbed hosts tells a press on the icon while a balloon shows as a balloon click
// followed by the press: only the press counts.
TEST_F(TrayIconTest, APressWhileABalloonShowsIsOnlyAPress) {
    std::vector<UINT> codes;
    NativeNotifyIconQt icon(FindIconResource(IDR_MAINFRAME),
                            [&](UINT code) { codes.push_back(code); });
    icon.Native()->messageClicked();
    icon.Native()->activated(QSystemTrayIcon::Context);
    QCoreApplication::processEvents();
    EXPECT_EQ(codes, std::vector<UINT>{WM_RBUTTONDOWN});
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
