/*
 * Finds a message's handler by walking the maps from the object's own class up through its
 * parents. The first match wins, so a derived class's entry hides its parent's.
 */
#include "platform/thread/MessageMap.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam) {
    if (entry.nMessage != message)
        return false;
    // Only the low word of wParam is compared: 0x000103E9 matches the id 0x03E9.
    return message != WM_COMMAND || entry.nID == (wParam & 0xFFFF);
}

} // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static constexpr MessageMapEntry noEntries[] = {{0, 0, nullptr}};
    // The null base map ends the walk in DispatchToMessageMap.
    static const MessageMap map{nullptr, noEntries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT* pResult) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->pBaseMap) {
        for (const MessageMapEntry* entry = map->pEntries; entry->pfnCall; ++entry) {
            if (!Matches(*entry, message, wParam))
                continue;
            LRESULT result = entry->pfnCall(*this, wParam, lParam);
            if (pResult)
                *pResult = result;
            return TRUE;
        }
    }
    return FALSE;
}
