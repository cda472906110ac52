#include "platform/gui/linux/dialog/TemplateFont.h"

#include "platform/gui/linux/session/QtText.h"
#include "platform/gui/Resources.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

int LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

QFont TemplateFont(const DialogFont& font) {
    QFont qfont(QtText::FromCp932(SubstituteFontFace(font.face)));
    // Points are converted to the font's em height in pixels, as the template's font is made.
    qfont.setPixelSize((font.pointSize * LogicalDpi() + 36) / 72);
    return qfont;
}
