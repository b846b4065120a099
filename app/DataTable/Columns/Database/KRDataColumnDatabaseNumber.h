#pragma once
// The database columns of a table group: numbers, texts and times fetched
// from the link script. They are read-only; their content arrives as texts
// (replaceUTF8Data) and is saved, when asked, as a content file in the
// package. Copies paste as ordinary columns.
#include <string>
#include <vector>

#include "app/DataTable/Columns/Database/KRDatabaseCellConversion.h"
#include "app/DataTable/Columns/Database/KRDatabaseColumnAccess.h"
#include "app/DataTable/Columns/Database/KRDatabaseColumnLink.h"
#include "app/DataTable/Columns/KRDataColumnBinary.h"
#include "app/DataTable/Columns/KRColumnTypes.h"
#include "app/DataTable/Columns/KRDataColumnString.h"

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
    std::string whatSubDirectoryToSaveData() const override { return "Ascii"; }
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

protected:
    KRDatabaseColumnLink link_;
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

protected:
    KRDatabaseCells convert(const std::vector<std::string>& texts) const override;
    const char* contentEntry() const override { return "Times"; }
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
