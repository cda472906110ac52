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
        const int distance = std::abs(image.size - size);
        if (!best || distance < std::abs(best->size - size) ||
            (distance == std::abs(best->size - size) && image.size > best->size))
            best = &image;
    }
    return best;
}

void* Made(HICON icon, int size) {
    static std::map<std::pair<HICON, int>, void*> made;
    if (!icon)
        return nullptr;
    auto found = made.find({icon, size});
    if (found != made.end())
        return found->second;
    const IconImage* image = Nearest(icon, size);
    void* native = nullptr;
    if (image) {
        const XpmImage pixels = ReadXpm(image->xpm);
        if (!pixels.pixels.empty())
            native = DialogApi::CreateIcon(pixels.width, pixels.height, pixels.pixels);
    }
    made.emplace(std::pair{icon, size}, native);
    return native;
}

} // namespace

void* NativeIcons::Big(HICON icon) {
    return Made(icon, DialogApi::IconSize(true));
}

void* NativeIcons::Small(HICON icon) {
    return Made(icon, DialogApi::IconSize(false));
}

void* NativeIcons::OfSize(HICON icon, int size) {
    return Made(icon, size);
}
