// Finding entries of the definitions list by name, serial number and kind,
// and the colour-scheme lines that the command line overwrites.
#include "app/Document/AmbrelDocument.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Model/Schemes/KRColorMap.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "shared/Quartz/VQColorAdditions.h"

namespace {

// Results keep list order and are raw pointers into entries that the list still owns, so use them
// before the list changes. The dynamic_cast also takes classes derived from Kind.
template <class Kind>
std::vector<Kind*> entriesOfKind(const std::vector<KRVariable*>& definitions) {
    std::vector<Kind*> found;
    for (KRVariable* v : definitions)
        if (auto* entry = dynamic_cast<Kind*>(v)) found.push_back(entry);
    return found;
}

// When two entries of the kind share a name, the one higher in the list wins. An entry of another
// kind with that name is passed over.
template <class Kind>
Kind* firstOfKindNamed(const std::vector<KRVariable*>& definitions, const std::string& name) {
    for (Kind* entry : entriesOfKind<Kind>(definitions))
        if (entry->nameOfVariable() == name) return entry;
    return nullptr;
}

// "r,g,b" or "r,g,b,a", each item an expression from 0 to 1: a device RGB colour.
std::optional<VQColor> colorFromComponents(const std::string& text) {
    auto numbers = VQNumbersFromExpressionText(text);
    if (!numbers || (numbers->size() != 3 && numbers->size() != 4)) return std::nullopt;
    // The test is written as a negated "inside" so that NaN fails too: every comparison with NaN
    // is false.
    for (double n : *numbers)
        if (!(n >= 0 && n <= 1)) return std::nullopt;
    // "1,0,0" gives an opaque red because a missing fourth item counts as alpha 1; "1,0,0,0.5"
    // gives the same red at half opacity.
    return VQColor::rgb((*numbers)[0], (*numbers)[1], (*numbers)[2], numbers->size() == 4 ? (*numbers)[3] : 1.0);
}

}  // namespace

// Searches all kinds of variable together, so a scheme and a parameter with the same name compete
// and the first in the list is returned.
KRVariable* AmbrelDocument::variableWithName(const std::string& name) const {
    for (KRVariable* v : definedVariables())
        if (v->nameOfVariable() == name) return v;
    return nullptr;
}

KRVariable* AmbrelDocument::variableWithSerialNumber(int64_t serial) const {
    for (KRVariable* v : definedVariables())
        if (v->serialNumber() == serial) return v;
    return nullptr;
}

KRColorScheme* AmbrelDocument::colorSchemeWithName(const std::string& name) const {
    return firstOfKindNamed<KRColorScheme>(definedVariables(), name);
}

KRMarkerScheme* AmbrelDocument::markerSchemeWithName(const std::string& name) const {
    return firstOfKindNamed<KRMarkerScheme>(definedVariables(), name);
}

std::vector<KRColorScheme*> AmbrelDocument::listOfColorSchemes() const {
    return entriesOfKind<KRColorScheme>(definedVariables());
}

std::vector<KRMarkerScheme*> AmbrelDocument::listOfMarkerSchemes() const {
    return entriesOfKind<KRMarkerScheme>(definedVariables());
}

std::vector<KRColorMap*> AmbrelDocument::listOfColorMaps() const { return entriesOfKind<KRColorMap>(definedVariables()); }

std::vector<KRVariable*> AmbrelDocument::listOfTypes(const std::string& type) const {
    std::vector<KRVariable*> found;
    // A collapserType() other than 0 marks a group's start or end, which is left out even if its
    // type text matches.
    for (KRVariable* v : definedVariables())
        if (v->collapserType() == 0 && v->type() == type) found.push_back(v);
    return found;
}

std::optional<AmbrelDocument::ColorSchemeLines> AmbrelDocument::colorSchemeLinesWithName(const std::string& name) const {
    KRColorScheme* scheme = colorSchemeWithName(name);
    if (!scheme) return std::nullopt;
    ColorSchemeLines lines;
    // This count is taken once. The setter below checks against the scheme's lines at the time of
    // its own call.
    lines.lineCount = int64_t(scheme->allLines().size());
    // The scheme is found again for every record, so that nothing dangles.
    lines.set = [this, name](const std::string& key, int64_t n, const std::string& value) {
        // The closure holds the document's address and a copy of the name: it must not outlive the
        // document, and after the scheme is renamed or deleted it returns false.
        KRColorScheme* scheme = colorSchemeWithName(name);
        if (!scheme) return false;
        const auto all = scheme->allLines();
        // Line numbers start at 1: with three lines, 1 to 3 are accepted and 3 reaches index 2,
        // while 0 and 4 return false.
        if (n < 1 || n > int64_t(all.size())) return false;
        KRColorSchemeSingleLine& line = *all[size_t(n - 1)];
        // The setters get false for their record-undo argument, so these overwrites ask for no
        // undo step. An unknown key or an unreadable colour returns false and changes nothing.
        if (key == "range") {
            line.range().setRangeStringRecordUndo(value, false);
        } else if (key == "value") {
            line.value().setNumberStringRecordUndo(value, false);
        } else if (key == "title") {
            line.setTitleRecordUndo(value, false);
        } else if (key == "match") {
            line.match().setStringValueRecordUndo(value, false);
        } else if (key == "color") {
            auto color = colorFromComponents(value);
            if (!color) return false;
            line.setColorRecordUndo(*color, false);
        } else {
            return false;
        }
        return true;
    };
    return lines;
}
