/*
 * Decides everything by the dynamic type of the controller it is handed: two predicates test it
 * against lists of classes, and KRStreamingValueText walks a chain of casts in which the first
 * match writes the text. Line styles and command selectors go through helpers, because their text
 * is put together from several parts. Nothing is kept between calls. A kind added to the settable
 * list needs a branch in the chain as well, or its value shows as "Not done".
 */
#include "app/Services/Streaming/KRStreamingSettings.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

// The pointer form of dynamic_cast gives null for another kind instead of throwing, so callers can
// test and use the result in one condition. Classes derived from Kind match too.
template <class Kind>
Kind* as(KRInputController& setting) {
    return dynamic_cast<Kind*>(&setting);
}

// Folds the casts with ||, so testing stops at the first class that matches.
template <class... Kinds>
bool isAny(const KRInputController& setting) {
    return (... || (dynamic_cast<const Kinds*>(&setting) != nullptr));
}

// Names the selected command by its place, counted from 1. The third command of the second graph
// reads "2,3" when the selector allows all commands, and "3" when it does not.
std::string commandSelectorText(KRDrawingCommandSelector& selector) {
    KRCommandLink* link = selector.selectedCommand();
    // A null link passes through the cast as null, so no selection, a link of another class and a
    // command outside a graph all end in "nothing" below.
    auto* command = dynamic_cast<DataDrawingCommand*>(link);
    DataDocumentDrawing* graph = command ? command->insideDrawing() : nullptr;
    const auto place = graph ? graph->numberOfCommand(link) : std::nullopt;
    if (!place) return "nothing";
    const std::string inGraph = std::to_string(*place + 1);
    if (!selector.allowAllCommands()) return inGraph;
    KRDocumentLink* document = selector.document();
    const auto graphPlace = document ? document->locationOfGraph(graph) : std::nullopt;
    // A graph without a place in the document, or no document at all, gives -1 + 1, so the text
    // starts with "0,".
    return std::to_string(graphPlace.value_or(-1) + 1) + "," + inGraph;
}

}  // namespace

bool KRStreamingIsSettable(const KRInputController& s) {
    return isAny<KRColumnSelectorController, KRButtonInputController, KRMenuInputController, KRRangeInputController,
                 KRNumberInputController, KRColorSelectorController, KRTextInputController, KRAxisSelectorController,
                 KRFunctionInputController, KRSegmentedInputController, KRDynamicMenuInputController,
                 KRDrawingCommandSelector, KRNumberListInputController, KRPointInputController, KRTokenInputController,
                 KRLineStyleInputController, KRRotationInputController>(s);
}

bool KRStreamingIsLeftOutQuietly(const KRInputController& s) {
    return dynamic_cast<const KRFontInputController*>(&s) || dynamic_cast<const KRMaskInputController*>(&s);
}

// A missing colour or width leaves its part empty but keeps the semicolons, so the parts stay
// countable: style 2 with neither reads "2;;". Any other kind of setting gives an empty text.
std::string KRStreamingLineStyleText(KRInputController& setting) {
    auto* line = as<KRLineStyleInputController>(setting);
    if (!line) return {};
    KRColorSelectorController* color = line->lineColorController();
    KRNumberInputController* width = line->lineWidthController();
    return std::to_string(line->whichLineStyle()) + ";" + (color ? color->informationForStreaming() : "") + ";" +
           (width ? width->currentString() : "");
}

// The first cast that succeeds decides, so a class derived from another kind in this chain has to
// be tested before its base.
std::string KRStreamingValueText(KRInputController& s) {
    if (auto* c = as<KRColumnSelectorController>(s)) {
        KRColumnLink* column = c->selectedColumn();
        return column ? column->name() : "nothing";
    }
    // Both menu kinds are written as the selected tag, a number, and not as the title the user
    // sees.
    if (auto* m = as<KRMenuInputController>(s)) return std::to_string(m->whichTagSelected());
    if (auto* m = as<KRSegmentedInputController>(s)) return std::to_string(m->whichTagSelected());
    if (as<KRLineStyleInputController>(s)) return KRStreamingLineStyleText(s);
    if (auto* b = as<KRButtonInputController>(s)) return b->selected() ? "true" : "false";
    if (auto* t = as<KRTextInputController>(s)) return t->stringValue();
    // currentString is called through the text field class these four kinds are tested against.
    // Naming them keeps any other text field out of this branch, so it goes on down the chain.
    if (auto* e = as<KRTextFieldInputController>(s);
        e && (as<KRRangeInputController>(s) || as<KRNumberInputController>(s) || as<KRNumberListInputController>(s) ||
              as<KRPointInputController>(s)))
        return e->currentString();
    if (auto* f = as<KRFunctionInputController>(s)) return f->stringInField();
    if (auto* r = as<KRRotationInputController>(s)) return VQDrawingNumber(r->currentAngle());
    if (auto* t = as<KRTokenInputController>(s)) return t->xmlForm();
    // The stored axis indices count from 0 and the text from 1: indices 0 and 1 read "1,2".
    if (auto* a = as<KRAxisSelectorController>(s))
        return std::to_string(a->selectedX() + 1) + "," + std::to_string(a->selectedY() + 1);
    if (auto* d = as<KRDynamicMenuInputController>(s)) return d->selectedEntry();
    if (auto* c = as<KRDrawingCommandSelector>(s)) return commandSelectorText(*c);
    if (auto* c = as<KRColorSelectorController>(s)) return c->informationForStreaming();
    // Font and mask settings have no branch of their own above, nor has any kind outside the
    // settable list.
    return "Not done";
}
