#pragma once
// The editable text column ("String"). Its cells are held in up to three
// interchangeable forms, converted on demand: a list of strings (editing),
// one packed UTF-8 stream with offsets (large imports, saving), and the
// compact form of unique texts with one 32-bit index per row (categories;
// -1 for an empty cell). A text column can also stand for numbers by a rule
// ("Value Type": row, sorted position, first-seen order, or a map table of
// key and value texts) and show those values ("Display"). Subgroups
// combined into one column hold a fourth form until the texts are asked
// for: the members' streams one after the other (KRJoinedTexts).
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/UI/TableView.h"

class KRMenuInputController;
class KRButtonInputController;
class KRJoinedTexts;

class KRDataColumnString : public AmbrelColumn, public platform::TableViewDataSource {
public:
    explicit KRDataColumnString(KRDocumentLink* document);
    std::string className() const override { return "KRDataColumnString"; }
    static std::shared_ptr<KRDataColumnString> createEmptyFor(KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnString> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    static std::shared_ptr<KRDataColumnString> createFromListForDocument(const Strings& texts, KRDocumentLink* document);
    // Unique texts and per-row indexes; indexes outside the list become -1.
    static std::shared_ptr<KRDataColumnString> createFromListReferencesForDocument(const Strings& unique,
                                                                                   const Offsets& references,
                                                                                   KRDocumentLink* document);
    // Cells that are other columns' streams one after the other, joined into
    // a stream of the column's own when first needed. None for none texts.
    static std::shared_ptr<KRDataColumnString> createWithJoinedTextsForDocument(
        const std::shared_ptr<const KRJoinedTexts>& texts, KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnString> createWithUTF8OffsetsForDocument(const Bytes& bytes,
                                                                                const Offsets& offsets,
                                                                                KRDocumentLink* document);
    // Rows held in the compact form (`index` into `unique`, -1 for an empty
    // cell) after empty cells.
    struct CompactRun {
        int64_t emptyRowsBefore = 0;
        const Strings* unique = nullptr;
        const int32_t* index = nullptr;
        int64_t rows = 0;
    };
    // The runs one after the other, in the compact form the column would
    // make of the same cells; each row costs a look-up in its run, not a
    // reading of its text.
    static std::shared_ptr<KRDataColumnString> createCompactFromRunsForDocument(const std::vector<CompactRun>& runs,
                                                                               KRDocumentLink* document);
    // A package data entry that is neither a list nor a reference into the
    // package's column data: {"List", "References"}, {"Data file"} or {"File"}.
    static std::shared_ptr<KRDataColumnString> createFromFileDataPropertyList(const std::string& package,
                                                                              const platform::PropertyList& data,
                                                                              const platform::PropertyList& settings,
                                                                              KRDocumentLink* document);

    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "String"; }
    bool isStringColumn() override { return true; }
    bool canBeModified() override { return true; }
    bool canComputeUniqueStringValues() override { return true; }
    bool canComputeUTF8() override { return true; }
    bool validEntryAtIndex(int64_t) override { return true; }
    std::string toolTipForColumn() override;
    std::string description() override;
    int64_t memoryUsed() override;

    // ---- storage forms ----
    void makeSureStringListExists();
    void makeSureUTF8Exists();
    void makeSureCompactVersionExists();
    void removeEverythingExceptCompactVersion();
    void removeEverythingExceptUTF8();
    void removeEverythingExceptStringList();
    void removeUTF8Version();
    bool hasStringList() const { return stringVersionList_.has_value(); }
    bool utf8OffsetVersionExists() override {
        if (joinedTexts_) joinHeldTexts();
        return utf8ByteStream_ && offsetIntoUTF8ByteStream_;
    }
    // True while the texts are still other columns' streams.
    bool textsAreJoinedLater() const { return bool(joinedTexts_); }
    bool uniqueStringValuesExist() override { return numberOfStringInList_ != nullptr; }
    // Drops the cached column file: the next save writes the data anew.
    void asciiDataChanged();

    // ---- compact form (class operations other text columns use too) ----
    struct Compact {
        Strings uniqueStrings;
        Offsets numberOfString;
        std::map<std::string, int32_t> stringToNumber;
    };
    static Compact computeCompactVersion(const Strings* texts);
    static Compact computeCompactVersionFromUTF8Offsets(const Bytes& bytes, const Offsets& offsets);
    static Strings computeStringsFromCompactReferences(const Strings* unique, const VQIntArrayContainer* references);
    static std::map<std::string, int32_t> computeMapStringsFromList(const Strings& texts);

    // ---- reading ----
    int64_t howManyEntries() override;
    Strings stringList() override;
    std::optional<Strings> stringVersionForRows() override;
    std::optional<Strings> stringVersionForRowsIfCheap() override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    std::string editStringVersionForRow(int64_t row) override;
    std::optional<std::string> storedStringForRow(int64_t row);
    bool stringVersionIsEmptyForRow(int64_t row) override;
    Bytes utf8Bytes() override;
    Offsets utf8Offsets() override;
    Strings uniqueStringValues() override;
    Offsets numberOfStringInUniqueList() override;
    std::map<std::string, int32_t> mapRowStringsIntoNumbers() override;
    const std::vector<int32_t>& listOfStringsCount() const { return listOfStringsCount_; }

    // ---- bulk replacement ----
    void replaceData(const Strings* texts);
    // `offsetsChecked`: the caller made sure the offsets fit the stream.
    void replaceDataWithUTF8Offsets(const Bytes& bytes, const Offsets& offsets, bool offsetsChecked = false);
    KRImportedCellForm importedCellForm() const override { return KRImportedCellForm::Texts; }
    void takeImportedCells(const KRImportedCells& cells) override;
    void replaceStringsFromUniqueIndex(const Strings& unique, const Offsets& index);
    void overwriteStringListMask(const Strings& texts, const Bytes& mask);
    void prepareForInput(int64_t count) override;

    // ---- values and the map table ----
    bool isNumberColumn() override;
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    void makeSureThingsAreUpToDate() override;
    void recomputeNumberVersion();
    void recomputeUpdateTable();
    void removeEmptyTail();
    void setMapList(const platform::PropertyList& entries);
    const std::vector<platform::PropertyList>& tableContent() const { return tableContent_; }
    int32_t valueType() const;
    bool displayValues() const;
    KRMenuInputController* valueTypeInput() const { return valueType_.get(); }
    KRButtonInputController* displayInput() const { return display_.get(); }
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // Map table edits (each one undo step).
    void addAMapLine(const platform::PropertyList& record);
    void replaceMapLine(const platform::PropertyList& record);
    void removeAMapLine(int64_t row);
    void editMapCell(int64_t row, const std::string& key, const std::string& value);
    // The map table's data source: one row per entry and the adding row
    // (empty) after them; cells by the table column's identifier ("Key",
    // "Value"); an entry whose value gives no number is drawn in red.
    int64_t numberOfRowsInTableView() const { return int64_t(tableContent_.size()) + 1; }
    std::string objectValueForTableColumnRow(const std::string& identifier, int64_t row) const;
    void setObjectValueForTableColumnRow(const std::string& text, const std::string& identifier, int64_t row) {
        editMapCell(row, identifier, text);
    }
    bool rowIsRed(int64_t row) const;
    void enforceAllEntriesMapped();
    void sortByValue();
    void sortAlphabetically();
    void setValuesTo123();
    // The map table's selection (rows, or the table columns "Key" and
    // "Value"), and the user's edits of it through the pasteboard; each a
    // single undo step, refused ("Locked") on a locked column and doing
    // nothing in a read-only document.
    void selectMapRows(std::set<int64_t> rows);
    void selectMapColumns(std::set<std::string> identifiers);
    const std::set<int64_t>& selectedMapRows() const { return selectedMapRows_; }
    void deleteTableSelection();
    void copyFromTable() { copyAndDelete(false); }
    void cutFromTable();
    // Copies the selected table columns (every entry) or rows; a cut of rows removes them.
    void copyAndDelete(bool cut);
    // Keys and values read strictly from the pasteboard's column data.
    void pasteFromTable();
    // Every entry.
    void copyMapping();

    // ---- the settings view (+SettingsView.cpp) ----
    // Value Type, Display and, while Value Type is Map, the map table.
    // Only another text column's views can be taken over.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // Shows the map table view exactly while Value Type is Map.
    void updateTableView();
    // Sizes the map table's view for its rows (the panel follows while it is shown).
    void layOutMapTable();
    // Whether a choice in the input changes the views (the map table's showing).
    bool viewWillBeChangedByMenuInput(const KRInputController* input,
                                      const std::vector<const platform::View*>& views) const;
    // Starts editing the clicked cell.
    void doubleClickedOnTable(platform::TableView& sender);
    const std::shared_ptr<platform::View>& mapTableView() const { return tableView_; }
    const std::shared_ptr<platform::TableView>& mapTable() const { return table_; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    int64_t numberOfRowsInTableView(platform::TableView&) override { return numberOfRowsInTableView(); }
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override {
        return objectValueForTableColumnRow(column, row);
    }
    void tableViewSetObjectValue(platform::TableView&, const std::string& text, const std::string& column,
                                 int64_t row) override;
    void tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell, const std::string& column,
                                  int64_t row) override;
    void tableViewSelectionDidChange(platform::TableView& table) override;

    // ---- editing ----
    void setStringFromStructure(KRColSetStringStruct& edit) override;
    void addEmptyLinesIntoRow(int64_t count, int64_t row) override;
    void addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& texts) override;
    void addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data) override;
    void removeRowNumbers(const KRIndexSet& rows) override;
    void compressList();
    void reorderRows(const std::vector<int32_t>& order) override;
    void replaceRowEntries(const platform::PropertyList& entries) override;
    void updateAndUndoEntriesIndices(const Strings& oldTexts, const KRIndexSet& rows);
    void removeQuote() override;
    void setSelectedIndicesToString(const std::string& text);
    std::shared_ptr<AmbrelColumn> convertToSpecifiedColumn() override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- saving and copies ----
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override;
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override;
    KRPackageData propertyToSaveWithInfo(KRSaveInfo& info) override;
    platform::PropertyList versionForCopy() override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;
    void setFromCopyInfo(const platform::PropertyList& copy) override;
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;
    KRRecreateDataColumn::Ptr contentOfRows(const KRIndexSet& rows) override;

