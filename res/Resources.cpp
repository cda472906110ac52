#include "res/ResourceTables.h"

#include "res/Texts.h"

#include <array>

namespace {

constexpr std::array kDialogs{&kHostDialog, &kCheckerDialog};
constexpr std::array kMenus{&kTrayMenu};
constexpr std::array kIcons{&kMainIcon};
// The Japanese Windows UI font; IPA P Gothic (Debian's fonts-ipafont-gothic) is its
// metric-compatible counterpart.
constexpr std::array kFontSubstitutes{FontSubstitute{IDS_FONT_MS_PGOTHIC, "IPAPGothic"}};

} // namespace

const ResourceModule kResources{kDialogs, kMenus, kIcons, kFontSubstitutes};
