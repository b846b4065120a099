/*
 * Turns a text of two expressions into a lower and an upper bound. The parse comes from the base
 * class; range() evaluates it with the document's values and stores the result, while rangeOfValue
 * decides what counts as everything, invalid or a usable range. Text that gives no pair of numbers
 * leaves the range open instead of failing. The expand button, hidden while the text is the
 * default one, sets the text back to that default through performAction as one undoable step.
 */
#include "app/Settings/InputControllers/KRRangeInputController.h"

#include <cmath>
#include <limits>

#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

using namespace KRInputSupport;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// A range has no limit on its text.
const KRTextFieldInputController::Kind kRangeKind{"Range", "Range Change", 0};

// Cuts at every comma, also inside brackets: "1,5" gives two parts, "f(1,2),5" three, and an empty
// text one empty part. Callers must therefore check for exactly two.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
}  // namespace

KRExpressionParseCache& KRRangeInputController::parseCache() {
    static KRExpressionParseCache cache;
    return cache;
}

// The open and the invalid range carry opposite flags, so an invalid one differs from a real range
// of 0 to 0.
VQBoundingRange KRRangeInputController::everything() { return VQBoundingRange{-kInf, kInf, false, true}; }
VQBoundingRange KRRangeInputController::invalid() { return VQBoundingRange{0, 0, true, false}; }

KRRangeInputController::KRRangeInputController(const std::string& text)
    : KRExpressionInputController(kRangeKind, parseCache()) {
    setCurrentString(text);
}

// The button may outlive this controller, so it must not keep it as its target.
KRRangeInputController::~KRRangeInputController() { releaseExpandButton(); }

VQBoundingRange KRRangeInputController::rangeOfValue(const VQExprValue& value) {
    auto numbers = KRNumbersOfValue(value);
    if (!numbers || numbers->size() != 2) return everything();
    double start = (*numbers)[0], end = (*numbers)[1];
    // Equal bounds are allowed: 3,3 is a range of one value, while 5,2 is invalid. NaN is tested
    // by itself because a comparison with it is false and would let it through.
    if (std::isnan(start) || std::isnan(end) || start > end) return invalid();
    return VQBoundingRange{start, end, false, true};
}

VQBoundingRange KRRangeInputController::range() {
    KRDependencyBase::complainIfBroadcasting();
    // The stored range is used until it is marked out of date, including an open or invalid one.
    if (rangeUpToDate_) return rangeToReturn_;
    VQBoundingRange result = everything();
    if (const VQExpression::Ptr& parse = expression()) {
        if (parse->hasUnknowns()) {
            VQArgumentMap a;
            bool complete = true;
            KRDocumentLink* doc = document();
            for (const auto& name : parse->unknowns()) {
                std::optional<double> v = doc ? doc->valueForParameter(name) : std::nullopt;
                // One name without a value is enough to give up, and the range stays open. The
                // same goes when there is no document.
                if (!v) {
                    complete = false;
                    break;
                }
                a[name] = *v;
            }
            if (complete) result = rangeOfValue(parse->evaluateArrayOfNumbersWithArguments(&a));
        } else {
            result = rangeOfValue(parse->evaluateArrayOfNumbers());
        }
    }
    rangeToReturn_ = result;
    rangeUpToDate_ = true;
    return result;
}

// Evaluates with the given values in place of the document's, for a trial that neither reads nor
// changes the stored range.
VQBoundingRange KRRangeInputController::rangeOverwriteParameters(const std::map<std::string, double>& values) {
    const VQExpression::Ptr& parse = expression();
    if (!parse) return everything();
    if (!parse->hasUnknowns()) return rangeOfValue(parse->evaluateArrayOfNumbers());
    VQArgumentMap a;
    KRDocumentLink* doc = document();
    for (const auto& name : parse->unknowns()) {
        // Names that the caller supplies are not looked up in the document. A name known to
        // neither is left out of the arguments, and the evaluation decides the outcome.
        if (values.count(name) || !doc) continue;
        if (auto v = doc->valueForParameter(name)) a[name] = *v;
    }
    for (const auto& [name, v] : values) a[name] = v;
    return rangeOfValue(parse->evaluateArrayOfNumbersWithArguments(&a));
}

