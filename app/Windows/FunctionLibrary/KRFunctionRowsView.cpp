/*
 * Removes the floating alert on every key press, then sends delete and forward delete to the
 * handler, leaving other keys, or all when none is set, to KRTextRowsView.
 */
#include "app/Windows/FunctionLibrary/KRFunctionRowsView.h"

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Event.h"

void KRFunctionRowsView::keyDown(const platform::Event& event) {
    KRFloatingAlert::removeAlert();
    const bool deleteKey = event.keyCode == platform::KeyCode::kDelete ||
                           event.keyCode == platform::KeyCode::kForwardDelete;
    if (deleteKey && deleteRequested_) return deleteRequested_();
    KRTextRowsView::keyDown(event);
}
