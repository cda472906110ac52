#include "platform/gui/TemplateFont.h"

#include "platform/gui/QtText.h"
#include "res/Texts.h"

#include <QGuiApplication>
#include <QScreen>

#include <string_view>

namespace {

// The Japanese Windows UI font; IPA P Gothic (Debian's fonts-ipafont-gothic) is its
// metric-compatible counterpart.
QString InstalledFace(std::string_view face) {
    if (face == IDS_FONT_MS_PGOTHIC)
        return QStringLiteral("IPAPGothic");
    return QtText::FromCp932(face);
}

int LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

QFont TemplateFont(const DialogFont& font) {
    QFont qfont(InstalledFace(font.face));
    // Points are converted to the font's em height in pixels, as the template's font is made.
    qfont.setPixelSize((font.pointSize * LogicalDpi() + 36) / 72);
    return qfont;
}
