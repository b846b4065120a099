/*
 * Keeps one shared scratch pad with a text, lines offered for it by other code, and a small
 * calculator. Offered lines gather until addSubmenu turns them into menu items, and choosing one
 * appends its line through replaceText, which also records the undo step. In the calculator,
 * recompute parses one field into its slot and variableChanged evaluates the main slot with the
 * values of the others. The pad, the import destination and the constants live in function-local
 * statics, made on first use.
 */
#include "app/Foundation/Utilities/KRAmbrelScratch.h"

#include <set>

#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Menu.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExpressionArgument.h"
#include "shared/VQExpression/Handlers/VQExpressionErrorHandler.h"
#include "shared/VQExpression/Handlers/VQExpressionEvaluationErrorHandler.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

namespace {

using PL = platform::PropertyList;
constexpr const char* kAddToScratch = "Add to Scratch";
constexpr const char* kAddAction = "addToScratchView:";

std::unique_ptr<KRAmbrelScratch>& sharedPad() {
    static std::unique_ptr<KRAmbrelScratch> pad;
    return pad;
}

KRAmbrelScratch::ImportDestination& destination() {
    static KRAmbrelScratch::ImportDestination d;
    return d;
}

// No values means the file has not been read yet; an empty map means it was read and gave no
// numbers.
struct Constants {
    std::string path;
    std::optional<std::map<std::string, double>> values;
};

Constants& constants() {
    static Constants c;
    return c;
}

}  // namespace

KRAmbrelScratch& KRAmbrelScratch::shared() {
    if (!sharedPad()) sharedPad() = std::make_unique<KRAmbrelScratch>();
    return *sharedPad();
}

// The import destination and the path of the constants file survive this; the next use makes a new
// pad and reads the file again.
void KRAmbrelScratch::resetForTesting() {
    sharedPad().reset();
    constants().values.reset();
}

void KRAmbrelScratch::setImportDestination(ImportDestination d) { destination() = std::move(d); }

// Constants are put into an expression when it is parsed, so expressions already parsed keep the
// old numbers until their field is recomputed.
void KRAmbrelScratch::setConstantsFile(std::string path) {
    constants().path = std::move(path);
    constants().values.reset();
}

// The fields are made here and not with the panel, so the calculator works before any window is
// shown, and a panel built again takes over the same fields with their contents.
KRAmbrelScratch::KRAmbrelScratch()
    : expressionField_(std::make_shared<platform::TextField>()),
      outputField_(std::make_shared<platform::TextField>()),
      unknownField_(std::make_shared<platform::TextField>()),
      unknownFieldY_(std::make_shared<platform::TextField>()),
      unknownFieldT_(std::make_shared<platform::TextField>()) {}

KRAmbrelScratch::~KRAmbrelScratch() = default;

// ---- the text ----

void KRAmbrelScratch::displayWindow() {
    // A closed panel is built anew. Its text area is filled from text_, so the text outlives the
    // window.
    if (!panel_ || panel_->isClosed()) loadLayout();
    panel_->orderFront();
    panel_->makeFirstResponder(textView_.get());
    ++timesShown_;
}

// The pair is the start and length, in bytes of the text, of what came in. Undoing calls this
// method again with the old text and pair, so that change registers its own inverse too.
void KRAmbrelScratch::replaceText(std::string text, std::pair<size_t, size_t> scrolled) {
    std::string before = std::move(text_);
    const std::pair<size_t, size_t> scrolledBefore = scrolled_;
    text_ = std::move(text);
    scrolled_ = scrolled;
    // The text area shows the text with the caret after what came in.
    if (textView_) {
        textView_->setString(text_);
        // The pair counts bytes, so the part of the text before the caret is measured by the
        // view's own lengthOf. Appending "12" to "abc" passes {3, 3}, which puts the caret after
        // "abc", a line break and "12".
        textView_->setSelectedRange({platform::TextView::lengthOf(text_.substr(0, scrolled.first + scrolled.second)), 0});
        textView_->setNeedsDisplay();
    }
    undo_.registerUndo([this, before = std::move(before), scrolledBefore] { replaceText(before, scrolledBefore); });
}

