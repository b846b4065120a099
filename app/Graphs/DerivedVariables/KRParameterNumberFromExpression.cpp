/*
 * Evaluates a list of named lines from top to bottom and then a final expression that can use
 * their results. A changed setting, supplier or line order clears valuesAreUpToDate_, and the next
 * request for the value runs the whole list again. Alongside the values, the code keeps the set of
 * names each input may use in step with the line order. The rest edits the list with undo, saves
 * and restores it, and shows it either in a panel or as rows. finishConnections has to run before
 * the value is wanted, since it creates the final expression.
 */
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpression.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

#include <any>
#include <limits>
#include <set>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpressionLines.h"
#include "app/Graphs/DerivedVariables/KRReentryGuard.h"
#include "platform/UI/Menu.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kHelpText =
    "Add lines from the gear menu: each computes a number that the lines below it and the expression above can use by "
    "its name.";

// The gear menu's items: title, action, the line's "Type".
struct AddItem {
    const char* title;
    const char* action;
    const char* type;
};
// One table serves both the menu and performAction, so an entry added here appears in the menu and
// is carried out without further code. The type must be one that Line::createForType knows, or
// addEntry adds nothing.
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
    // Makes a repeated call harmless: the final expression and the line list are created once, and
    // a second call would otherwise replace an expression already in use. The base call below runs
    // each time.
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
    KRReentryGuard guard(this);
    if (!guard.entered()) {
        // Reached when a line or the final expression leads back to this variable during its own
        // evaluation. NaN ends the recursion, and marking it current lets further inner requests
        // return at once. The outer evaluation overwrites both fields when it finishes.
        valuesAreUpToDate_ = true;
        valueToReturn_ = kNaN;
        return;
    }
    Line::Values values;
    for (const auto& line : linesOfType<Line>()) {
        const std::string name = line->lineName();
        // Lines see only what is already in the map, so the order matters. With a = 2, b = a + 1
        // and the final expression a * b, the map grows to a = 2, b = 3 and the result is 6. A
        // line without a number enters as NaN, so its name is still present.
        const double value = line->computeValue(values).value_or(kNaN);
        // An unnamed line is computed but cannot be referred to. If two lines share a name, the
        // lower one replaces the value for everything after it.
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
    // A temporary field serves as the formatter, so the description goes through the same
    // conversion as the value shown in the panel.
    platform::TextField shown;
    recomputeValues();
    Line::convertNumberPutInto(valueToReturn_, &shown);
    return shown.stringValue();
}

bool KRParameterNumberFromExpression::updateAllNumericalFields() {
    std::set<std::string> names;
    bool changed = false;
    for (const auto& line : linesOfType<Line>()) {
        // The line's name is added only after its inputs are served, so a line is not offered its
        // own result. For lines a, b and c, the inputs of b get {a} and the final expression gets
        // {a, b, c}. The |= does not short-circuit, so every input is updated even after one has
        // reported a change.
        for (KRNumberInputController* input : line->allNumericalFields()) changed |= input->allowParameters(names);
        if (!line->lineName().empty()) names.insert(line->lineName());
    }
    changed |= finalExpression_->allowParameters(names);
    // An input whose permitted names changed may now evaluate differently, so the kept result no
    // longer counts.
    if (changed) valuesAreUpToDate_ = false;
    return changed;
}

void KRParameterNumberFromExpression::clearCache() { valuesAreUpToDate_ = false; }

void KRParameterNumberFromExpression::linesRearranged() {
    // Moving a line changes which names lie above it: if b uses a and is dragged above it, a is no
    // longer among the names b may use.
    updateAllNumericalFields();
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
}

void KRParameterNumberFromExpression::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Names and the stale mark are settled before the base handles the change, so a value
    // requested from there on is computed afresh.
    updateAllNumericalFields();
    valuesAreUpToDate_ = false;
    KRSchemeVariable<KRParameterController>::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterNumberFromExpression::establishDependencyConnections() {
    KRSchemeVariable<KRParameterController>::establishDependencyConnections();
    updateAllNumericalFields();
}

