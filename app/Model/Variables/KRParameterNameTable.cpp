/*
 * Builds the table in two walks, since a name can be judged only after all names are counted: the
 * first collects and counts, the second gives the verdicts and fills the table. listed_ keeps
 * parameters with bad or repeated names too, while table_ has one included parameter for each full
 * name. Look-ups go through live before they use a raw pointer. They do not rebuild, so the owner
 * has to see to it that the table is current.
 */
#include "app/Model/Variables/KRParameterNameTable.h"

#include <algorithm>
#include <set>

#include "app/Model/Variables/KRVariable.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQStringAdditions.h"

namespace {
// {"A", "B"} gives "A:B", and no names give an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ":" : "") + names[i];
    return out;
}

void sortForUser(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        VQComparisonResult r = finderCompare(a, b);
        // Names that compare as the same to a user but differ in their characters are ordered by
        // plain comparison, so their order does not vary between calls.
        return r == VQComparisonResult::same ? a < b : r == VQComparisonResult::ascending;
    });
}
}  // namespace

bool KRParameterNameTable::isReservedName(const std::string& name) {
    static const std::set<std::string> reserved = {"pi", "\u03C0", "e",   "Inf",     "inf",
                                                   "\u221E", "nan", "NaN", "\u02DA", "\u00B0"};
    return reserved.count(name) > 0;
}

// The raw pointer may dangle once the weak one has expired, so it is handed out only after this
// test.
KRParameterController* KRParameterNameTable::live(const Listed& entry) const {
    return entry.node.expired() ? nullptr : entry.parameter;
}

KRParameterListChange KRParameterNameTable::rebuild(const std::vector<KRVariable*>& list,
                                                     KRParameterController* animation) {
    std::set<std::string> before;
    for (const auto& [name, entry] : table_) before.insert(name);

    // First walk: full names, counted.
    listed_.clear();
    std::vector<std::string> groups;
    std::map<std::string, int> counts;
    for (KRVariable* v : list) {
        if (!v) continue;
        if (v->collapserType() == 1) {
            groups.push_back(v->name());
            continue;
        }
        if (v->collapserType() == 2) {
            // An end marker without an open group is ignored; popping an empty vector would be
            // undefined.
            if (!groups.empty()) groups.pop_back();
            continue;
        }
        auto* p = dynamic_cast<KRParameterController*>(v);
        if (!p) continue;
        std::string full = groups.empty() ? p->name() : joined(groups) + ":" + p->name();
        if (!full.empty()) ++counts[full];
        listed_.push_back({p->weak_from_this(), p, full});
    }
    // The slider belongs to no group, so it competes with the full names of ungrouped parameters:
    // a slider "t" and an ungrouped "t" make 2, and both are refused.
    if (animation && !animation->name().empty()) ++counts[animation->name()];
    auto verdict = [&](const std::string& plain, const std::string& full) -> std::optional<std::string> {
        // The plain name is tested here because a nameless parameter in group "A" has the full
        // name "A:", which is not empty.
        if (plain.empty()) return std::string(kNoName);
        if (counts[full] > 1) return std::string(kUsedTwice);
        // The full name is tested, so "pi" is refused outside a group, while "A:pi" passes.
        if (isReservedName(full)) return std::string(kReserved);
        return std::nullopt;
    };

    // Second walk: verdicts, validity, the table.
    table_.clear();
    for (const Listed& entry : listed_) {
        std::optional<std::string> reason = verdict(entry.parameter->name(), entry.fullName);
        // The verdict goes in before updateValidity, so that validity is worked out with this
        // build's verdict and not the last one's.
        entry.parameter->setNameValidityReasonWhyInvalid(!reason, reason);
        entry.parameter->updateValidity();
        if (entry.parameter->variableShouldBeIncluded() && !table_.count(entry.fullName))
            table_[entry.fullName] = entry;
    }
    animation_.reset();
    if (animation) {
        std::optional<std::string> reason = verdict(animation->name(), animation->name());
        animation->setNameValidityReasonWhyInvalid(!reason, reason);
        animation->updateValidity();
        animation_ = Listed{animation->weak_from_this(), animation, animation->name()};
        // The slider is entered last and does not displace a parameter that already has the name.
        if (animation->isValid() && !table_.count(animation->name())) table_[animation->name()] = *animation_;
    }
    current_ = true;

    // Only names are compared: renaming "a" to "b" reports "b" added and "a" removed, but a name
    // that passed to another parameter is in neither list.
    KRParameterListChange change;
    for (const auto& [name, entry] : table_)
        if (!before.count(name)) change.added.push_back(name);
    for (const std::string& name : before)
        if (!table_.count(name)) change.removed.push_back(name);
    return change;
}

