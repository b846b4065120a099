/*
 * Screens stored settings before a command reads them, and carries an old font colour over into
 * the newer font dictionary. Each setting of the command is looked up in the list by its name, and
 * the class of its controller decides which kinds of value may stay. A value of another kind is
 * removed and its name returned, which the quoting helper can turn into text for a message. Only
 * the outer kind is checked, not the entries inside a dictionary or an array.
 */
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"

namespace {
// Whether a stored value can be what the setting reads.
bool valueFits(const KRInputController& input, const platform::PropertyList& value) {
    // The first cast that succeeds decides, so a controller class derived from another one tested
    // here has to come before it.
    if (dynamic_cast<const KRTokenInputController*>(&input)) return value.isArray() || value.isString();
    if (dynamic_cast<const KRPointInputController*>(&input)) return value.isString();
    if (dynamic_cast<const KRNumberInputController*>(&input)) return value.isString() || value.isNumber();
    if (dynamic_cast<const KRMenuInputController*>(&input)) return value.isNumber();
    if (dynamic_cast<const KRButtonInputController*>(&input)) return value.isNumber() || value.isBoolean();
    if (dynamic_cast<const KRColorSelectorController*>(&input) || dynamic_cast<const KRFontInputController*>(&input) ||
        dynamic_cast<const KRFillStyleInputController*>(&input))
        return value.isDictionary();
    // A line setting also reads the bare type number of older lists.
    if (dynamic_cast<const KRLineStyleInputController*>(&input)) return value.isDictionary() || value.isNumber();
    // Controllers of other classes have no rule here, and their values stay in the list.
    return true;
}
}  // namespace

std::vector<std::string> KRRemoveValuesOfTheWrongKind(const DataDrawingCommand& command, platform::PropertyList& list) {
    std::vector<std::string> removed;
    if (!list.isDictionary()) return removed;
    for (const auto& input : command.allObjects()) {
        const std::string name = command.nameForObject(*input);
        const platform::PropertyList* value = list.get(name);
        // A setting the list does not mention is not reported as removed.
        if (!value || valueFits(*input, *value)) continue;
        // The value pointer points into the list, so it must not be used after this removal.
        list.remove(name);
        removed.push_back(name);
    }
    return removed;
}

std::string KRQuotedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "\"" : ", \"") + n + "\"";
    return text;
}

void KRConvertOldFontColor(const platform::PropertyList& old, platform::PropertyList& converted) {
    const platform::PropertyList* color = old.get("Font Color");
    const platform::PropertyList* font = old.get("Font Style");
    if (!color || !font || !font->isDictionary()) return;
    // Works on a copy: the old list stays as it was, and the other entries of the font dictionary
    // are carried along.
    platform::PropertyList style = *font;
    style.set("Color", *color);
    style.set("Font", platform::PropertyList::integer(KRFontInputController::kUserFont));
    converted.set("Font Style", std::move(style));
}
