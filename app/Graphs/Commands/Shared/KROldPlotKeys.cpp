/*
 * Rewrites an older plot's settings on a copy, step by step, leaving the stored list as it was.
 * The order counts, since the fill dictionary is built from a fill style that an earlier step may
 * have changed.
 */
#include "app/Graphs/Commands/Shared/KROldPlotKeys.h"

#include <string>

#include "app/Settings/InputControllers/KRLineStyleInputController.h"

platform::PropertyList KROldPlotKeys::convertOldPropertyList(const platform::PropertyList& stored, platform::PropertyList* graphicFill) {
    platform::PropertyList list = stored;
    if (list.contains("Graphic")) {
        const platform::PropertyList* fillStyle = list.get("Fill Style");
        if (fillStyle && fillStyle->isNumber() && fillStyle->asReal() == 4) list.set("Fill Style", platform::PropertyList::integer(1));
        // The copy handed back already has the changed fill style, but none of the error, line or
        // fill conversions below.
        if (graphicFill) *graphicFill = list;
    }
    for (const char* axis : {"X", "Y"}) {
        // An old column selection of a negative error meant separate columns.
        const std::string typeKey = std::string(axis) + " Error Type";
        const platform::PropertyList* negative = list.get(std::string("Negative ") + axis + " Error");
        if (!list.contains(typeKey) && negative && negative->isNumber() && negative->asReal() != -2)
            list.set(typeKey, platform::PropertyList::integer(2));
    }
    KRLineStyleInputController::convertOlderEntry(list, "Line Style", "Line Color", "Line Width");
    // Without a fill style no "Fill" entry is made, even if a colour is stored. The older keys
    // stay in the list beside it.
    if (const platform::PropertyList* fillStyle = list.get("Fill Style")) {
        platform::PropertyList fill = platform::PropertyList::dictionary();
        fill.set("Type", *fillStyle);
        for (const char* key : {"Color", "Gradient", "Pattern"}) {
            const std::string from = std::string(key) == "Color" ? "Fill Color" : key;
            if (const platform::PropertyList* v = list.get(from)) fill.set(key, *v);
        }
        list.set("Fill", std::move(fill));
    }
    return list;
}
