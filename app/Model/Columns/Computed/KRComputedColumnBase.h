#pragma once
// The part the computed kinds that read other columns share: they hold no
// cells of their own (nothing to save but their settings, nothing to edit,
// sort or remove), remember their source columns by identity number, link
// them as suppliers so every change of a source reaches them, and drop what
// they derived when told of a change. Identity numbers do not outlive the
// process, so a saved document also holds each source's place in the column
// list, and a column read from a document finds its sources by that place
// once it stands in the table. A column read as part of a copied group
// (a paste) reads the group's new copies of the sources the group held, and
// the columns it was copied from otherwise.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"

class KRPropertyListGroup;

class KRComputedColumnBase : public AmbrelColumn {
public:
    explicit KRComputedColumnBase(KRDocumentLink* document) : AmbrelColumn(document) {}
    bool canBeModified() override { return false; }
    void reorderRows(const std::vector<int32_t>&) override {}
    void removeRowNumbers(const KRIndexSet&) override {}
    // The single-file form: the settings the package form writes (sources, kept entries).
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override;
    KRPackageData propertyToSaveWithInfo(KRSaveInfo&) override { return {platform::PropertyList::dictionary(), nullptr}; }
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet&) override { return versionForCopy(); }
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    // A document holds no cells of these kinds: its entry is read as the settings.
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage&) override { setFromPropertyList(list); }
    int64_t memoryUsed() override { return 0; }
    // Taken out of its table, a column loses every link, also those to its
    // own settings, and a command selector lets go of its command; put back
    // (an undone removal, a redone paste) it links its settings again and its
    // command selectors read the command they had, or the column would read
    // nothing and a changed setting would no longer reach it.
    void setDocument(KRDocumentLink* document) override;

    // The table's refresh: the sources are looked up and linked again.
    bool updateColumnExpression() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void recomputeAll() override { sourcesChanged(); }

    // The source saved under the key ("<key> SN" in the settings).
    AmbrelColumn* source(const std::string& key);
    // Chooses a source (none clears it), links it and recomputes.
    void setSource(const std::string& key, AmbrelColumn* column);

protected:
    // A kind that does not read every entry a document may hold for it keeps
    // the list it read and writes the entries it did not read back unchanged.
    void keepEntriesItDoesNotRead() { keepStored_ = true; }
    // What a kind derived from its sources is out of date.
    virtual void sourcesChanged() = 0;
    // Further suppliers a kind reads (variables).
    virtual std::vector<KRDependencyBase*> extraSuppliers() { return {}; }
    void linkSources();
    std::string editStringVersionForRow(int64_t row) override {
        return stringVersionForRow(row).value_or(std::string());
    }
    std::string stringVersionToCopy(int64_t row) override { return editStringVersionForRow(row); }

private:
    // Sources read as places in the saved column list, turned into identity
    // numbers once this column stands in its table.
    void resolveSavedPlaces();
    // The identity number a source stands for now: while the copied group
    // this column was read in is still being read, numbers go through its
    // map on every look-up (columns of the group read later still enter it);
    // once the group is done they are replaced by what they map to.
    std::optional<int64_t> currentSerial(std::optional<int64_t> serial);
    void followCopiedGroup();

    std::map<std::string, std::optional<int64_t>> sources_;
    std::map<std::string, int64_t> savedPlaces_;
    bool keepStored_ = false;
    platform::PropertyList stored_;
    std::shared_ptr<KRPropertyListGroup> copiedGroup_;
    // The choices of its command selectors while it is out of its table.
    std::map<std::string, platform::PropertyList> commandChoices_;
};