protected:
    std::shared_ptr<AmbrelColumn> templateForSettingsView() override;
    void loadSettingsView() override;

private:
    void dropAllForms();
    void joinHeldTexts();
    void dropCompact();
    void trimStringList();
    void markNumbersStale() { numberVersionUpToDate_ = false; }
    void readMapFrom(const platform::PropertyList& list);
    void refreshMap();
    // Whether a user's edit of the map table is refused (read-only, locked).
    bool mapTableRefusesEdits();
    void removeSelectedMapRows();
    platform::PropertyList mapPlist() const;
    std::string rowText(int64_t row);
    Offsets narrowIndexes(int32_t& kind) const;

    Strings listOfStrings_;
    Bytes listOfStringsAsUTF8_;
    std::optional<std::map<std::string, int32_t>> cachedMapRowStringIntoNumbers_;
    std::vector<int32_t> listOfStringsCount_;
    Offsets numberOfStringInList_;
    int64_t howManyStringsInList_ = 0;
    Bytes utf8ByteStream_;
    Offsets offsetIntoUTF8ByteStream_;
    // Set while the texts are other columns' streams, not yet joined.
    std::shared_ptr<const KRJoinedTexts> joinedTexts_;
    std::optional<Strings> stringVersionList_;
    bool numberVersionUpToDate_ = false;
    Numbers numberVersion_;
    Bytes maskForNumberVersion_;
    std::shared_ptr<KRMenuInputController> valueType_;
    bool valueIsNumeric_ = false;
    std::shared_ptr<KRButtonInputController> display_;
    std::vector<platform::PropertyList> tableContent_;
    std::set<int64_t> selectedMapRows_;
    std::set<std::string> selectedMapColumns_;
    std::map<std::string, double> tableMap_;
    std::map<std::string, std::string> tableValueMap_;
    // The map table's view and the table in it (while there is a settings view).
    std::shared_ptr<platform::View> tableView_;
    std::shared_ptr<platform::TableView> table_;
    std::vector<std::shared_ptr<platform::View>> mapTitles_;
};