void KRAmbrelScratch::appendSingleLine(const std::optional<std::string>& line) {
    if (!line) return;
    if (!panel_) displayWindow();
    std::string added = *line;
    // The line break goes in front of the new line only if the text does not already end with one,
    // and it belongs to the inserted part that the caret is placed after.
    if (!text_.empty() && text_.back() != '\n') added.insert(added.begin(), '\n');
    const size_t at = text_.size();
    replaceText(text_ + added, {at, added.size()});
    undo_.setActionName("Typing");
}

// ---- offered lines ----

void KRAmbrelScratch::localAddStringToContextSubMenu(const std::optional<std::string>& line,
                                                     const std::optional<std::string>& description) {
    if (!line) return;
    PL entry = PL::dictionary();
    entry.set("Line", PL::string(*line));
    entry.set("Description", PL::string(description.value_or(*line)));
    addedToContextMenu_.push_back({std::move(entry), {}});
}

void KRAmbrelScratch::localAddListToScratch(const platform::PropertyList& list, std::any icon) {
    for (size_t i = 0; i < list.size(); ++i) addedToContextMenu_.push_back({*list.at(i), icon});
}

void KRAmbrelScratch::addListToScratch(const platform::PropertyList& list, std::any icon) {
    // Tested before shared(), so an empty list or a value of another kind does not create the pad.
    if (!list.isArray() || list.size() == 0) return;
    shared().localAddListToScratch(list, std::move(icon));
}

// Takes over the gathered offers, so each menu shows only what was offered since the last call.
// They stay in inCaseItIsCalled_ because the items carry indexes into it; the list must not change
// until the next menu is built.
void KRAmbrelScratch::addSubmenu(platform::Menu& menu) {
    inCaseItIsCalled_ = std::move(addedToContextMenu_);
    addedToContextMenu_.clear();
    if (inCaseItIsCalled_.empty()) return;
    auto submenu = std::make_shared<platform::Menu>(kAddToScratch);
    std::set<std::string> seen;
    bool lastIsSeparator = true;  // nothing added yet counts as a separator
    for (size_t i = 0; i < inCaseItIsCalled_.size(); ++i) {
        const Offer& offer = inCaseItIsCalled_[i];
        const PL* line = offer.entry.get("Line");
        // The first offer of a line wins. For A, separator, A, separator, B the menu gets A, one
        // separator and B: the second A is skipped, and the separator after it finds another
        // already last.
        if (line && line->isString() && !seen.insert(line->asString()).second) continue;
        const PL* description = offer.entry.get("Description");
        if (description && description->isString()) {
            // The tag is the index in the offers, not the position in the submenu, so it stays
            // right when duplicates are left out; B in that example has tag 4.
            auto item = platform::MenuItem::createWithAction(description->asString(), this, kAddAction, int(i));
            if (offer.icon.has_value()) item->setRepresentedObject(offer.icon);
            submenu->addItem(std::move(item));
            lastIsSeparator = false;
        } else if (!lastIsSeparator) {
            submenu->addItem(platform::MenuItem::separatorItem());
            lastIsSeparator = true;
        }
    }
    // A separator is added before it is known whether an item follows, so one left at the end is
    // removed here.
    if (submenu->numberOfItems() > 0 && lastIsSeparator) submenu->removeItemAtIndex(submenu->numberOfItems() - 1);
    auto head = platform::MenuItem::createWithAction(kAddToScratch, this, kAddAction);
    head->setSubmenu(submenu);
    menu.insertItemAtIndex(std::move(head), 0);
}

// An index outside the offers or an entry without a text line does nothing.
void KRAmbrelScratch::addToScratchView(int64_t index) {
    if (index < 0 || size_t(index) >= inCaseItIsCalled_.size()) return;
    const PL* line = inCaseItIsCalled_[size_t(index)].entry.get("Line");
    if (line && line->isString()) appendSingleLine(line->asString());
}