void KRParameterNumberFromExpression::updateDrawingCommandMenus() {
    for (const auto& line : linesOfType<KRParameterNumberFromExpression_Command>()) line->updateDrawingCommandMenus();
}

// ---- lines ----

std::shared_ptr<KRParameterNumberFromExpression::Line> KRParameterNumberFromExpression::addEntry(const std::string& type) {
    if (documentIsReadOnly()) return nullptr;
    // A locked variable tells the user why nothing happens, while a read-only document is left
    // without a message.
    if (isLocked()) {
        showLockedAlert(nameField().get());
        return nullptr;
    }
    std::shared_ptr<Line> line = Line::createForType(type, document());
    if (!line) return nullptr;
    connectLine(*line);
    // Inserting the line and announcing the change share one undo stream. The index
    // numberOfLines() is one past the last line, so the new line goes to the end.
    insideUndoStream([&] {
        lineList().insertControllerIntoPositionRecordUndo(line, numberOfLines(), true);
        if (hasClients()) thisControllerChanged();
    });
    // Needed after the insertion, so that the new line's inputs receive the names of the lines
    // above it.
    updateAllNumericalFields();
    valuesAreUpToDate_ = false;
    adjustView();
    return line;
}

VQEntryPtr KRParameterNumberFromExpression::controllerForPropertyList(VQDraggableViewsController&,
                                                                      const VQEntryDescription& description) {
    // The saved type decides which kind of line to build. An entry without a text "Type", or with
    // an unknown one, gives null and no line.
    const platform::PropertyList* type = description.plist.get("Type");
    std::shared_ptr<Line> line =
        type && type->isString() ? Line::createForType(type->asString(), document()) : nullptr;
    if (!line) return nullptr;
    // The owner is set before the saved settings are read in, and the line is connected only once
    // it is filled.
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
    // The user's functions first; the final expression is what "Add to Library" keeps.
    auto library = std::make_shared<platform::Menu>("Function Library");
    KRPreferencesController::functionController().populateMenu(*library, this, "addFunctionCallback:",
                                                                finalExpression_->currentString());
    auto libraryItem = platform::MenuItem::create("Function Library");
    libraryItem->setSubmenu(std::move(library));
    menu->addItem(std::move(libraryItem));
    menu->addItem(platform::MenuItem::separatorItem());
    for (const AddItem& item : kAddItems) menu->addItem(platform::MenuItem::createWithAction(item.title, this, item.action));
    addClientSupplierMenus(*menu);
    return menu;
}

void KRParameterNumberFromExpression::addFunctionCallback(platform::MenuItem& item) {
    // The pointer form of any_cast gives null for an item that carries no string, where the
    // reference form would throw.
    const auto* expression = std::any_cast<std::string>(&item.representedObject());
    if (!expression) return;
    insideUndoStream([&] { finalExpression_->setStringValue(*expression); });
}

void KRParameterNumberFromExpression::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "addFunctionCallback:") {
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) addFunctionCallback(*item);
        return;
    }
    // An action found in the table adds its line and stops. Everything else goes on to the base
    // class.
    for (const AddItem& item : kAddItems)
        if (action == item.action) {
            addEntry(item.type);
            return;
        }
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
    // Anything but a dictionary leaves the variable as it is, including its lines and kept value.
    if (!dictionary.isDictionary()) return;
    KRParameterController::fillFromPropertyList(dictionary);
    restoreLines(dictionary.get("Variables"));
    valuesAreUpToDate_ = false;
}

// ---- the panel ----