KRParameterController* KRParameterNameTable::parameterForFullName(const std::string& name) const {
    auto it = table_.find(name);
    return it == table_.end() ? nullptr : live(it->second);
}

std::optional<double> KRParameterNameTable::valueForParameter(const std::string& name) const {
    KRDependencyBase::complainIfBroadcasting();
    KRParameterController* p = parameterForFullName(name);
    // An unknown name and a text parameter give the same answer, none.
    if (!p || !p->isNumber()) return std::nullopt;
    return p->valueOfVariable();
}

std::optional<std::string> KRParameterNameTable::stringForParameter(const std::string& name) const {
    KRDependencyBase::complainIfBroadcasting();
    KRParameterController* p = parameterForFullName(name);
    if (!p || !p->isString()) return std::nullopt;
    return p->valueOfString();
}

KRParameterController* KRParameterNameTable::valueParameterForName(const std::string& name) const {
    KRParameterController* p = parameterForFullName(name);
    return p && p->isNumber() ? p : nullptr;
}

KRParameterController* KRParameterNameTable::stringParameterForName(const std::string& name) const {
    KRParameterController* p = parameterForFullName(name);
    return p && p->isString() ? p : nullptr;
}

bool KRParameterNameTable::parameterIsNumber(const std::string& name) const {
    KRParameterController* p = parameterForFullName(name);
    return p && p->isNumber();
}

bool KRParameterNameTable::parameterIsString(const std::string& name) const {
    KRParameterController* p = parameterForFullName(name);
    return p && p->isString();
}

bool KRParameterNameTable::parameterIsDate(const std::string& name) const {
    KRParameterController* p = parameterForFullName(name);
    return p && p->isDate();
}

bool KRParameterNameTable::valueParameterIsValid(const std::string& name) const {
    KRParameterController* p = valueParameterForName(name);
    return p && p->variableShouldBeIncluded();
}

bool KRParameterNameTable::valueParameterIsCyclic(const std::string& name) const {
    // Looked up without regard to type, so a text parameter can be reported as cyclic too.
    KRParameterController* p = parameterForFullName(name);
    return p && p->isCyclic();
}

std::vector<std::string> KRParameterNameTable::listOfNumericalParameters() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : table_)
        if (KRParameterController* p = live(entry); p && p->isNumber()) names.push_back(name);
    sortForUser(names);
    return names;
}

std::vector<std::string> KRParameterNameTable::listOfParameterNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : table_)
        if (live(entry)) names.push_back(name);
    sortForUser(names);
    return names;
}

std::optional<std::string> KRParameterNameTable::fullNameOfVariable(const KRVariable* variable) const {
    if (!variable) {
        VQMessageCenter::seriousErrorMessage("No variable handed in");
        return std::nullopt;
    }
    // Searched by pointer, as the table is keyed by name. A parameter that was left out of the
    // table ends in the report below, like one the document does not have.
    for (const auto& [name, entry] : table_)
        if (live(entry) == variable) return name;
    VQMessageCenter::seriousErrorMessage("Could not find the variable");
    return std::nullopt;
}

KRParameterController* KRParameterNameTable::parameterWithName(const std::string& name) const {
    for (const Listed& entry : listed_)
        if (KRParameterController* p = live(entry); p && p->variableShouldBeIncluded() && entry.fullName == name)
            return p;
    // The slider is found here by its name alone, even when it is not valid and so not in the
    // table.
    if (animation_ && live(*animation_) && animation_->parameter->name() == name) return animation_->parameter;
    return nullptr;
}

int KRParameterNameTable::changeParameterWithValue(const std::string& name, const std::string& value) const {
    // The parameters are collected first: setting a value may rebuild the table.
    std::vector<std::shared_ptr<KRDependencyBase>> targets;
    // The plain name is compared, so "x" sets both "A:x" and "B:x". The strong pointers keep the
    // targets alive while values are set.
    for (const Listed& entry : listed_)
        if (KRParameterController* p = live(entry); p && p->variableShouldBeIncluded() && p->name() == name)
            targets.push_back(entry.node.lock());
    if (animation_ && live(*animation_) && animation_->parameter->name() == name && animation_->parameter->isValid())
        targets.push_back(animation_->node.lock());
    int set = 0;
    for (const auto& node : targets)
        if (auto* p = dynamic_cast<KRParameterController*>(node.get())) {
            p->setValue(value);
            // Counts the calls of setValue, whatever the parameter makes of the text.
            ++set;
        }
    return set;
}