// An owner that answers the question sets its own default text; allValues and setEverything both
// follow it.
std::string KRRangeInputController::everythingText() {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::DefaultStringForRange)) return o->defaultStringForRange(*this);
    return kEverything;
}

// Compares texts, not bounds, so an open range written in another way does not count.
bool KRRangeInputController::allValues() { return currentString() == everythingText(); }

bool KRRangeInputController::containsInfinity() const {
    const VQExpression::Ptr& parse = expression();
    if (!parse) return true;
    VQArgumentMap a;
    // Names get NaN so that only an infinity written in the text is found, not one held by a
    // variable: a bound that is just a name becomes NaN, which isinf rejects.
    for (const auto& name : parse->unknowns()) a[name] = std::numeric_limits<double>::quiet_NaN();
    auto numbers = KRNumbersOfValue(parse->evaluateArrayOfNumbersWithArguments(&a));
    if (!numbers || numbers->size() != 2) return true;
    return std::isinf((*numbers)[0]) || std::isinf((*numbers)[1]);
}

bool KRRangeInputController::rangeIsDates() {
    auto parts = splitAtCommas(currentString());
    if (parts.size() != 2) return false;
    // With names, one date among the two parts is enough, since the other may be a variable of any
    // kind. Without names both parts must be dates.
    if (expression() && expression()->hasUnknowns()) {
        KRDocumentLink* doc = document();
        for (const auto& part : parts) {
            // A part that is a variable's name is judged by the variable alone; only other parts
            // are tested as date text.
            if (KRVariableLink* p = doc ? doc->valueParameterForName(part) : nullptr) {
                if (p->isDate()) return true;
            } else if (VQExpressionValue::isADate(part)) {
                return true;
            }
        }
        return false;
    }
    return VQExpressionValue::isADate(parts[0]) && VQExpressionValue::isADate(parts[1]);
}

std::optional<double> KRRangeInputController::evaluateString(const std::string& text) {
    VQExpression::Ptr e = VQExpression::createFromStringErrorHandler(text, nullptr);
    if (!e) return std::nullopt;
    const VQExpression::Ptr& parse = expression();
    VQExprValue v;
    if (!parse || !parse->hasUnknowns()) {
        v = e->evaluateNumber();
    } else {
        VQArgumentMap a;
        KRDocumentLink* doc = document();
        // Goes through the names of the whole range text, which include those of a part cut from
        // it. If any of them has no value the result is none, even if this part does not use it.
        for (const auto& name : parse->unknowns()) {
            std::optional<double> value = doc ? doc->valueForParameter(name) : std::nullopt;
            if (!value) return std::nullopt;
            a[name] = *value;
        }
        v = e->evaluateNumberWithArguments(a);
    }
    return v.isNumber() ? std::optional<double>(v.doubleValue()) : std::nullopt;
}

std::string KRRangeInputController::component(bool first) {
    VQBoundingRange r = range();
    double bound = first ? r.minR : r.maxR;
    auto parts = splitAtCommas(currentString());
    if (parts.size() == 2) {
        const std::string& part = first ? parts[0] : parts[1];
        auto v = evaluateString(part);
        // The typed text is returned only if it gives exactly the bound in use: for "2*3,10" the
        // first component is "2*3". For "5,2" the range is invalid with bounds of 0, so 5 does not
        // match and the bound is formatted instead.
        if (v && *v == bound) return part;
    }
    return VQNumberFormatter::convert(bound);
}

std::string KRRangeInputController::firstComponent() { return component(true); }
std::string KRRangeInputController::secondComponent() { return component(false); }

void KRRangeInputController::updateViewsForText() {
    if (!expandButton_) return;
    bool hide = allValues();
    if (expandButton_->isHidden() != hide) expandButton_->setHidden(hide);
}

// ---- Text --------------------------------------------------------------------------

void KRRangeInputController::setRangeStringRecordUndo(const std::string& text, bool recordUndo) {
    // An unchanged text ends here, so it records no undo step.
    if (text == currentString()) return;
    setTextRecordUndo(text, recordUndo);
}