void KRParameterNumberFromExpression::containingView() {
    // Asked before the base call, so it tells whether the view was still missing when the request
    // came in. An existing panel is not built a second time.
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    if (!fresh) return;
    if (!valueField_) valueField_ = std::make_shared<platform::TextField>();
    panelView_ = std::make_shared<platform::View>();
    panelView_->setFrameSize(KRVariable::kRowWidth, kPanelMargin);
    helpText_ = std::make_shared<platform::TextField>();
    helpText_->setEditable(false);
    helpText_->setStringValue(kHelpText);
    listView_ = std::make_shared<VQViewList>();
    panelView_->addSubview(listView_);
    panelView_->addSubview(helpText_);
    lineList().setAcceptableDraggedTypes({Line::dragTypeFor(document())});
    // A new list shows no rows yet: the next layout counts them all.
    resetLinesInView();
    lineList().connectViewList(listView_);
    adjustView();
    forceViewReset();
}

void KRParameterNumberFromExpression::disconnectUI() {
    // The list is detached from its view before the view is released. The check avoids asking for
    // a line list that was not made yet.
    if (hasLineList()) lineList().disconnectViewList();
    listView_.reset();
    helpText_.reset();
    panelView_.reset();
    valueField_.reset();
    for (const auto& line : linesOfType<Line>()) line->disconnectUI();
    KRParameterController::disconnectUI();
}

void KRParameterNumberFromExpression::adjustView() {
    KRLineListOwner::adjustView();
    // The row shows a line's settings as its own lines.
    if (row() && row()->linesPlaced) placeRowLines();
    if (!panelView_) return;
    lineList().forceViewReset();
    const bool noLines = numberOfLines() == 0;
    // A list 100 points high gives a panel of 126. The list is refreshed above so that its height
    // is read afterwards, and without lines the fixed height replaces the sum.
    double target = listView_ ? listView_->frame().height + kPanelMargin : kPanelMargin;
    if (noLines) target = kEmptyPanelHeight;
    if (listView_) listView_->setHidden(noLines);
    if (helpText_) helpText_->setHidden(!noLines);
    // An unchanged height ends here, so the list holding the panel is told only about real
    // changes.
    if (target == panelView_->height()) return;
    panelView_->setFrameSize(panelView_->width(), target);
    if (listView_) listView_->setFrameOrigin({0, 0});
    // The list of variables that holds the panel moves the rows below it.
    if (auto* holder = dynamic_cast<VQViewList*>(panelView_->superview())) holder->frameChanged(*panelView_);
}

std::vector<KRVariable::RowLine> KRParameterNumberFromExpression::rowLines() {
    std::vector<RowLine> lines{KRVariableSettingLines::setting(*this, "Expression"),
                               KRVariableSettingLines::readOut("Value", valueField_)};
    const std::vector<std::shared_ptr<Line>> all = linesOfType<Line>();
    if (all.empty()) {
        // The panel's help, short enough for a line.
        auto help = std::make_shared<platform::TextField>();
        help->setStringValue("Add lines from the gear menu");
        help->setEditable(false);
        lines.push_back({"", help});
    }
    int number = 0;
    for (const std::shared_ptr<Line>& line : all) {
        const std::string title = "Line " + std::to_string(++number);
        line->containingView();
        std::shared_ptr<platform::View> name = KRSettingControls::controlFor(&line->nameInput());
        if (name) name->setAccessibilityLabel(title + " Name");
        auto kind = std::make_shared<platform::TextField>();
        kind->setStringValue(line->type());
        lines.push_back(KRVariableSettingLines::readOut(title, kind));
        lines.push_back({"Name", name});
        for (const auto& [key, input] : line->namedInputs()) {
            std::shared_ptr<platform::View> control = KRSettingControls::controlFor(input.get());
            // The row's visible key is the same for each line of a kind, so the spoken label adds
            // the line's title to tell them apart.
            if (control) control->setAccessibilityLabel(title + " " + key);
            lines.push_back({key, control});
        }
        lines.push_back(KRVariableSettingLines::readOut(title + " =", line->valueField()));
    }
    return lines;
}

void KRParameterNumberFromExpression::forceViewReset() {
    // Evaluating first makes valueToReturn_ current before it is written into the field below.
    recomputeValues();
    for (const auto& line : linesOfType<Line>()) line->updateDisplayedValue();
    Line::convertNumberPutInto(valueToReturn_, valueField_.get());
    updateValidity();
}
