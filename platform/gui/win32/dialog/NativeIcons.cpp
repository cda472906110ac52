/*
 * Turns an icon resource into native icon handles through one cache. The entry points choose a
 * size and a source and call Made, which makes the handle on the first request and returns the
 * same one afterwards. The cache keeps the handles, so callers must not destroy them.
 */
#include "platform/gui/win32/dialog/NativeIcons.h"

#include "platform/gui/win32/dialog/DialogApi.h"
#include "platform/gui/win32/dialog/XpmImage.h"

#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

namespace {

const IconImage* Nearest(HICON icon, int size) {
    const IconImage* best = nullptr;
    for (const IconImage& image : icon->images) {
        // For size 24 with images of 16 and 32 both distances are 8, and the 32 wins in either
        // order.
        const int distance = std::abs(image.size - size);
        if (!best || distance < std::abs(best->size - size) ||
            (distance == std::abs(best->size - size) && image.size > best->size))
            best = &image;
    }
    return best;
}

// Pictures: the resource's own image nearest the size. Group: the executable's icon group of
// the resource's id first, which holds every size the notification area takes.
enum class Source { Pictures, Group };

void* FromPictures(HICON icon, int size) {
    const IconImage* image = Nearest(icon, size);
    if (!image)
        return nullptr;
    const XpmImage pixels = ReadXpm(image->xpm);
    return pixels.pixels.empty()
               ? nullptr
               : DialogApi::CreateIcon(pixels.width, pixels.height, pixels.pixels);
}

void* Made(HICON icon, int size, Source source = Source::Pictures) {
    static std::map<std::tuple<HICON, int, Source>, void*> made;
    if (!icon)
        return nullptr;
    // The source is in the key because the same resource and size can give different pictures from
    // the two sources.
    auto found = made.find({icon, size, source});
    if (found != made.end())
        return found->second;
    void* native = source == Source::Group ? DialogApi::IconFromGroup(icon->id, size) : nullptr;
    if (!native)
        native = FromPictures(icon, size);
    // A null is stored too, so a failed icon is not tried again.
    made.emplace(std::tuple{icon, size, source}, native);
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
    return Made(icon, size, Source::Group);
}
