/*
 * Walks up parent windows to find a panel's owner, and uses that walk to decide who gets the keys
 * afterwards.
 */
#include "platform/UI/PanelKeys.h"

#include "platform/UI/View.h"

namespace platform {

std::shared_ptr<Window> panelOwnerOf(const std::shared_ptr<Window>& over) {
    std::shared_ptr<Window> owner = over;
    // A loop of parents (never made on purpose) ends where it comes round.
    for (int depth = 0; owner && depth < 16; ++depth) {
        std::shared_ptr<Window> parent = owner->parentWindow();
        if (!parent || parent == over) break;
        owner = std::move(parent);
    }
    return owner;
}

std::shared_ptr<Window> keysAfterPanel(const std::shared_ptr<Window>& hadKeys, const std::shared_ptr<Window>& owner) {
    const bool ownerShown = owner && !owner->isClosed();
    if (!hadKeys) return ownerShown ? owner : nullptr;
    if (!hadKeys->isClosed()) return hadKeys;
    // A closed window still leads to the owner if its parent chain does; otherwise the keys go to
    // none.
    return ownerShown && panelOwnerOf(hadKeys) == owner ? owner : nullptr;
}

}  // namespace platform
