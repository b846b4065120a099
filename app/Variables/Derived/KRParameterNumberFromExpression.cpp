/*
 * Evaluates a list of named lines from top to bottom and then a final expression that may use
 * their names. The final result is cached under valuesAreUpToDate_, which edits, rearranged lines
 * and supplier changes clear. The same order governs which names an input accepts:
 * updateAllNumericalFields hands each line the names above it, so it has to run again after the
 * lines or their names change. The panel shows the values of the lines together with the final
 * one.
 */
#include "app/Variables/Derived/KRParameterNumberFromExpression.h"

#include <limits>
#include <set>

#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "app/Variables/Derived/KRReentryGuard.h"
#include "platform/UI/Menu.h"

namespace {
// Stands for a value that could not be computed, both in a line and in the final result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The gear menu's items: title, action, the line's "Type".
struct AddItem {
    const char* title;
    const char* action;
    const char* type;
};
// One table serves both gearMenuFor and performAction, so a new row gives a menu item and its
// handling together. Its last text must be a type that Line::createForType knows, or addEntry adds
// nothing.
constexpr AddItem kAddItems[] = {
    {"Add Expression line", "addExpressionEntry:", "Expression"},
    {"Add Number from column", "addColumnEntry:", "Column"},
    {"Add Number from command", "addCommandEntry:", "Command"},
    {"Add Number at row", "addRowFromColumnEntry:", "Column row value"},
    {"Add Length of column", "addColumnLengthEntry:", "Column Length"},
    {"Add Integral", "addColumnIntegral:", "Integral"},
};
}  // namespace

std::shared_ptr<KRParameterNumberFromExpression> KRParameterNumberFromExpression::createValueFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterNumberFromExpression>();
    p->finishConnections();
    p->setOpen(true);
    p->setDocument(document);
    return p;
}

void KRParameterNumberFromExpression::finishConnections() {
    // Runs once; a second pass would replace the expression and the line list that are already
    // connected.
    if (!finalExpression_) {
        finalExpression_ = std::make_shared<KRNumberInputController>("1.0");
        connectWithName(finalExpression_, "Expression");
        makeLineList();
    }
    KRParameterController::finishConnections();
}

KRLineListOwner::LinePtr KRParameterNumberFromExpression::newLine() {
    return Line::createForType("Expression", document());
}

// ---- evaluation ----

void KRParameterNumberFromExpression::recomputeValues() const {
    if (valuesAreUpToDate_) return;
    // A line may lead back to this parameter while it is being evaluated. The guard notices the
    // second entry and ends the recursion.
    KRReentryGuard guard(this);
    if (!guard.entered()) {
        // The nested call answers NaN and marks it as current, so the read that caused it returns
        // at once. The outer call then goes on and overwrites both members with its own result.
        valuesAreUpToDate_ = true;
        valueToReturn_ = kNaN;
        return;
    }
    Line::Values values;
    // With the lines a = 2 and b = a * 3 and the final expression b + 1, the map grows to a = 2,
    // then b = 6, and the result is 7.
    for (const auto& line : linesOfType<Line>()) {
        const std::string name = line->lineName();
        // A line without a result enters the map as NaN, so its name is still known to the lines
        // below.
        const double value = line->computeValue(values).value_or(kNaN);
        // An unnamed line is computed but cannot be referred to. If two lines share a name, the
        // lower one replaces the value for what follows.
        if (!name.empty()) values[name] = value;
    }
    valueToReturn_ = finalExpression_->numberOverwriteParameters(&values);
    valuesAreUpToDate_ = true;
}

double KRParameterNumberFromExpression::valueOfVariable() const {
    recomputeValues();
    return valueToReturn_.value_or(kNaN);
}

std::optional<std::string> KRParameterNumberFromExpression::valueDescription() const {
    // This field belongs to no view. It serves as a buffer, so the description is formatted by the
    // same function as the number in the panel.
    platform::TextField shown;
    recomputeValues();
    Line::convertNumberPutInto(valueToReturn_, &shown);
    return shown.stringValue();
}

bool KRParameterNumberFromExpression::updateAllNumericalFields() {
    std::set<std::string> names;
    bool changed = false;
    for (const auto& line : linesOfType<Line>()) {
        // The line's own name is added after its inputs are set, so a line can refer neither to
        // itself nor to a line below. The |= evaluates its right side even when changed is already
        // true; a short-circuiting || would skip the remaining inputs.
        for (KRNumberInputController* input : line->allNumericalFields()) changed |= input->allowParameters(names);
        if (!line->lineName().empty()) names.insert(line->lineName());
    }
    changed |= finalExpression_->allowParameters(names);
    if (changed) valuesAreUpToDate_ = false;
    return changed;
}

