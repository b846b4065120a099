#pragma once
// Read-only columns that show one column of the data object a group links
// to: the element column they read is their "Data Object Name"; the
// enclosing linked group (the nearest one) gives the data of its chosen
// element whenever the table updates its data sources.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataTable/Columns/KRDataColumnBinary.h"
#include "app/DataTable/Columns/KRGroupDataSource.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// What both kinds share: the element column they read, saved with their
// settings, no edits by the user, and where their content came from. The
// content (the element's UUID and the column's name) is kept apart from the
// connection: a column whose source goes away keeps its data as its own,
// and one reopened from a document reconnects to the same element without
// reading it again.
template <class Base>
class KRDataObjectColumnBase : public Base {
public:
    using Base::Base;
    bool canBeModified() override { return false; }
    void removeRowNumbers(const KRIndexSet&) override {
        VQMessageCenter::addMessage("Can not delete rows from a data object column");
    }
    const std::string& dataObjectName() const { return dataObjectName_; }
    // A new name: the next update fetches.
    void setDataObjectName(const std::string& name) {
        dataObjectName_ = name;
        connectedTo_.reset();
        contentFrom_.reset();
    }
    bool connectedToDataSource() const { return connectedTo_.has_value(); }
    // Set while the column holds content of its own with no connection.
    bool ownerOfData() const { return ownerOfData_; }
    const std::optional<std::string>& contentUUID() const { return contentFrom_; }
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override {
        platform::PropertyList p = Base::propertyListDescription(info);
        addSavedSource(p);
        return p;
    }
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override {
        addSavedSource(content);
        return Base::addIntoBinaryContent(info, content);
    }
    void setFromPropertyList(const platform::PropertyList& list) override {
        Base::setFromPropertyList(list);
        takeSavedSource(list);
    }
    // The single-file form of a document reads the content with the settings.
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override {
        Base::setFromPropertyListDataFile(list, file);
        takeSavedSource(list);
    }

protected:
    // Content given at creation is the column's own.
    void takeOwnershipOfData() { ownerOfData_ = true; }
    // Finds the innermost group whose element offers the column in this
    // kind, connects to it and fetches through `fetch` (which answers
    // whether the values changed) unless the content already came from that
    // element and column. Whether the content or the connection changed.
    template <class Fetch>
    bool updateFrom(const std::vector<AmbrelColumn*>& sources, bool numbers, Fetch fetch);

private:
    // Which element column is read, and where the content came from.
    void addSavedSource(platform::PropertyList& p) const {
        p.set(kNameKey, platform::PropertyList::string(dataObjectName_));
        if (!columnUsed_.empty()) p.set(kColumnUsedKey, platform::PropertyList::string(columnUsed_));
        if (contentFrom_) p.set(kUUIDKey, platform::PropertyList::string(*contentFrom_));
    }
    void takeSavedSource(const platform::PropertyList& list) {
        if (const platform::PropertyList* n = list.get(kNameKey); n && n->isString()) dataObjectName_ = n->asString();
        // Restored content is the column's own until a group gives it again.
        connectedTo_.reset();
        ownerOfData_ = true;
        if (const platform::PropertyList* u = list.get(kColumnUsedKey); u && u->isString()) columnUsed_ = u->asString();
        if (const platform::PropertyList* u = list.get(kUUIDKey); u && u->isString()) contentFrom_ = u->asString();
    }
    static constexpr const char* kNameKey = "Data Object Name";
    static constexpr const char* kColumnUsedKey = "Column Used";
    static constexpr const char* kUUIDKey = "UUID";
    std::string dataObjectName_;
    std::string columnUsed_;
    std::optional<std::string> connectedTo_;
    std::optional<std::string> contentFrom_;
    bool ownerOfData_ = false;
};

// The link of the innermost enclosing group whose element offers the column.
KRGroupDataSource* linkOffering(const std::vector<AmbrelColumn*>& sources, const std::string& name, bool numbers);

template <class Base>
template <class Fetch>
bool KRDataObjectColumnBase<Base>::updateFrom(const std::vector<AmbrelColumn*>& sources, bool numbers, Fetch fetch) {
    KRGroupDataSource* link = linkOffering(sources, dataObjectName_, numbers);
    if (!link) {
        if (!connectedTo_) return false;
        connectedTo_.reset();
        ownerOfData_ = true;
        return true;
    }
    std::optional<std::string> id;
    if (std::string e = link->elementID(); !e.empty()) id = std::move(e);
    if (id && connectedTo_ == id && columnUsed_ == dataObjectName_) return false;
    if (id && contentFrom_ == id && columnUsed_ == dataObjectName_) {
        connectedTo_ = id;
        ownerOfData_ = false;
        return true;
    }
    const bool changed = fetch(*link) || connectedTo_ != id || ownerOfData_;
    columnUsed_ = dataObjectName_;
    connectedTo_ = id;
    contentFrom_ = id;
    ownerOfData_ = false;
    return changed;
}

class KRDataColumnDataObjectBinary : public KRDataObjectColumnBase<KRDataColumnBinary> {
public:
    explicit KRDataColumnDataObjectBinary(KRDocumentLink* document) : KRDataObjectColumnBase(document) {}
    std::string className() const override { return "KRDataColumnDataObjectBinary"; }
    std::string type() const override { return "Data Object Binary"; }
    static std::shared_ptr<KRDataColumnDataObjectBinary> createEmptyFor(KRDocumentLink* document);
    // The binary column's settings ("Digits", "Return Type", "Date Format",
    // "ICU Output", "Localization"); dates are shown without a pattern until one is chosen.
    void createForCommandLine() override;
    std::string description() override;
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;

private:
    bool takeNumbers(KRGroupDataSource& link);
};
