/*
 * Selects a command through its graph; outside a graph nothing happens.
 */
#include "app/Settings/InputControllers/KRCommandLink.h"

#include "app/Settings/InputControllers/KRGraphLink.h"

void KRCommandLink::select() {
    if (KRGraphLink* graph = insideDrawing()) graph->selectCommandLinkWithEvent(this);
}
