/*
 * Answers lookups from the one resource module handed over. Only its address is kept, so the
 * module must outlive every lookup. A second handover replaces the first.
 */
#include "platform/gui/Resources.h"

namespace {

const ResourceModule* g_module = nullptr;

// Linear search: the first match wins for a duplicate id, and no entry may be null.
template <typename Resource>
const Resource* FindById(std::span<const Resource* const> resources, UINT id) {
    for (const Resource* resource : resources) {
        if (resource->id == id)
            return resource;
    }
    return nullptr;
}

} // namespace

void AfxSetResourceHandle(const ResourceModule& module) {
    g_module = &module;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    return g_module ? FindById(g_module->dialogs, id) : nullptr;
}

const MenuTemplate* FindMenuTemplate(UINT id) {
    return g_module ? FindById(g_module->menus, id) : nullptr;
}

HICON FindIconResource(UINT id) {
    return g_module ? FindById(g_module->icons, id) : nullptr;
}

std::string_view SubstituteFontFace(std::string_view face) {
    if (g_module) {
        for (const FontSubstitute& substitute : g_module->fontSubstitutes) {
            if (substitute.face == face)
                return substitute.installed;
        }
    }
    // The caller's own view comes back, valid only as long as its text.
    return face;
}