void KRAmbrelScratch::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == kAddAction) {
        // The item that opens the submenu has the same action but stands for no offer, so it is
        // left out here.
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender); item && !item->submenu()) addToScratchView(item->tag());
    } else if (action == "import:") {
        import();
    } else if (action == "displayWindow:") {
        displayWindow();
    } else if (action == "recompute:") {
        if (auto* field = dynamic_cast<platform::TextField*>(&sender))
            if (std::optional<Field> which = fieldOf(*field)) recompute(*which);
    }
}

// ---- the calculator ----

const std::map<std::string, double>& KRAmbrelScratch::knownConstants() {
    Constants& c = constants();
    if (!c.values) {
        // The map is made before reading, so a missing or unreadable file leaves it empty and is
        // not read again on every recompute. Entries that are not numbers are passed over.
        c.values.emplace();
        std::optional<PL> list;
        if (!c.path.empty()) list = platform::PropertyListCodec::readFile(c.path);
        if (list && list->isDictionary())
            for (const std::string& name : list->keys())
                if (const PL* v = list->get(name); v && v->isNumber()) (*c.values)[name] = v->asReal();
    }
    return *c.values;
}

// Returns the slot itself, so recompute can clear and fill it through the reference.
std::shared_ptr<const VQExpression>& KRAmbrelScratch::expressionFor(Field field) {
    switch (field) {
        case Field::X: return unknownExpression_;
        case Field::Y: return unknownExpressionY_;
        case Field::T: return unknownExpressionT_;
        default: return mainExpression_;
    }
}

platform::TextField& KRAmbrelScratch::fieldFor(Field field) {
    switch (field) {
        case Field::X: return *unknownField_;
        case Field::Y: return *unknownFieldY_;
        case Field::T: return *unknownFieldT_;
        default: return *expressionField_;
    }
}

void KRAmbrelScratch::setFieldText(Field field, const std::string& text) {
    fieldFor(field).setStringValue(text);
    // Evaluation uses the parsed slots, so a new text has no effect on the result until its field
    // is recomputed.
    recompute(field);
}

void KRAmbrelScratch::recompute(Field field) {
    const std::map<std::string, double>& known = knownConstants();
    std::shared_ptr<const VQExpression>& slot = expressionFor(field);
    // Cleared before parsing, so a field whose new text fails does not leave its earlier
    // expression in use.
    slot.reset();
    VQExpressionErrorHandler errors;
    std::shared_ptr<const VQExpression> parsed = VQExpression::createFromStringErrorHandler(fieldFor(field).stringValue(), &errors);
    if (parsed && !known.empty()) {
        VQExpression::ReplacementMap values;
        for (const auto& [name, value] : known) values[name].number = value;
        // Constants go in before the test for unknowns below, so an x field may hold an expression
        // that names a constant and still count as computable.
        parsed = parsed->insertValues(values);
    }
    // An error in the main expression is shown in full. A failure in another field is mentioned
    // only when the main expression has exactly one unknown.
    if (!parsed) {
        if (field == Field::Expression)
            showOutput(errors.errorString());
        else if (mainExpression_ && mainExpression_->numberOfUnknowns() == 1)
            showOutput("Need to specify the unknown variable.");
        return;
    }
    // The fields for x, y and t must come down to a value of their own; one that names a further
    // unknown is not stored.
    if (field != Field::Expression && parsed->hasUnknowns()) {
        showOutput("Unknown can't be computed.");
        return;
    }
    slot = std::move(parsed);
    variableChanged();
}

void KRAmbrelScratch::showOutput(std::string text) {
    outputField_->setStringValue(std::move(text));
    outputField_->setNeedsDisplay();
}

// Answers with either a number or the message to show in its place. No arguments are passed to the
// evaluation, because recompute stores only expressions without unknowns for these fields.
KRAmbrelScratch::Unknown KRAmbrelScratch::valueOf(Field field, const std::string& emptyMessage,
                                                  const std::string& notANumber) {
    const std::shared_ptr<const VQExpression>& expression = expressionFor(field);
    VQExpressionEvaluationErrorHandler errors;
    VQExprValue value;
    if (expression) value = expression->evaluateExpressionErrorHandler(nullptr, &errors);
    if (value.isNone()) {
        // A slot without an expression gets the message for an empty field, even if the field
        // holds text that could not be parsed.
        if (fieldFor(field).stringValue().empty() || !expression) return {std::nullopt, emptyMessage};
        return {std::nullopt, errors.errorString()};
    }
    if (!value.isNumber()) return {std::nullopt, notANumber};
    return {value.doubleValue(), {}};
}

