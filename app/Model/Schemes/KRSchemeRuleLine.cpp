/*
 * Holds the condition of a rule line as a kind and three inputs, of which the kind selects one:
 * the value for 1, the range for 2 to 5, the pattern for 6. The inputs not selected keep their
 * contents and are saved too, so switching the kind and back brings the earlier text up again.
 * rule() hands out the selected input's content, and entryChangedAlreadySentFor holds back notices
 * from the others. The same four names key the saved dictionary and the undo records.
 */
#include "app/Model/Schemes/KRSchemeRuleLine.h"

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"

// A new line starts as a value rule for 1, with a range and a pattern ready for when the kind is
// switched.
KRSchemeRuleLine::KRSchemeRuleLine()
    : type_(std::make_shared<KRMenuInputController>(1)),
      value_(std::make_shared<KRNumberInputController>("1")),
      range_(std::make_shared<KRRangeInputController>("0,1")),
      match_(std::make_shared<KRTextInputController>("*")) {}

KRSchemeRuleLine::~KRSchemeRuleLine() = default;

int32_t KRSchemeRuleLine::kind() const { return type_->whichTagSelected(); }

KRSchemeRule KRSchemeRuleLine::rule() {
    KRSchemeRule r;
    r.kind = kind();
    // One of the three contents is filled in; the others stay as KRSchemeRule sets them up, so
    // readers must look at kind first.
    if (r.kind == 1) r.value = value_->number();
    else if (r.kind >= 2 && r.kind <= 5) r.range = range_->range();
    else r.match = match_->stringValue();
    return r;
}

void KRSchemeRuleLine::applySuggestionEntry(const platform::PropertyList& entry) {
    const platform::PropertyList* text = entry.get("String");
    const platform::PropertyList* tag = entry.get("Tag");
    if (text && text->isString() && tag && tag->isNumber()) {
        const int32_t k = int32_t(tag->asInteger());
        // The kind goes first because entryChangedAlreadySentFor judges the next change by it.
        // With tag 3 and the text "0,5", the kind becomes 3 and the range's change then passes; in
        // the other order a line of kind 1 would swallow it.
        type_->setTagRecordUndo(k, true);
        if (k == 1) value_->setNumberStringRecordUndo(text->asString(), true);
        else if (k >= 2 && k <= 5) range_->setRangeStringRecordUndo(text->asString(), true);
        else if (k == 6) match_->setStringValueRecordUndo(text->asString(), true);
    }
    // Applied on its own, even when the entry has no usable text and tag.
    if (const platform::PropertyList* title = entry.get("Title"); title && title->isString())
        setTitleRecordUndo(title->asString(), true);
}

// With kind 1, an edit of the range or the pattern stops here, since it cannot alter the rule. The
// kind's own input is not filtered, so a switch of kind gets through.
void KRSchemeRuleLine::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    const int32_t k = kind();
    if (supplier == value_.get() && k != 1) return;
    if (supplier == range_.get() && (k == 1 || k == 6)) return;
    if (supplier == match_.get() && k != 6) return;
    KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
}

bool KRSchemeRuleLine::answers(KROwnerQuestion question) const {
    if (question == KROwnerQuestion::InsideVariable) return listOwner() != nullptr;
    return KRSchemeLine::answers(question);
}

std::string KRSchemeRuleLine::nameForTarget(const KRDependencyBase& target) const {
    if (&target == type_.get()) return "Type";
    if (&target == value_.get()) return "Value";
    if (&target == range_.get()) return "Range";
    if (&target == match_.get()) return "Match";
    // A subclass with further inputs has to test for them before calling this, as an empty name
    // cannot be found again on undo.
    return "";
}

KRDependencyBase* KRSchemeRuleLine::targetForName(const std::string& name) const {
    if (name == "Type") return type_.get();
    if (name == "Value") return value_.get();
    if (name == "Range") return range_.get();
    if (name == "Match") return match_.get();
    return nullptr;
}

void KRSchemeRuleLine::saveRule(platform::PropertyList& dictionary, const platform::PropertyList& context) const {
    dictionary.set("Type", type_->propertyList(context));
    dictionary.set("Value", value_->propertyList(context));
    dictionary.set("Range", range_->propertyList(context));
    dictionary.set("Match", match_->propertyList(context));
}

void KRSchemeRuleLine::fillRule(const platform::PropertyList& dictionary) {
    // Each input is set only if its key is present, so a partial dictionary changes just the parts
    // it names.
    if (const platform::PropertyList* v = dictionary.get("Type")) type_->setFromPropertyList(*v);
    if (const platform::PropertyList* v = dictionary.get("Value")) value_->setFromPropertyList(*v);
    if (const platform::PropertyList* v = dictionary.get("Range")) range_->setFromPropertyList(*v);
    if (const platform::PropertyList* v = dictionary.get("Match")) match_->setFromPropertyList(*v);
}
