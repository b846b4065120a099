/*
 * Passes a menu's clicks, closing and drag events on to the command selector that is its target.
 * The target is looked up again at each event, and when it is not such a selector, drags and drops
 * are refused.
 */
#include "app/InputControllers/KRDrawingCommandSelectorMenu.h"

#include "app/InputControllers/KRDrawingCommandSelector.h"

KRDrawingCommandSelector* KRDrawingCommandSelectorMenu::selector() const {
    return dynamic_cast<KRDrawingCommandSelector*>(target());
}

bool KRDrawingCommandSelectorMenu::click(const platform::Event& event) {
    if (event.has(platform::ModifierFlags::kCommand)) return false;
    if (KRDrawingCommandSelector* s = selector()) s->updatePopUpMenu();
    return true;
}

void KRDrawingCommandSelectorMenu::menuClosed() {
    if (KRDrawingCommandSelector* s = selector()) s->updateMenuContent();
}

bool KRDrawingCommandSelectorMenu::draggingEntered(KRCommandLink* command) {
    KRDrawingCommandSelector* s = selector();
    // The border follows this answer, so a refused command also clears a border left by an earlier
    // one.
    const bool accepted = s && s->acceptsDroppedCommand(command);
    setDrawDragBorder(accepted);
    return accepted;
}

bool KRDrawingCommandSelectorMenu::performDragOperation(KRCommandLink* command) {
    setDrawDragBorder(false);
    KRDrawingCommandSelector* s = selector();
    return s && s->dropCommand(command);
}
