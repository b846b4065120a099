#pragma once
// The database columns of a table group: numbers, texts and times fetched
// from the link script. They are read-only; their content arrives as texts
// (replaceUTF8Data) and is saved, when asked, as a content file in the
// package. Copies paste as ordinary columns.
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/Database/KRDatabaseCellConversion.h"
#include "app/Model/Columns/Database/KRDatabaseColumnAccess.h"
#include "app/Model/Columns/Database/KRDatabaseColumnLink.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

// What every kind adds to the stored column it is built on: the database
// name and type, read-only cells, and content that is saved only as a
// content file (never inline, never into a single-file document).
template <class Base>
class KRDatabaseColumnKind : public Base, public KRDatabaseColumnAccess {
public:
    using Base::Base;
    KRDatabaseColumnLink& link() { return link_; }
    const std::string& columnName() const override { return link_.columnName(); }
    void reloadData() override { KRDatabaseColumnLink::askForContent(*this, link_.columnName()); }
    void setColumnNameColumnType(const std::string& name, const std::string& type) {
        link_.setColumnNameColumnType(name, type);
    }

    bool canBeModified() override { return false; }
    void reorderRows(const std::vector<int32_t>&) override {}
    std::string toolTipForColumn() override { return KRDatabaseColumnLink::toolTipFor(*this); }
    std::string whatSubDirectoryToSaveData() const override { return "Ascii"; }
    // A column recreated from a snapshot fetches its content again when it is connected.
    bool needToRefetch() const { return needToRefetch_; }
    void establishDependencyConnections() override {
        Base::establishDependencyConnections();
        if (needToRefetch_) {
            needToRefetch_ = false;
            reloadData();
        }
    }
    void setFromPropertyList(const platform::PropertyList& list) override {
        Base::setFromPropertyList(list);
        link_.readFrom(list);
    }
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage&) override {
        setFromPropertyList(list);
    }
    KRPackageData propertyToSaveWithInfo(KRSaveInfo&) override { return {platform::PropertyList::dictionary(), nullptr}; }
    // A single-file document keeps the settings, never the fetched content.
    bool addIntoBinaryContent(KRSaveInfo&, platform::PropertyList& content) override {
        link_.addTo(content);
        if (this->howManyEntries() > 0) KRDatabaseColumnLink::reportContentNotSaved(*this);
        return true;
    }

    // The panel's field that shows the database column's name (none without a panel).
    const std::shared_ptr<platform::TextField>& columnNameField() const { return columnNameField_; }

protected:
    // The panel is this kind's own: the column's name in the database, and
    // what the kind adds.
    std::shared_ptr<AmbrelColumn> templateForSettingsView() override { return nullptr; }
    void loadSettingsView() override {
        AmbrelColumn::loadSettingsView();
        auto inputs = std::make_shared<platform::View>();
        columnNameField_ = std::make_shared<platform::TextField>();
        columnNameField_->setEditable(false);
        columnNameField_->setStringValue(link_.columnName());
        columnNameField_->setFrame({8, 4, 240, 20});
        inputs->addSubview(columnNameField_);
        const double height = addPanelInputs(*inputs, 28);
        inputs->setFrameSize(260, height);
        this->setViewInsideToggleView(inputs);
    }
    // The kind's own inputs from `top` down; the height used in all.
    virtual double addPanelInputs(platform::View& inputs, double top) { return top; }

    KRDatabaseColumnLink link_;
    bool needToRefetch_ = false;
    std::shared_ptr<platform::TextField> columnNameField_;
};

// Numbers and times share their form: values with flags.
class KRDataColumnDatabaseValues : public KRDatabaseColumnKind<KRDataColumnBinary> {
public:
    using KRDatabaseColumnKind::KRDatabaseColumnKind;
    bool replaceUTF8Data(const std::vector<std::string>& texts) override;

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyListPackage(const platform::PropertyList& list, const std::string& package) override;
    platform::PropertyList versionForCopy() override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;

protected:
    virtual KRDatabaseCells convert(const std::vector<std::string>& texts) const = 0;
    // "Numbers" or "Times".
    virtual const char* contentEntry() const = 0;
};

class KRDataColumnDatabaseNumber : public KRDataColumnDatabaseValues {
public:
    using KRDataColumnDatabaseValues::KRDataColumnDatabaseValues;
    std::string className() const override { return "KRDataColumnDatabaseNumber"; }
    std::string type() const override { return "Database Number"; }
    static std::shared_ptr<KRDataColumnDatabaseNumber> createEmptyFor(KRDocumentLink* document);
    // Recreated from a snapshot: its values and flags, and a new fetch once connected.
    void addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data) override;

protected:
    KRDatabaseCells convert(const std::vector<std::string>& texts) const override;
    const char* contentEntry() const override { return "Numbers"; }
};

class KRDataColumnDatabaseDate : public KRDataColumnDatabaseValues {
public:
    using KRDataColumnDatabaseValues::KRDataColumnDatabaseValues;
    std::string className() const override { return "KRDataColumnDatabaseDate"; }
    std::string type() const override { return "Database Date"; }
    static std::shared_ptr<KRDataColumnDatabaseDate> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    bool isDateColumn() override { return true; }

    // ---- display ("Date Format", tag 22 at first, and "ICU Output") ----
    // The pattern of a "Date Format" tag: 22 "yyyy/M/d", 23 "yyyy/M", 24 "M/d",
    // 25 "d/M", 26 "yyyy/M/d H:mm", 27 "yyyy/M/d H:mm:ss", 28 "M/d H:mm:ss",
    // 29 "d/M H:mm:ss", 40 the "ICU Output" text; none for another tag.
    static std::optional<std::string> patternForTag(int32_t tag, const std::string& icuOutput);
    void recomputeDisplayFormatter() override;
    // The display formatter, or one of "yyyy/M/d" when the tag gives none.
    std::optional<platform::PlatformDateFormatter> dateFormatter() override;
    // None beyond the rows or for a row without a time; "Invalid date" for a
    // time that is not finite; else the time as the display formatter writes it.
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    std::optional<Strings> stringVersionForRows() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // Plain texts from elsewhere: a database type other than "TIMESTAMP" or
    // "DATETIME" is reported once per type name ("New date format").
    bool replaceData(const std::vector<std::string>& texts);

protected:
    KRDatabaseCells convert(const std::vector<std::string>& texts) const override;
    const char* contentEntry() const override { return "Times"; }
    // "Date Format" as a pop-up and "ICU Output" as a field.
    double addPanelInputs(platform::View& inputs, double top) override;

private:
    std::optional<platform::PlatformDateFormatter> formatter_;
};

class KRDataColumnDatabaseText : public KRDatabaseColumnKind<KRDataColumnString> {
public:
    using KRDatabaseColumnKind::KRDatabaseColumnKind;
    std::string className() const override { return "KRDataColumnDatabaseText"; }
    std::string type() const override { return "Database Text"; }
    static std::shared_ptr<KRDataColumnDatabaseText> createEmptyFor(KRDocumentLink* document);
    bool replaceUTF8Data(const std::vector<std::string>& texts) override;

    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyListPackage(const platform::PropertyList& list, const std::string& package) override;
    platform::PropertyList versionForCopy() override;
};