void KRRangeInputController::setEverything(platform::ActionSender* sender) {
    // A read-only document ends this without a word, while a locked owner shows an alert at the
    // control that sent the action.
    if (documentIsReadOnly()) return;
    // A locked owner refuses this change like any other.
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", dynamic_cast<platform::View*>(sender), 70);
        return;
    }
    // Opens an undo stream only if none is running and closes only the one it opened. Inside a
    // running stream the change joins it, and the action name is left to whoever started it.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    setStringValue(everythingText());
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Remove Crop");
        endingAnUndoStream();
    }
}

// ---- Controls ------------------------------------------------------------------

void KRRangeInputController::setField(const std::shared_ptr<platform::TextField>& field) {
    adoptField(field_, field);
    if (field_) setCurrentString(field_->stringValue());
}

void KRRangeInputController::setExpandButton(const std::shared_ptr<platform::Button>& button) {
    // The old button is let go only if it still points here; another controller may have taken it
    // over meanwhile.
    if (expandButton_ && expandButton_ != button && expandButton_->target() == this) expandButton_->setTarget(nullptr);
    expandButton_ = button;
    if (!expandButton_) return;
    expandButton_->setTarget(this);
    expandButton_->setAction("setEverything:");
    // Brings the new button's visibility in line with the current text at once.
    updateViewsForText();
}

void KRRangeInputController::releaseExpandButton() {
    if (expandButton_ && expandButton_->target() == this) expandButton_->setTarget(nullptr);
    expandButton_.reset();
}

void KRRangeInputController::disconnectUI() {
    KRExpressionInputController::disconnectUI();
    releaseExpandButton();
}

void KRRangeInputController::moveUIFrom(KRDependencyBase* other) {
    if (!other) {
        VQMessageCenter::seriousErrorMessage("Not connected");
        return;
    }
    KRExpressionInputController::moveUIFrom(other);
}

void KRRangeInputController::moveExtrasFrom(KRTextFieldInputController& from) {
    auto& other = static_cast<KRRangeInputController&>(from);
    // Kept in a local pointer because releasing clears the other controller's member. The cast
    // above is unchecked, so the caller must pass a range input.
    auto button = other.expandButton_;
    other.releaseExpandButton();
    setExpandButton(button);
}

// ---- Editing -----------------------------------------------------------------------

std::optional<std::string> KRRangeInputController::messageForText(const VQExpressionErrorHandler& errors) {
    const VQExpression::Ptr& parse = expression();
    // With two entries only undefined names or a reversed range are worth a message: 5,2 is
    // reported, 3,3 is not, and neither is a pair with an infinite bound. An empty string means
    // that there is nothing to report.
    if (parse && parse->numberOfEntries() == 2) {
        if (parse->hasUnknowns()) return undefinedNamesMessage();
        auto numbers = KRNumbersOfValue(parse->evaluateArrayOfNumbers());
        if (numbers && numbers->size() == 2 && std::isfinite((*numbers)[0]) && std::isfinite((*numbers)[1]) &&
            (*numbers)[1] < (*numbers)[0])
            return "Since the first number (start of the range) is larger than the second number (the end of the range) "
                   "the range is empty.";
        return std::string();
    }
    // An empty text shows nothing and leaves an alert as it is.
    if (currentString().empty()) return std::nullopt;
    std::string message = parseErrorMessage(errors);
    if (message.empty()) {
        // Three or more entries suggest a date typed with commas, such as 2013,5,7, so that
        // message adds the date formats.
        int entries = parse ? parse->numberOfEntries() : 0;
        message = entries >= 3 ? "Needs to have two components, separated by a comma (,).\nIf you are typing in a date, "
                                 "use the format yyyy:MM:dd, yyyy:MM:dd:hh:mm or yyyy:MM:dd:hh:mm:ss, e.g. 2013:5:7, or "
                                 "2013:5:7:11:17."
                               : "Needs to have two components, separated by a comma (,)";
    }
    return message;
}

std::string KRRangeInputController::editingReportDetail() const {
    return " (Coming from " + (usedInside() ? usedInside()->className() : std::string("nil")) + ")";
}

void KRRangeInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    // Must match the action name given to the button in setExpandButton, or the press would go to
    // the base class.
    if (action == "setEverything:")
        setEverything(&sender);
    else
        KRExpressionInputController::performAction(action, sender);
}

bool KRRangeInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::DefaultStringForRange || KRExpressionInputController::answers(question);
}