// Binds the unknowns y and t by name first; one name may then be left, and it takes the value of
// the x field whatever it is called. In "a*y+t" the x field therefore supplies a. The first value
// that is missing ends the work with its message.
void KRAmbrelScratch::variableChanged() {
    auto hasEntry = [](const std::shared_ptr<const VQExpression>& e) { return e && !e->isEmpty(); };
    // Without a main expression, or with all four fields empty, the result is blanked instead of
    // showing an error.
    if (!mainExpression_ || !(hasEntry(mainExpression_) || hasEntry(unknownExpression_) ||
                              hasEntry(unknownExpressionY_) || hasEntry(unknownExpressionT_))) {
        showOutput("");
        return;
    }
    std::set<std::string> unknowns = mainExpression_->unknowns();
    VQArgumentMap arguments;
    struct Named {
        const char* name;
        Field field;
        const char* empty;
        const char* notANumber;
    };
    for (const Named& n : {Named{"y", Field::Y, "No value specified in \"y\"", "Unknown argument, y needs to be a number."},
                           Named{"t", Field::T, "No variable specified in \"t\"", "Unknown argument, t needs to be a number."}}) {
        // A field whose name the main expression does not use is not evaluated, so a mistake in it
        // does not hide the result.
        if (!unknowns.count(n.name)) continue;
        const Unknown u = valueOf(n.field, n.empty, n.notANumber);
        if (!u.value) {
            showOutput(u.message);
            return;
        }
        arguments[n.name] = *u.value;
        unknowns.erase(n.name);
    }
    // Counted after y and t are taken out: "x+y+t" leaves one name and passes, while "x+y+z"
    // leaves x and z and stops here.
    if (unknowns.size() > 1) {
        showOutput("too many unknowns can only have three (and two of them then have to be y and t)");
        return;
    }
    if (unknowns.size() == 1) {
        const Unknown u = valueOf(Field::X, "No variable specified in \"x\"", "Unknown argument needs to be a number.");
        if (!u.value) {
            showOutput(u.message);
            return;
        }
        arguments[*unknowns.begin()] = *u.value;
    }
    VQExpressionEvaluationErrorHandler errors;
    const VQExpressionArgument context = VQExpressionArgument::argumentList(arguments);
    const VQExprValue value = mainExpression_->evaluateExpressionErrorHandler(arguments.empty() ? nullptr : &context, &errors);
    // A digit setting of 1 or less falls back to 15 significant digits, about what a double holds
    // reliably.
    const auto formatter = VQNumberFormatter::createWithSignificantDigits(howManyDigits_ > 1 ? howManyDigits_ : 15);
    if (value.isNone()) {
        // An empty main expression can get this far when another field has an entry; it shows
        // nothing, not an evaluation error.
        showOutput(mainExpression_->isEmpty() ? std::string() : errors.errorString());
    } else if (value.isNumber()) {
        showOutput(formatter->convertNumber(value.doubleValue()));
    } else if (value.isList()) {
        const std::vector<VQExprValue>& elements = value.list()->expressionOutput();
        std::string shown;
        for (size_t i = 0; i < elements.size(); ++i) {
            if (!elements[i].isNumber()) continue;
            shown += formatter->convertNumber(elements[i].doubleValue());
            if (i + 1 < elements.size()) shown += ", ";
        }
        showOutput(shown);
    }
}

// ---- import ----

void KRAmbrelScratch::import() {
    // An empty text is ignored without a message. With no destination set, or one that answers
    // false, the user gets the same message, and the pad keeps its text in either case.
    if (text_.empty()) return;
    const ImportDestination& to = destination();
    if (!to || !to(text_)) VQMessageCenter::addMessage(kCouldNotCreateDocument);
}