void KRParameterNumberFromExpression::clearCache() { valuesAreUpToDate_ = false; }

void KRParameterNumberFromExpression::linesRearranged() {
    // Moving a line changes which names lie above it, and so what its inputs may refer to.
    updateAllNumericalFields();
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
}

void KRParameterNumberFromExpression::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The notice may come from a renamed line, so the permitted names are renewed before the base
    // class handles the change.
    updateAllNumericalFields();
    valuesAreUpToDate_ = false;
    KRSchemeVariable<KRParameterController>::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterNumberFromExpression::establishDependencyConnections() {
    KRSchemeVariable<KRParameterController>::establishDependencyConnections();
    updateAllNumericalFields();
}

// ---- lines ----

std::shared_ptr<KRParameterNumberFromExpression::Line> KRParameterNumberFromExpression::addEntry(const std::string& type) {
    // A read-only document refuses silently, while a locked parameter tells the user. In both
    // cases the caller gets null.
    if (documentIsReadOnly()) return nullptr;
    if (isLocked()) {
        showLockedAlert(nameField().get());
        return nullptr;
    }
    std::shared_ptr<Line> line = Line::createForType(type, document());
    // Null for a type that createForType does not know; nothing has been changed at this point.
    if (!line) return nullptr;
    connectLine(*line);
    // Insertion and notice share one undo stream, so they are grouped for the user.
    insideUndoStream([&] {
        lineList().insertControllerIntoPositionRecordUndo(line, numberOfLines(), true);
        if (hasClients()) thisControllerChanged();
    });
    // The new line goes to the end, so the final expression has to learn its name.
    updateAllNumericalFields();
    valuesAreUpToDate_ = false;
    adjustView();
    return line;
}

VQEntryPtr KRParameterNumberFromExpression::controllerForPropertyList(VQDraggableViewsController&,
                                                                      const VQEntryDescription& description) {
    const platform::PropertyList* type = description.plist.get("Type");
    // A description without a text under "Type" yields no line, and the null goes back to the
    // caller.
    std::shared_ptr<Line> line =
        type && type->isString() ? Line::createForType(type->asString(), document()) : nullptr;
    if (!line) return nullptr;
    // The owner is set before the contents are read, so the line knows its list while it is being
    // filled. The line is connected here but not inserted.
    line->setListOwner(this);
    line->fillFromPropertyList(description.plist);
    connectLine(*line);
    return line;
}

bool KRParameterNumberFromExpression::canRemoveEntriesFromController(const std::vector<VQEntryPtr>&,
                                                                     VQDraggableViewsController&) {
    return !isLocked();
}

std::shared_ptr<platform::Menu> KRParameterNumberFromExpression::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    for (const AddItem& item : kAddItems) menu->addItem(platform::MenuItem::createWithAction(item.title, this, item.action));
    addClientSupplierMenus(*menu);
    return menu;
}

void KRParameterNumberFromExpression::performAction(const std::string& action, platform::ActionSender& sender) {
    for (const AddItem& item : kAddItems)
        if (action == item.action) {
            addEntry(item.type);
            return;
        }
    // Actions outside the table belong to the base class.
    KRSchemeVariable<KRParameterController>::performAction(action, sender);
}

// ---- saving ----

platform::PropertyList KRParameterNumberFromExpression::propertyList(const platform::PropertyList& context) {
    // The base writes the keys of every variable and "Expression".
    platform::PropertyList dict = KRParameterController::propertyList(context);
    dict.set("Variables", linesPropertyList(context));
    return dict;
}

void KRParameterNumberFromExpression::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    KRParameterController::fillFromPropertyList(dictionary);
    // The lines follow the base data, and the cache is dropped last so that nothing computed from
    // a half-restored state is kept.
    restoreLines(dictionary.get("Variables"));
    valuesAreUpToDate_ = false;
}

// ---- the panel ----

void KRParameterNumberFromExpression::containingView() {
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    // The lines get their views only when the panel is first built; later calls end here.
    if (!fresh) return;
    if (!valueField_) valueField_ = std::make_shared<platform::TextField>();
    for (const auto& line : linesOfType<Line>()) line->containingView();
    forceViewReset();
}

void KRParameterNumberFromExpression::disconnectUI() {
    valueField_.reset();
    for (const auto& line : linesOfType<Line>()) line->disconnectUI();
    KRParameterController::disconnectUI();
}

void KRParameterNumberFromExpression::forceViewReset() {
    // The lines are evaluated before they are asked to refresh their displayed values.
    recomputeValues();
    for (const auto& line : linesOfType<Line>()) line->updateDisplayedValue();
    Line::convertNumberPutInto(valueToReturn_, valueField_.get());
    updateValidity();
}
