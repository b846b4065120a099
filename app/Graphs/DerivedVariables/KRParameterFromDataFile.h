#pragma once
// Variables that take one single number or text stored in the data file of
// a file-linked column group: the group ("Data File"), the variable's name
// in the file ("Variable Name"), and the time it is read at: the group's
// current time ("Time Option" tag 1) or "Overwrite Time" (any other tag;
// negative or not a number reads at 0). The group may also be a table
// subgroup of such a group: the variable is then a single value of its
// table, read where the subgroup names it (at the subgroup's time). The value is read when first wanted
// and kept until a setting, the group or its file changes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Variables/KRVariable.h"

class KRGroupSelectorController;
class KRDataColumnCollapserOpen;
class KRDataColumnQXBinFile;
class KRDataColumnQXBinTable;
class KRDynamicMenuInputController;
class KRMenuInputController;
class KRNumberInputController;

class KRParameterFromDataFile : public KRParameterController {
public:
    // The variable a file-linked group (or a table subgroup of one) offers
    // for a picked single value: a number for a single number (or date), a
    // text for a single text, named after the value and reading it; none for
    // anything else. The caller adds it to the document's list.
    static std::shared_ptr<KRParameterFromDataFile> createForFileVariable(KRDocumentLink* document,
                                                                          KRDataColumnCollapserOpen& owner,
                                                                          const std::string& variable);
    bool isDate() const override { return false; }
    bool localValidity() const override;
    std::optional<std::string> whyIsThisInvalid() const override;

    KRGroupSelectorController& dataFile() const { return *dataFile_; }
    KRDynamicMenuInputController& property() const { return *property_; }
    KRNumberInputController& overwriteTime() const { return *overwriteTime_; }
    KRMenuInputController& timeOption() const { return *timeOption_; }
    // The group and the variable, without undo (the parameter is new).
    void setSelectedGroup(KRColumnLink* group);
    void setSelectedVariable(const std::string& name);
    // The group whose file is read (that of a chosen subgroup), and the
    // chosen subgroup, if it is one.
    KRDataColumnQXBinFile* selectedGroup() const;
    KRDataColumnQXBinTable* selectedSubgroup() const;
    // The entry of the file that holds the variable at the time chosen; none
    // without a group or when the file has no such entry.
    std::optional<std::string> nameOfVariableInFile() const;

    void finishConnections() override;
    bool answers(KROwnerQuestion question) const override;
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override;
    // The overwrite time's slider runs over the variable's time values.
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // Settings read or linked without a change notice: the value is read again.
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    void establishDependencyConnections() override;

    // The value field (its model): the number with 9 significant digits (or
    // as an integer), the text as it is, empty without a value.
    void containingView() override;
    void disconnectUI() override;
    void forceViewReset() override;
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_; }

protected:
    // What the value field shows.
    virtual void showValueIn(platform::TextField& field) const = 0;
    // The names of the single values of this variant's kind that the
    // chosen group or subgroup offers.
    virtual std::vector<std::string> variableNames(KRDataColumnCollapserOpen& owner) const = 0;
    // Reads the entry into the cached value (dropped before).
    virtual void readEntry(KRDataColumnQXBinFile& group, const std::string& entry) const = 0;
    virtual void dropValue() const = 0;
    virtual bool hasValue() const = 0;
    void recomputeValues() const;
    // The time values the overwrite time's slider runs over: the variable's,
    // or those of a chosen subgroup's table.
    std::vector<double> timeValues() const;

private:
    std::shared_ptr<KRGroupSelectorController> dataFile_;
    std::shared_ptr<KRDynamicMenuInputController> property_;
    std::shared_ptr<KRNumberInputController> overwriteTime_;
    std::shared_ptr<KRMenuInputController> timeOption_;
    mutable bool valueUpToDate_ = false;
    std::shared_ptr<platform::TextField> valueField_;
};

class KRParameterFromDataFileNumber : public KRParameterFromDataFile {
public:
    static std::shared_ptr<KRParameterFromDataFileNumber> createValueFor(KRDocumentLink* document);
    std::string className() const override { return "KRParameterFromDataFileNumber"; }
    std::string type() const override { return "Number From DataFile"; }
    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    double valueOfVariable() const override;
    std::optional<std::string> valueDescription() const override;

protected:
    std::vector<std::string> variableNames(KRDataColumnCollapserOpen& owner) const override;
    void readEntry(KRDataColumnQXBinFile& group, const std::string& entry) const override;
    void dropValue() const override { cachedValue_.reset(); }
    bool hasValue() const override { return cachedValue_.has_value(); }
    void showValueIn(platform::TextField& field) const override;

private:
    mutable std::optional<double> cachedValue_;
};

class KRParameterFromDataFileText : public KRParameterFromDataFile {
public:
    static std::shared_ptr<KRParameterFromDataFileText> createValueFor(KRDocumentLink* document);
    std::string className() const override { return "KRParameterFromDataFileText"; }
    std::string imageName() const override { return "Parameter - String"; }
    std::string type() const override { return "Text From DataFile"; }
    std::string returnType() const override { return "String"; }
    bool isString() const override { return true; }
    std::string valueOfString() const override;
    std::optional<std::string> valueDescription() const override;

protected:
    std::vector<std::string> variableNames(KRDataColumnCollapserOpen& owner) const override;
    void readEntry(KRDataColumnQXBinFile& group, const std::string& entry) const override;
    void dropValue() const override { cachedValue_.reset(); }
    bool hasValue() const override { return cachedValue_.has_value(); }
    void showValueIn(platform::TextField& field) const override;

private:
    mutable std::optional<std::string> cachedValue_;
};
