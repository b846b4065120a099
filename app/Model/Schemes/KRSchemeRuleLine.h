#pragma once
// A line of a colour or marker scheme: the rule it stands for, chosen by its
// kind (1 a value, 2 to 5 a range with open or closed ends, 6 a text
// pattern), and a title for legends. The line passes on only the changes
// that matter for its kind; a suggestion entry ({"String", "Tag", "Title"})
// sets the kind, its input and the title with undo.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Model/Schemes/KRColorSchemeMatching.h"
#include "app/Model/Schemes/KRSchemeLine.h"

class KRMenuInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRTextInputController;

class KRSchemeRuleLine : public KRSchemeLine {
public:
    ~KRSchemeRuleLine() override;

    KRMenuInputController& type() const { return *type_; }
    KRNumberInputController& value() const { return *value_; }
    KRRangeInputController& range() const { return *range_; }
    KRTextInputController& match() const { return *match_; }
    int32_t kind() const;
    // Any kind outside 1 to 5 is a pattern rule.
    KRSchemeRule rule();
    virtual std::string titleValue() const = 0;
    virtual void setTitleRecordUndo(const std::string& title, bool recordUndo) = 0;
    void applySuggestionEntry(const platform::PropertyList& entry);

    // Changes of the inputs; what does not matter for the kind is dropped.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void entryChanged(KRDependencyBase*) override {}
    // The scheme's variable too.
    bool answers(KROwnerQuestion question) const override;
    // "Type", "Value", "Range", "Match" for the rule's inputs.
    std::string nameForTarget(const KRDependencyBase& target) const override;
    KRDependencyBase* targetForName(const std::string& name) const override;

protected:
    // Kind 1, value "1", range "0,1", pattern "*".
    KRSchemeRuleLine();
    // "Type", "Value", "Range" and "Match" of a line's dictionary.
    void saveRule(platform::PropertyList& dictionary, const platform::PropertyList& context) const;
    void fillRule(const platform::PropertyList& dictionary);

    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRNumberInputController> value_;
    std::shared_ptr<KRRangeInputController> range_;
    std::shared_ptr<KRTextInputController> match_;
};
