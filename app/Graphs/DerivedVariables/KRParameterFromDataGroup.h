#pragma once
// Variables that take a named parameter of the data object behind a column
// group of the table: the group ("Group", a plain group start linked to an
// object) and the parameter's name ("Property"). The number variant reads
// the record's "Value", the text variant its "String" (or, under the name
// "Table Description", the description of the group's element). Saved with
// the kind code (0 number, 1 text) as a number under "Type".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Variables/KRVariable.h"

class KRGroupSelectorController;
class KRDataColumnCollapserOpen;
class KRDynamicMenuInputController;
class KRGroupDataSource;

class KRParameterFromDataGroup : public KRParameterController {
public:
    static constexpr const char* kTableDescription = "Table Description";

    std::string type() const override { return "Number From Group"; }
    std::optional<std::string> valueDescription() const override { return std::string("description?"); }
    std::string description() const override;
    std::optional<std::string> whyIsThisInvalid() const override;
    // 0 number, 1 text: the "Type" of the records this variant reads.
    virtual int64_t kindCode() const = 0;

    KRGroupSelectorController& whichGroup() const { return *whichGroup_; }
    KRDynamicMenuInputController& whichProperty() const { return *whichProperty_; }
    // The group and the parameter's name, without undo.
    void selectGroupProperty(KRColumnLink* group, const std::string& property);
    KRDataColumnCollapserOpen* selectedGroup() const;
    // Applies a record; whether the value changed.
    virtual bool setValueFromInfo(const platform::PropertyList& record) = 0;

    void finishConnections() override;
    bool answers(KROwnerQuestion question) const override;
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    // After a document was read: the value looked up once the group is known.
    void establishDependencyConnections() override;

    // The text the value field shows (the applied record's "String").
    const std::string& displayedText() const { return displayed_; }
    // The value field (its model) shows that text from the start.
    void containingView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::TextField>& displayNumber() const { return displayNumber_; }
    // The group, the entry taken from it, then the value.
    std::vector<RowLine> rowLines() override;

protected:
    void display(const std::string& text);

private:
    KRGroupDataSource* dataSource() const;
    // Under "Table Description": a record whose text is the group element's description.
    static std::optional<platform::PropertyList> descriptionRecord(KRGroupDataSource& source, const std::string& name);
    // The record of the entry applied quietly (no broadcast).
    void lookUpQuietly();
    // The record's name when it is a record of this variant's kind with a name.
    std::optional<std::string> nameOfRecord(const platform::PropertyList& record) const;
    std::optional<platform::PropertyList> recordNamed(const std::vector<platform::PropertyList>& records,
                                                      const std::string& name) const;

    std::shared_ptr<KRGroupSelectorController> whichGroup_;
    std::shared_ptr<KRDynamicMenuInputController> whichProperty_;
    std::string displayed_;
    std::shared_ptr<platform::TextField> displayNumber_;
};

class KRParameterNumberFromDataGroup : public KRParameterFromDataGroup {
public:
    static std::shared_ptr<KRParameterNumberFromDataGroup> createValueFor(KRDocumentLink* document);
    std::string className() const override { return "KRParameterNumberFromDataGroup"; }
    std::string returnType() const override { return "Number"; }
    int64_t kindCode() const override { return 0; }
    bool isNumber() const override { return true; }
    double valueOfVariable() const override;
    bool localValidity() const override { return valueToReturn_.has_value(); }
    bool setValueFromInfo(const platform::PropertyList& record) override;

private:
    std::optional<double> valueToReturn_;
};

class KRParameterStringFromDataGroup : public KRParameterFromDataGroup {
public:
    static std::shared_ptr<KRParameterStringFromDataGroup> createValueFor(KRDocumentLink* document);
    std::string className() const override { return "KRParameterStringFromDataGroup"; }
    std::string imageName() const override { return "Parameter - String"; }
    std::string returnType() const override { return "String"; }
    int64_t kindCode() const override { return 1; }
    bool isString() const override { return true; }
    std::string valueOfString() const override { return stringToReturn_.value_or(""); }
    bool localValidity() const override { return stringToReturn_.has_value(); }
    bool setValueFromInfo(const platform::PropertyList& record) override;

private:
    std::optional<std::string> stringToReturn_;
};
