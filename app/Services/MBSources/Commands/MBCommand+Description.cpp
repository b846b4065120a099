// The debugging text of a command wrapper: every entry with its kind of
// input, the host control bound to it and its value.
#include <cstdio>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorGradientSelectorController.h"
#include "app/Settings/InputControllers/KRColorSchemeInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

namespace {

// Padded with blanks, or cut, to exactly `width` characters.
std::string fitted(std::string text, size_t width) {
    // A name of 10 characters fitted to 27 gets 17 blanks; one of 30 loses its last 3. The columns
    // of the listing depend on this.
    text.resize(width, ' ');
    return text;
}

// An unbound control gives an empty text, which detailedDescription() takes as nothing to show.
// The leading blank sets the address off from the label.
std::string controlPart(const void* control) {
    if (!control) return {};
    char text[40];
    std::snprintf(text, sizeof text, " (%p)", control);
    return text;
}

// One line of the listing before layout. Empty control and value texts mean that the part is left
// out, so a kind without them needs no special case.
struct EntryLine {
    std::string label, control, value;
};

// An image input can have two controls, so each is named in the text. With neither bound the
// buffer keeps its empty start value, and the result is empty like that of controlPart().
std::string imageControls(const KRImageInputController& image) {
    const void* well = image.imageWell().get();
    const void* button = image.cropButton().get();
    char text[96] = "";
    // The case with both controls has to be tested first, since either of the single tests would
    // also match it and drop the other control.
    if (well && button)
        std::snprintf(text, sizeof text, "image=(%p), button=(%p)", well, button);
    else if (well)
        std::snprintf(text, sizeof text, "image=(%p)", well);
    else if (button)
        std::snprintf(text, sizeof text, "button=(%p)", button);
    return text;
}

// The kinds in the order they are tested: the first that matches describes the input.
EntryLine describe(KRInputController& input) {
    // Moving a test can change the label of an input that matches more than one class, so a more
    // specific kind belongs ahead of the kind it derives from.
    if (auto* c = dynamic_cast<KRColorSelectorController*>(&input))
        return {"Color Tile", controlPart(c->colorWell().get()), c->colorDescription()};
    // The selection may have no description; the empty text then drops the value part of the line.
    if (auto* m = dynamic_cast<KRMenuInputController*>(&input))
        return {"Menu", controlPart(m->popUpMenu().get()), m->selectionDescription().value_or(std::string())};
    // Shows the control but no value, so a bound segmented input ends after the address.
    if (auto* s = dynamic_cast<KRSegmentedInputController*>(&input))
        return {"Segmented input", controlPart(s->segmentedControl().get()), {}};
    // Has a value even without a selected column, so the line then reads "nothing selected" after
    // the colon.
    if (auto* c = dynamic_cast<KRColumnSelectorController*>(&input)) {
        KRColumnLink* column = c->selectedColumn();
        return {"Column selector", controlPart(c->popUpMenu().get()), column ? column->name() : "nothing selected"};
    }
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input))
        return {"Number input", controlPart(n->field().get()), n->currentString()};
    // The control part stays empty, because a line style is bound through separate type, colour
    // and width parts.
    if (auto* l = dynamic_cast<KRLineStyleInputController*>(&input)) return {"Line style", {}, l->lineStyleDescription()};
    if (auto* b = dynamic_cast<KRButtonInputController*>(&input))
        return {"Check box", controlPart(b->button().get()), b->selected() ? "On" : "Off"};
    if (auto* p = dynamic_cast<KRPointInputController*>(&input))
        return {"Point input", controlPart(p->field().get()), p->currentString()};
    // Stands before the plain text test, so an input that matches both is listed as tokenized.
    if (auto* t = dynamic_cast<KRTokenInputController*>(&input))
        return {"Tokenized input", controlPart(t->field().get()), t->stringValue()};
    if (auto* t = dynamic_cast<KRTextInputController*>(&input))
        return {"Text field", controlPart(t->field().get()), t->stringValue()};
    if (auto* f = dynamic_cast<KRFontInputController*>(&input)) return {"Font selector", {}, f->fontDescription()};
    if (auto* p = dynamic_cast<KRPatternInputController*>(&input))
        return {"Pattern", {}, p->patternDescription().value_or(std::string())};
    if (dynamic_cast<KRColorGradientSelectorController*>(&input)) return {"Color Gradient", {}, {}};
    // Only the controls are listed; the picture itself has no text here.
    if (auto* i = dynamic_cast<KRImageInputController*>(&input)) return {"Image", imageControls(*i), {}};
    if (auto* n = dynamic_cast<KRNumberListInputController*>(&input))
        return {"List of numbers", controlPart(n->field().get()), n->currentString()};
    if (auto* f = dynamic_cast<KRFunctionInputController*>(&input))
        return {"Function", controlPart(f->field().get()), f->stringInField()};
    if (auto* r = dynamic_cast<KRRangeInputController*>(&input))
        return {"Range", controlPart(r->field().get()), r->currentString()};
    if (dynamic_cast<KRColorSchemeInputController*>(&input)) return {"Color Scheme", {}, {}};
    // Reached by a kind that has no test above. The entry is still listed by name, so a new input
    // class shows up as "Unknown" until it gets a line here.
    return {"Unknown", {}, {}};
}

}  // namespace

// Builds one line for each entry that has an input, in the order of entryNames(). Without a
// command a fixed sentence comes back instead of an empty text.
std::string MBCommand::detailedDescription() const {
    if (!command()) return "No drawing command";
    std::string out;
    for (const std::string& name : entryNames()) {
        KRInputController* input = entry(name);
        if (!input) continue;
        const EntryLine line = describe(*input);
        // The label is padded only if something follows it, which avoids trailing blanks on lines
        // such as that of a colour gradient.
        const bool more = !line.control.empty() || !line.value.empty();
        // For a selected check box named "Export Background" without a control, the name gets 10
        // blanks, then come " - ", "Check box" with 11 blanks, and " : On".
        out += fitted(name, 27) + " - " + (more ? fitted(line.label, 20) : line.label) + line.control;
        if (!line.value.empty()) out += " : " + line.value;
        out += "\n";
    }
    return out;
}
