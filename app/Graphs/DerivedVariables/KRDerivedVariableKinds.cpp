/*
 * Fills the shared variable registry with named factories and hooks up two helpers that depend on
 * these kinds. The parameter factories take only a document and return a new parameter attached to
 * it, while the text set factory also receives a property list. Scheme previews are installed
 * next. Last, the mask controller is handed a function that names and fills a variable it has
 * created, so that the controller needs no knowledge of the concrete classes.
 */
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"

#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Graphs/DerivedVariables/KRParameterCurrentTime.h"
#include "app/Graphs/DerivedVariables/KRParameterFromDataFile.h"
#include "app/Graphs/DerivedVariables/KRParameterFromDataGroup.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpression.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromTTestKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Graphs/DerivedVariables/KRParameterTextFromColumn.h"
#include "app/Graphs/DerivedVariables/KRSchemePreviews.h"
#include "app/Graphs/DerivedVariables/KRTextSet.h"
#include "app/Model/Variables/KRVariableRegistry.h"

void KRDerivedVariableKinds::registerBuiltIn() {
    KRVariableRegistry& registry = KRVariableRegistry::shared();
    // The factories are lambdas that capture nothing, so they hold no state and can be called long
    // after this function has returned.
    registry.registerParameterKind("Value from Column",
                                   [](KRDocumentLink* d) { return KRParameterNumberFromColumn::createValueFor(d); });
    registry.registerParameterKind("Text from Column",
                                   [](KRDocumentLink* d) { return KRParameterTextFromColumn::createValueFor(d); });
    registry.registerParameterKind("Paired t-Test",
                                   [](KRDocumentLink* d) { return KRParameterNumberFromTTestPaired::createValueFor(d); });
    registry.registerParameterKind("Two sample t-Test",
                                   [](KRDocumentLink* d) { return KRParameterNumberFromTTestTwoSample::createValueFor(d); });
    registry.registerParameterKind("One sample t-Test",
                                   [](KRDocumentLink* d) { return KRParameterNumberFromTTestOneSample::createValueFor(d); });
    // This kind is made by createStringMenuFor, where the other parameter kinds use
    // createValueFor.
    registry.registerParameterKind("String from Menu",
                                   [](KRDocumentLink* d) { return KRParameterStringFromMenu::createStringMenuFor(d); });
    // The same text is returned by KRParameterCurrentTime::type(), so keep the two strings in
    // step.
    registry.registerParameterKind("Current Time",
                                   [](KRDocumentLink* d) { return KRParameterCurrentTime::createValueFor(d); });
    // Registered as a variable type and not as a parameter kind: its factory passes the property
    // list on to createFor.
    registry.registerVariableType("Text Set from Column", [](KRDocumentLink* d, const platform::PropertyList& p) {
        return KRTextSetFromColumn::createFor(d, p);
    });
    registry.registerParameterKind("Number Expression",
                                   [](KRDocumentLink* d) { return KRParameterNumberFromExpression::createValueFor(d); });
    // The two data group kinds take their names from constants of the registry, so code that uses
    // those constants follows a change of name.
    registry.registerParameterKind(KRVariableRegistry::kNumberFromDataGroup, [](KRDocumentLink* d) {
        return KRParameterNumberFromDataGroup::createValueFor(d);
    });
    registry.registerParameterKind(KRVariableRegistry::kTextFromDataGroup, [](KRDocumentLink* d) {
        return KRParameterStringFromDataGroup::createValueFor(d);
    });
    registry.registerParameterKind("Number From DataFile",
                                   [](KRDocumentLink* d) { return KRParameterFromDataFileNumber::createValueFor(d); });
    registry.registerParameterKind("Text From DataFile",
                                   [](KRDocumentLink* d) { return KRParameterFromDataFileText::createValueFor(d); });
    KRSchemePreviews::install();
    // A row-mask line names the text menu or text set made from its selectors
    // and fills it from the line's column.
    KRMaskInputControllerSingleEntry::setCreatedVariableFiller(
        [](KRVariableLink& v, const std::string& name, KRColumnLink* column) {
            // The link must really be a KRVariable; one that is not is left as it is, neither
            // named nor filled.
            auto* variable = dynamic_cast<KRVariable*>(&v);
            if (!variable) return;
            // The name is set before the column is looked at, so a null column, or a variable of
            // some other kind, still gets its name and only the filling is skipped.
            variable->setNameField(name);
            if (auto* menu = dynamic_cast<KRParameterStringFromMenu*>(variable); menu && column)
                menu->overwriteContentFromColumn(column);
            else if (auto* set = dynamic_cast<KRTextSetFromColumn*>(variable); set && column)
                set->overwriteContentFromColumn(column);
        });
}
