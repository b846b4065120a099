/*
 * Reads typed values out of token dictionaries, compares and joins token lists, and passes
 * questions on to the object a token names. The readers turn a missing key or a wrong kind into
 * none or empty text, so callers need no kind checks of their own. KRTokenQuestions casts its
 * object once, when built; most questions then go to the command if there is one, else to an input
 * owner that says it answers them. It keeps plain pointers, so the object must outlive it.
 */
#include "app/Settings/InputControllers/KRTokenList.h"

#include <cmath>

#include "app/Settings/InputControllers/KRCommandLink.h"

namespace KRTokens {

std::optional<int64_t> integer(const platform::PropertyList& token, const char* key) {
    const platform::PropertyList* v = token.get(key);
    if (!v) return std::nullopt;
    if (v->isInteger()) {
        // An unsigned value such as 2^63 has no int64_t form and reads as none instead of wrapping
        // to a negative number.
        if (v->isUnsignedInteger() && v->asUnsigned() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return v->asInteger();
    }
    if (v->isReal()) {
        double d = v->asReal();
        // The range is tested before the cast, since casting a double outside int64_t is
        // undefined. 3.0 gives 3, while 3.5, NaN and 1e300 give none.
        if (std::isfinite(d) && std::fabs(d) <= 9007199254740992.0 && d == std::trunc(d)) return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

std::optional<double> number(const platform::PropertyList& token, const char* key) {
    const platform::PropertyList* v = token.get(key);
    if (!v || !v->isNumber()) return std::nullopt;
    return v->asReal();
}

std::string text(const platform::PropertyList& token, const char* key) {
    const platform::PropertyList* v = token.get(key);
    // A missing key and a stored empty text look the same here; use has() to tell them apart.
    return v && v->isString() ? v->asString() : std::string();
}

void setInteger(platform::PropertyList& token, const char* key, int64_t value) { token.set(key, platform::PropertyList::integer(value)); }

bool sameList(const List& a, const List& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Comparing kinds first makes integer 1 and real 1.0 differ, however the values themselves
        // compare.
        if (a[i].kind() != b[i].kind() || a[i] != b[i]) return false;
    }
    return true;
}

List mergeTextBlocks(const List& list) {
    List out;
    for (const auto& e : list) {
        // Joining onto the last output piece collapses a run of any length: "a", "b", token, "c"
        // becomes "ab", token, "c". A lone empty piece is kept.
        if (e.isString() && !out.empty() && out.back().isString()) {
            out.back() = platform::PropertyList::string(out.back().asString() + e.asString());
            continue;
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace KRTokens

// A null object is allowed: both casts give null and every question goes unanswered.
KRTokenQuestions::KRTokenQuestions(KRDependencyBase* object)
    : object_(object),
      command_(dynamic_cast<KRCommandLink*>(object)),
      owner_(dynamic_cast<KRInputOwner*>(object)) {}

// Asks answers() first, so an owner is never sent a question it has not claimed.
KRInputOwner* KRTokenQuestions::owner(KROwnerQuestion question) const {
    return owner_ && owner_->answers(question) ? owner_ : nullptr;
}

bool KRTokenQuestions::answersLabelForTokenName() const {
    return command_ || owner(KROwnerQuestion::LabelForTokenName);
}

platform::PropertyList KRTokenQuestions::labelForTokenName(const std::string& label) const {
    if (command_) return command_->labelForTokenName(label);
    if (KRInputOwner* o = owner(KROwnerQuestion::LabelForTokenName)) return o->labelForTokenName(label);
    // The empty value also stands for "nobody answered"; answersLabelForTokenName tells whether
    // there was anyone to ask.
    return {};
}

bool KRTokenQuestions::answersLabelsFor() const { return command_ || owner(KROwnerQuestion::LabelsFor); }

std::vector<std::string> KRTokenQuestions::labelsFor(const KRDependencyBase& asker) const {
    if (command_) return command_->labelsFor(asker);
    if (KRInputOwner* o = owner(KROwnerQuestion::LabelsFor)) return o->labelsFor(asker);
    return {};
}

// None means the question went unanswered, which is not the same as false, so test for a value
// before using it.
std::optional<bool> KRTokenQuestions::propertyIsANumber(const std::string& label) const {
    if (command_) return command_->propertyIsANumber(label);
    if (KRInputOwner* o = owner(KROwnerQuestion::PropertyIsANumber)) return o->propertyIsANumber(label);
    return std::nullopt;
}

std::optional<bool> KRTokenQuestions::propertyIsADate(const std::string& label) const {
    if (command_) return command_->propertyIsADate(label);
    if (KRInputOwner* o = owner(KROwnerQuestion::PropertyIsADate)) return o->propertyIsADate(label);
    return std::nullopt;
}

std::optional<bool> KRTokenQuestions::propertyIsAText(const std::string& label) const {
    if (command_) return command_->propertyIsAText(label);
    if (KRInputOwner* o = owner(KROwnerQuestion::PropertyIsAText)) return o->propertyIsAText(label);
    return std::nullopt;
}

std::optional<std::string> KRTokenQuestions::changeParameterName(const std::string& label) const {
    if (command_) return command_->changeParameterName(label);
    if (KRInputOwner* o = owner(KROwnerQuestion::ChangeParameterName)) return o->changeParameterName(label);
    return std::nullopt;
}

// Unlike the label questions, this one does not consult command_; a command counts only if it is
// also an input owner claiming the question.
bool KRTokenQuestions::answersColumnForSerialNumber() const { return owner(KROwnerQuestion::ColumnForSerialNumber); }

KRColumnLink* KRTokenQuestions::columnForSerialNumber(int64_t serial) const {
    KRInputOwner* o = owner(KROwnerQuestion::ColumnForSerialNumber);
    return o ? o->columnForSerialNumber(serial) : nullptr;
}

bool KRTokenQuestions::answersInsideDrawing() const { return command_ || owner(KROwnerQuestion::InsideDrawing); }

KRGraphLink* KRTokenQuestions::insideDrawing() const {
    if (command_) return command_->insideDrawing();
    KRInputOwner* o = owner(KROwnerQuestion::InsideDrawing);
    return o ? o->insideDrawing() : nullptr;
}
