/*
 * Passes the pop-up's clicks, closing and variable drops to the selector, found by casting the
 * target; without one, a click still reports an opened menu and drops are refused.
 */
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"

#include "app/Settings/InputControllers/KRVariableSelectorController.h"

KRVariableSelectorController* KRVariableSelectorMenu::selector() const {
    return dynamic_cast<KRVariableSelectorController*>(target());
}

bool KRVariableSelectorMenu::click(const platform::Event&) {
    if (KRVariableSelectorController* s = selector()) s->updatePopUpMenu();
    return true;
}

void KRVariableSelectorMenu::menuClosed() {
    if (KRVariableSelectorController* s = selector()) s->updateMenuContent();
}

bool KRVariableSelectorMenu::draggingEntered(KRVariableLink* variable) {
    KRVariableSelectorController* s = selector();
    const bool accepted = s && s->acceptsDroppedVariable(variable);
    setDrawDragBorder(accepted);
    return accepted;
}

bool KRVariableSelectorMenu::performDragOperation(KRVariableLink* variable) {
    // The border goes before the drop is tried, so a refused drop does not leave it drawn.
    setDrawDragBorder(false);
    KRVariableSelectorController* s = selector();
    return s && s->dropVariable(variable);
}
