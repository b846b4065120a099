/*
 * Raises or takes away a floating alert after a menu change. Menus are told apart by address, not
 * by tag or name, so callers must pass the very controllers in use; a copy would match nothing and
 * the alert would be removed.
 */
#include "app/Graphs/Commands/Shared/KRPlotNothingDrawn.h"

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

void KRPlotNothingDrawn::afterMenuChange(const KRMenuInputController& changed, const KRMenuInputController& marker,
                                         KRLineStyleInputController& line, KRFillStyleInputController& fill,
                                         bool drawsNothing) {
    const bool watched = &changed == &marker || &changed == line.lineTypeController() || &changed == &fill.fillStyle();
    if (watched && drawsNothing)
        KRFloatingAlert::createAlertWithStringForView(kWarning, nullptr);
    else
        KRFloatingAlert::removeAlert();
}
