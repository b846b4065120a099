#pragma once
// The number column that holds its values directly, with a validity mask
// and no text behind the cells: filled and read in bulk by the embedding
// interface and imports. Values and mask may be longer than the row count
// (spare room); positions past it are invalid. Shown as numbers with a count
// of significant digits or, set to return dates, as dates.
#include <memory>
#include <optional>

#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/Formatters/PlatformDateFormatter.h"

class KRMenuInputController;
class KRTextInputController;
class VQNumberFormatter;

class KRDataColumnBinary : public AmbrelColumn {
public:
    KRDataColumnBinary(KRDocumentLink* document, Numbers numbers = nullptr, Bytes mask = nullptr,
                       int64_t length = INT64_MAX);
    std::string className() const override { return "KRDataColumnBinary"; }
    static std::shared_ptr<KRDataColumnBinary> createWithNumbersMaskLength(Numbers numbers, Bytes mask, int64_t length,
                                                                           KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnBinary> createEmptyFor(KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnBinary> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    // A package column: "File" names its ".qxbin" file; none without a text "File".
    static std::shared_ptr<KRDataColumnBinary> createFromFileData(const std::string& package, const platform::PropertyList& data,
                                                                  KRDocumentLink* document);

    void createForCommandLine() override;
    void finishConnections() override;
    // The settings view: a line per setting under the row's header.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    std::string type() const override { return "Binary"; }
    std::string whatSubDirectoryToSaveData() const override { return "Binary"; }
    std::string toolTipForColumn() override;
    std::string description() override;
    bool canBeModified() override { return true; }
    bool canComputeStringList() override { return false; }
    bool isDateColumn() override;
    std::optional<platform::PlatformDateFormatter> dateFormatter() override;

    // ---- values ----
    int64_t howManyEntries() override { return howManyEntries_; }
    int64_t count() { return howManyEntries_; }
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    double doubleValueAtRow(int64_t row) const;
    bool stringVersionIsEmptyForRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    std::optional<Strings> stringVersionForRows() override;
    std::optional<Strings> losslessStringVersionForRows() override;
    std::string editStringVersionForRow(int64_t row) override;
    platform::PropertyList objectValueForRow(int64_t row) override;
    int64_t columnAppendedSince() override;
    void updateSerialNumber() override;

    // ---- display ----
    int32_t numberOfDigits() const { return numberOfDigits_; }
    void setNumberOfDigits(int32_t digits);
    void setTypeToDate(bool flag);
    // Kinds with display formats of their own make their formatter here.
    virtual void recomputeDisplayFormatter();
    KRMenuInputController* formatSelector() const { return formatSelector_.get(); }
    KRMenuInputController* typeSelector() const { return typeSelector_.get(); }
    KRMenuInputController* dateFormatSelector() const { return dateFormatSelector_.get(); }
    KRTextInputController* icuOutputFormat() const { return icuOutputFormat_.get(); }
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- editing ----
    void setStringFromStructure(KRColSetStringStruct& edit) override;
    void setDoubleValueAtRowRecordUndo(double value, int64_t row, bool recordUndo);
    void setDoubleValueAtRow(double value, int64_t row) { setDoubleValueAtRowRecordUndo(value, row, true); }
    void setDoubleValueAtIndexSetRecordUndo(double value, const KRIndexSet& rows, bool recordUndo);
    void setDataAtIndices(const KRRecreateDataColumn& data, const KRIndexSet& rows) override;
    void overwriteDataMask(Numbers values, Bytes mask);
    KRImportedCellForm importedCellForm() const override { return KRImportedCellForm::Numbers; }
    void takeImportedCells(const KRImportedCells& cells) override { overwriteDataMask(cells.numbers, cells.flags); }
    void appendDataToEnd(const VQDoubleArrayContainer* values);
    void maskOutAllRows();
    void replaceData(const Strings& texts);
    void prepareForInput(int64_t count) override;
    void addEmptyLinesIntoRow(int64_t count, int64_t row) override;
    void addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& texts) override;
    void addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data) override;
    KRRecreateDataColumn::Ptr contentOfRows(const KRIndexSet& rows) override;
    void removeRowNumbers(const KRIndexSet& rows) override;
    void reorderRows(const std::vector<int32_t>& order) override;
    void maskNaNs();

    // ---- saving and copies ----
    void setFromPropertyList(const platform::PropertyList& list) override;
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override;
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override;
    // The package entry: {"File": UUID}; the file is written once and linked while unchanged.
    platform::PropertyList saveData(KRSaveInfo& info);
    KRPackageData propertyToSaveWithInfo(KRSaveInfo& info) override;
    platform::PropertyList versionForCopy() override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;
    void setFromCopyInfo(const platform::PropertyList& copy) override;
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;
    std::shared_ptr<AmbrelColumn> convertToSpecifiedColumn() override;
    int64_t memoryUsed() override;

    // The number a text stands for: C-literal first, then an expression; none for no number.
    static std::optional<double> numberFromText(std::string_view text, bool& valid);

protected:
    std::shared_ptr<AmbrelColumn> templateForSettingsView() override;
    void loadSettingsView() override;

private:
    // The items of the settings' menus.
    void setMenuDescriptions();

    void changeMarks(bool append = false);
    void ensureLength(int64_t length, int64_t growTo);
    void trimTrailingInvalid();
    void redrawAndBroadcast();
    double* values() const;
    char* mask() const;
    std::optional<platform::PlatformDateFormatter> displayFormatter_;
    Numbers numberVersion_;
    Bytes whichEntriesToInclude_;
    int64_t howManyEntries_ = 0;
    std::shared_ptr<VQNumberFormatter> formatter_;
    int32_t numberOfDigits_ = 5;
    std::shared_ptr<KRMenuInputController> formatSelector_;
    std::shared_ptr<KRMenuInputController> typeSelector_;
    std::shared_ptr<KRMenuInputController> dateFormatSelector_;
    std::shared_ptr<KRTextInputController> icuOutputFormat_;
    std::shared_ptr<KRMenuInputController> localization_;
    std::optional<Strings> cachedStringVersionForRows_;
};
