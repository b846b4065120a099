/*
 * Gathers what a setting and the settings nested in it report about their stored references, and
 * words the text for a stored value that is no reference. Both collectors use the same recursive
 * walk and return their texts in its order, with an empty list when there is nothing to say.
 */
#include "app/Settings/InputControllers/KRStoredReferences.h"

#include <cmath>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "platform/PropertyList/PropertyListJSON.h"

namespace {
// The stored value as a message quotes it: its compact JSON text, cut short.
std::string quoted(const platform::PropertyList& stored) {
    constexpr size_t kLongest = 60;
    std::string text = platform::PropertyListJSON::toJSON(stored, false);
    if (text.empty()) {
        // What JSON cannot hold: a date, data, a real that is not finite.
        if (stored.isDate()) return "a date";
        if (stored.isData()) return "data";
        return stored.isReal() ? "a number that is not finite" : "a value of no known kind";
    }
    if (text.size() > kLongest) {
        // The limit counts bytes. If a two-byte character fills bytes 59 and 60, the cut moves
        // back to 59 and drops it whole.
        size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// Visits a setting before those inside it and skips null entries. The nesting must be a tree, as a
// setting that contained itself would never end the walk.
template <typename Visit>
void eachSetting(KRInputController& input, const Visit& visit) {
    visit(input);
    for (const auto& inner : input.allObjects())
        if (inner) eachSetting(*inner, visit);
}
}  // namespace

std::vector<std::string> KRStoredReferenceProblemsOf(KRInputController& input) {
    std::vector<std::string> problems;
    eachSetting(input, [&](KRInputController& setting) {
        if (std::optional<std::string> problem = setting.storedReferenceProblem()) problems.push_back(*problem);
    });
    return problems;
}

std::vector<std::string> KRTakeRepointedNotesOf(KRInputController& input) {
    std::vector<std::string> notes;
    // Other kinds of setting add no note, but the walk still goes through them to reach column
    // selectors inside.
    eachSetting(input, [&](KRInputController& setting) {
        if (auto* columns = dynamic_cast<KRColumnSelectorController*>(&setting))
            if (std::optional<std::string> note = columns->takeRepointedNote()) notes.push_back(*note);
    });
    return notes;
}

std::optional<int64_t> KRStoredWholeNumber(const platform::PropertyList& value) {
    if (value.isInteger()) return value.asInteger();
    // 3.0 gives 3 and 2.5 gives none. Infinity equals its own truncation, so it needs the separate
    // finite test.
    if (!value.isReal() || !std::isfinite(value.asReal()) || std::trunc(value.asReal()) != value.asReal())
        return std::nullopt;
    return value.asInteger();
}

std::string KRUnreadableReference(const platform::PropertyList& stored, const std::string& referent) {
    return "is stored as " + quoted(stored) + ", which is not a reference to a " + referent;
}
