#include "platform/gui/win32/dialog/NativeIcons.h"

#include "platform/gui/win32/dialog/DialogApi.h"
#include "platform/gui/win32/dialog/XpmImage.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace {

const IconImage* Nearest(HICON icon, int size) {
    const IconImage* best = nullptr;
    for (const IconImage& image : icon->images) {
        if (!best || std::abs(image.size - size) < std::abs(best->size - size))
            best = &image;
    }
    return best;
}

void* Made(HICON icon, bool big) {
    static std::map<std::pair<HICON, bool>, void*> made;
    if (!icon)
        return nullptr;
    auto found = made.find({icon, big});
    if (found != made.end())
        return found->second;
    const IconImage* image = Nearest(icon, DialogApi::IconSize(big));
    void* native = nullptr;
    if (image) {
        const XpmImage pixels = ReadXpm(image->xpm);
        if (!pixels.pixels.empty())
            native = DialogApi::CreateIcon(pixels.width, pixels.height, pixels.pixels);
    }
    made.emplace(std::pair{icon, big}, native);
    return native;
}

} // namespace

void* NativeIcons::Big(HICON icon) {
    return Made(icon, true);
}

void* NativeIcons::Small(HICON icon) {
    return Made(icon, false);
}
