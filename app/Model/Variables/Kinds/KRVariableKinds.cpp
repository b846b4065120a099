/*
 * Fills the shared variable registry with factories, so that a variable can be made from its type
 * name or key. Parameter kinds need only a document, whereas variable types and keys are also
 * handed a property list. The factories capture nothing and work purely from their arguments.
 */
#include "app/Model/Variables/Kinds/KRVariableKinds.h"

#include "app/Model/Variables/Kinds/KRFontStyle.h"
#include "app/Model/Variables/Kinds/KRParameterDate.h"
#include "app/Model/Variables/Kinds/KRParameterNumberFromCommand.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Variables/Kinds/KRVariableCollapserOpen.h"
#include "app/Model/Variables/Kinds/KRVariableTextBlock.h"
#include "app/Model/Variables/KRVariableRegistry.h"

void KRVariableKinds::registerBuiltIn() {
    KRVariableRegistry& registry = KRVariableRegistry::shared();
    // The name is the same word that type() returns in KRParameterValue; keep the two equal when
    // renaming a kind.
    registry.registerParameterKind("Value", [](KRDocumentLink* d) { return KRParameterValue::createValueFor(d); });
    registry.registerParameterKind("String", [](KRDocumentLink* d) { return KRParameterString::createStringFor(d); });
    registry.registerParameterKind("Slider", [](KRDocumentLink* d) { return KRParameterSlider::createSliderFor(d); });
    registry.registerParameterKind("Date", [](KRDocumentLink* d) { return KRParameterDate::createDateFor(d); });
    registry.registerParameterKind("Value from Command",
                                   [](KRDocumentLink* d) { return KRParameterNumberFromCommand::createValueFor(d); });
    // The block gets its document first and is then filled. If the list is not a dictionary, the
    // block keeps its default text and height.
    registry.registerVariableType("Text Block", [](KRDocumentLink* d, const platform::PropertyList& p) {
        auto block = KRVariableTextBlock::createEmptyFor(d);
        block->fillFromPropertyList(p);
        return block;
    });
    // createEmptyFor() has already opened the marker when the list is read, so open is its
    // starting state.
    registry.registerVariableType("Open Collapser", [](KRDocumentLink* d, const platform::PropertyList& p) {
        auto marker = KRVariableCollapserOpen::createEmptyFor(d);
        marker->fillFromPropertyList(p);
        return marker;
    });
    // A group end has nothing to read.
    registry.registerVariableType("Close Collapser",
                                  [](KRDocumentLink* d, const platform::PropertyList&) { return KRVariableCollapserClose::createEmptyFor(d); });
    registry.registerVariableKey("Color", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRFontStyle::createFor(d, p); });
}
