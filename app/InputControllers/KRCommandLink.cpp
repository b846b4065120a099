/*
 * Passes selection to the enclosing graph; without one, nothing happens.
 */
#include "app/InputControllers/KRCommandLink.h"

#include "app/InputControllers/KRGraphLink.h"

void KRCommandLink::select() {
    if (KRGraphLink* graph = insideDrawing()) graph->selectCommandLinkWithEvent(this);
}
