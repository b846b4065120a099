#pragma once
// The ordinary editable number column ("Ascii"): every cell is kept exactly
// as typed, and a number and a validity flag are derived from the text. A
// cell may hold a plain number, a signed infinity or a formula; formulas
// that name document parameters are evaluated again when those change.
//
// The cells are held as a string list, as one packed UTF-8 stream with
// offsets, or both; editing works on the list, saving and bulk reads on the
// stream. Numbers, mask and formulas can always be rebuilt from the text.
// A large import whose cells are all plain fixed-point numbers or empty
// holds neither: each cell's text is its number written with its count of
// decimals (KRFixedDecimals), and the stream is made when first asked for.
// Subgroups combined into one column hold neither either: their texts are
// the members' streams (KRJoinedTexts), joined when first asked for.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"

class KRMenuInputController;
struct KRMenuEntry;
class KRNumberInputController;
class KRButtonInputController;
class KRParameterController;
class KRJoinedTexts;
class VQExpression;
class VQCurrencyFormatter;
class VQNumberFormatter;

class KRDataColumnSpecified : public AmbrelColumn {
public:
    using ExpressionPtr = std::shared_ptr<const VQExpression>;

    explicit KRDataColumnSpecified(KRDocumentLink* document);
    std::string className() const override { return "KRDataColumnSpecified"; }
    static std::shared_ptr<KRDataColumnSpecified> createEmptyFor(KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnSpecified> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    static std::shared_ptr<KRDataColumnSpecified> createFromListForDocument(const Strings& texts,
                                                                            KRDocumentLink* document);
    // None bytes give "should not be nil" and an empty column; offsets that
    // do not fit the bytes give "Invalid offset" and are recomputed. With
    // `cellsAreData` the cells are read as data from the start (a saved
    // column's setting, cellsAreDataIn), so that they are read once, not
    // once more when the setting comes.
    static std::shared_ptr<KRDataColumnSpecified> createWithUTF8OffsetsForDocument(const Bytes& bytes,
                                                                                   const Offsets& offsets,
                                                                                   KRDocumentLink* document,
                                                                                   bool cellsAreData = false);
    // The same with the cells' numbers already read: where `plain` is 1,
    // `numbers` holds the cell's number; the other cells are read here. The
    // arrays are taken, not copied; the offsets must fit the stream.
    static std::shared_ptr<KRDataColumnSpecified> createWithUTF8OffsetsAndNumbersForDocument(
        const Bytes& bytes, const Offsets& offsets, const Numbers& numbers, const Bytes& plain,
        KRDocumentLink* document);
    // A column of lines that each hold one plain number (digits, sign, point,
    // exponent), every line ended by a line feed: what a stream of
    // measurements sends. The lines are read on every processor and kept as
    // the column's texts. None when any line is empty or holds anything
    // else, so that such text takes the general route of texts.
    static std::shared_ptr<KRDataColumnSpecified> createFromLinesOfPlainNumbers(std::string_view lines,
                                                                                KRDocumentLink* document);
    // The same from lines in a mutable array of their own, which becomes the
    // column's text stream (each line feed its text's NUL): nothing is
    // copied. Refused lines leave the array as it was.
    static std::shared_ptr<KRDataColumnSpecified> createFromLinesOfPlainNumbers(const Bytes& lines,
                                                                                KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnSpecified> createFromFileData(const std::string& package,
                                                                     const platform::PropertyList& data,
                                                                     KRDocumentLink* document,
                                                                     bool cellsAreData = false);
    // Whether a saved column's description says its cells are data.
    static bool cellsAreDataIn(const platform::PropertyList& description);
    // Writes the setting into a description, only where set: a description
    // without it is a column that reads formulas.
    static void writeCellsAreData(platform::PropertyList& description, bool cellsAreData);

    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    std::string type() const override { return "Ascii"; }
    bool canBeModified() override { return true; }
    std::string description() override;
    std::string toolTipForColumn() override;
    int64_t memoryUsed() override;

    // ---- storage forms ----
    void makeSureStringListExists();
    void makeSureUTF8Exists();
    void removeEverythingExceptUTF8();
    void removeEverythingExceptStringList();
    void removeUTF8Version();
    bool utf8OffsetVersionExists() override {
        if (joinedTexts_) joinHeldTexts();
        return utf8ByteStream_ && offsetIntoUTF8ByteStream_;
    }
    bool hasStringList() const { return stringVersionList_.has_value(); }
    bool canComputeUTF8() override { return true; }
    // True while the texts are still other columns' streams.
    bool textsAreJoinedLater() const { return bool(joinedTexts_); }

    // ---- values ----
    int64_t howManyEntries() override;
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    bool stringVersionIsEmptyForRow(int64_t row) override;
    bool validEntryAtIndex(int64_t row) override;
    bool redColorForRowIndex(int64_t row) override { return !validEntryAtIndex(row); }
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    std::string editStringVersionForRow(int64_t row) override;
    std::string copyStringVersionForRow(int64_t row) { return editStringVersionForRow(row); }
    std::optional<std::string> underlyingStringForRow(int64_t row);
    std::optional<Strings> stringVersionForRows() override;
    std::optional<Strings> stringVersionForRowsIfCheap() override;
    bool canComputeStrings() override;
    Strings stringList() override;
    Bytes utf8Bytes() override;
    Offsets utf8Offsets() override;
    int64_t serialNumber() override;
    int64_t columnAppendedSince() override { return appendedSerial(); }
    void makeSureThingsAreUpToDate() override;

    // ---- numbers and formulas ----
    // Reads the numbers from the texts. In the text-stream form the rows
    // before keptRows keep theirs: an append reads only what it added.
    void recomputeFromList(int64_t keptRows = 0);
    void recomputeExpressions();
    void recomputeExpressionsNow();
    void setResultAtIndexParameterDictionary(const ExpressionPtr& formula, int64_t row,
                                             std::map<std::string, double, std::less<>>* values);
    bool parameterValueChangeAffectsColumn(const KRParameterListChange& change) override;
    int64_t howManyCachedExpressions() const { return howManyCachedExpressions_; }
    // The numbers read from the cells before any unit conversion, and 1 for
    // each cell that holds one, when no cell is a formula (whose value
    // changes with the parameters): what reading the texts again would give.
    // None when a cell is a formula. Shared, not copied: read them only.
    struct ReadNumbers {
        Numbers numbers;
        Bytes valid;
    };
    std::optional<ReadNumbers> numbersReadFromTexts();
    const std::map<std::string, int>& parametersUsed() const { return parametersUsed_; }
    // Cells an import or a paste gave the column are data: while this is
    // set, a cell that is no number is kept as its text without a value and
    // is never evaluated as a formula. A formula the user types makes the
    // column a formula column again. Saved with the column's settings.
    bool cellsAreData() const { return cellsAreData_; }
    // Whether a cell other than `row` holds a text without a value.
    bool holdsTextsWithoutValueBesides(int64_t row) const;
    void setCellsAreData(bool data);
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- formats and units ----
    void updateFormatters();
    platform::PropertyList formatState();
    void setFormat(const platform::PropertyList& state);
    void setFromPropertyList(const platform::PropertyList& list) override;
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    bool currencyFormat() const { return currencyFormat_; }
    int64_t whichCurrency() const { return whichCurrency_; }
    KRMenuInputController* formatSelector() const { return formatSelector_.get(); }
    KRMenuInputController* currencySelector() const { return currencySelector_.get(); }
    KRNumberInputController* inputUnit() const { return inputUnit_.get(); }
    KRNumberInputController* outputUnit() const { return outputUnit_.get(); }
    KRButtonInputController* useUnitConversion() const { return useUnitConversion_.get(); }
    // The unit names and factors shared by all number columns ("Constants").
    static const std::map<std::string, double>& unitsTable();
    // Whether a "Number Format" tag shows currency (2, 201, 202).
    static bool isCurrencyFormat(int32_t tag);
    // The items of the "Number Format" and "Currency" menus.
    using MenuItems = std::shared_ptr<const std::vector<KRMenuEntry>>;
    static const MenuItems& numberFormatMenu();
    static const MenuItems& currencyMenu();

    // ---- the settings view ----
    // The display line (format, currency, the "Units" box) and, while the
    // box is on, the units line under it; none without a panel.
    const std::shared_ptr<platform::View>& viewForDisplay() const { return viewForDisplay_; }
    const std::shared_ptr<platform::View>& viewForUnits() const { return viewForUnits_; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // The currency menu shown for a currency format only, the units line
    // while the box is on, the toggle view and the panel their height.
    void updateViews();

    // ---- editing ----
    void setStringFromStructure(KRColSetStringStruct& edit) override;
    void replaceData(const Strings* texts);
    void replaceDataWithUTF8Offsets(const Bytes& bytes, const Offsets& offsets);
    // The same with the numbers already read: where `plain` is 1, `numbers`
    // holds the cell read as a plain number (KRReadWholeNumber); the other
    // cells are recognised here. The arrays are taken, not copied.
    // `offsetsChecked`: the caller made sure the offsets fit the stream
    // (offsetsFitStream), so they are not looked at again.
    void replaceDataWithUTF8OffsetsAndNumbers(const Bytes& bytes, const Offsets& offsets, const Numbers& numbers,
                                              const Bytes& plain, bool offsetsChecked = false);
    // Cells that are all plain fixed-point numbers or empty, kept without
    // their texts: `decimals` holds each cell's count of decimals or
    // kKRFixedDecimalEmpty, `numbers` the numbers and `included` 1 for the
    // cells that are not empty. The arrays are taken, not copied.
    void replaceDataWithFixedDecimals(const Numbers& numbers, const Bytes& included, const Bytes& decimals);
    // Cells that are other columns' streams one after the other, with their
    // numbers read as for replaceDataWithUTF8OffsetsAndNumbers; the streams
    // are joined into one when something first needs the texts.
    void replaceDataWithJoinedTextsAndNumbers(const std::shared_ptr<const KRJoinedTexts>& texts,
                                              const Numbers& numbers, const Bytes& plain);
    bool textsAreFixedDecimals() const { return bool(fixedDecimals_); }
    // Imported cells: fixed decimals, texts with their numbers read, or texts alone.
    KRImportedCellForm importedCellForm() const override { return KRImportedCellForm::NumberTexts; }
    void takeImportedCells(const KRImportedCells& cells) override;
    void prepareForInput(int64_t count) override;
    void replaceRowEntries(const platform::PropertyList& entries) override;
    void updateAndUndoEntriesIndices(const Strings& oldTexts, const KRIndexSet& rows);
    void changeEmptyValuesTo0UpToLength(int64_t length) { fillEmpty(length, "0"); }
    void changeEmptyValuesToNaNUpToLength(int64_t length) { fillEmpty(length, "NaN"); }
    void changeRowsBackToEmpty(const platform::PropertyList& record);
    void changeIndexValuesBack(const platform::PropertyList& record);
    void removeQuote() override;
    void removeComma() override;
    void removePeriodChangeCommaToPeriod() override;
    void changeCommaToPeriod() override;
    static std::string removeThousandsCommaSeparators(const std::string& text);
    static bool removeThousandsCommaSeparatorsMutableObject(const std::string& text, std::string* result);
    static std::string removeCurrencySymbol(const std::string& text);
    // The clean-up of imported text: leading TABs, currency signs, thousands
    // separators of amounts, accounting negatives in parentheses. The decimal
    // separator decides whether "," in an amount separates thousands.
    static std::string cleanImportedText(const std::string& text, char decimalSeparator);
    // A number in thousands groups as the column reads it, whatever the
    // locale: "1,234.5" is "1234.5", and so is "1.234,5" (groups of points
    // before a decimal comma; "1.234" alone is a decimal number). Any other
    // text as it is.
    static std::string withoutThousandsGroups(const std::string& text);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- rows ----
    void addEmptyLinesIntoRow(int64_t count, int64_t row) override;
    void addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& texts) override;
    void addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data) override;
    void addRowIndicesWithRowsOf(const KRIndexSet& rows, AmbrelColumn& other) override;
    void removeRowNumbers(const KRIndexSet& rows) override;
    KRRecreateDataColumn::Ptr contentOfRows(const KRIndexSet& rows) override;
    void reorderRows(const std::vector<int32_t>& order) override;
    void setSelectedIndicesToString(const std::string& text);
    void setSelectedRowsToText(const std::string& text, const std::string& actionName);
    void setSelectedRowsToStride();
    std::shared_ptr<AmbrelColumn> convertToStringColumn() override;

    // ---- saving and copies ----
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override;
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override;
    KRPackageData propertyToSaveWithInfo(KRSaveInfo& info) override;
    platform::PropertyList versionForCopy() override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;
    void setFromCopyInfo(const platform::PropertyList& copy) override;
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;

    // The decimal separator the editing reads numbers with ('.' unless set).
    static void setDecimalSeparatorForTesting(char separator);
    static char decimalSeparator();

protected:
    std::shared_ptr<AmbrelColumn> templateForSettingsView() override;
    void loadSettingsView() override;

private:
    friend class KRDataColumnSpecifiedAccess;
    bool appendsInStreamForm(const KRIndexSet& rows) const;
    // Formulas of added rows that need the column's values, by row.
    using PendingFormulas = std::vector<std::pair<int64_t, ExpressionPtr>>;
    PendingFormulas appendTextsAt(int64_t first, Strings texts);
    void finishAddedRows(const PendingFormulas& newFormulas, int64_t first, int64_t oldCount);
    bool appendTextStream(const Bytes& added, const Offsets& addedOffsets, const Numbers& numbers, const Bytes& mask);
    struct Recognised {
        double value;
        bool valid;
        ExpressionPtr formula;
    };
    Recognised recognise(std::string_view text, bool fromStream, void* cache);
    // The cells the plain mask does not mark recognised from their texts
    // (`textAt(row)`), into the adopted numbers and mask.
    template <class TextAt>
    void recogniseCellsNotPlain(int64_t rows, const TextAt& textAt);
    void bringNumbersUpToDate();
    void ensureArrays(int64_t length, int64_t growBy);
    void addExpression(const ExpressionPtr& formula);
    void removeExpression(const ExpressionPtr& formula);
    void dropFormulaAt(int64_t row);
    void trimEmptyTail();
    void dropScaled() { scaledNumberVersion_.reset(); }
    void fillEmpty(int64_t length, const std::string& text);
    void refreshAfterTextChange();
    // Makes the texts a stream or list of their own (from the fixed decimals
    // or the joined streams).
    void expandFixedDecimals();
    void joinHeldTexts();
    // Takes cells in one of the bulk forms with their numbers and mask (the
    // formulas of before are dropped); cellsReplaced then tells the change.
    void adoptCells(const Bytes& bytes, const Offsets& offsets, const Bytes& decimals, int64_t rows,
                    const Numbers& numbers, const Bytes& mask);
    void cellsReplaced();
    void cleanAll(const std::function<bool(std::string&)>& change);
    std::string textAt(int64_t row);
    void setNumbersFromRows(int64_t first, int64_t count);
    double currentFactor();
    void evaluateFormula(int64_t row, std::map<std::string, double, std::less<>>& values);

    int64_t numberOfRows_ = 0;
    std::optional<Strings> stringVersionList_;
    Bytes utf8ByteStream_;
    Offsets offsetIntoUTF8ByteStream_;
    // Set while the texts are held as the numbers' fixed-point forms.
    Bytes fixedDecimals_;
    // Set while the texts are other columns' streams, not yet joined.
    std::shared_ptr<const KRJoinedTexts> joinedTexts_;
    bool numberVersionUpToDate_ = false;
    Numbers numberVersion_;
    Bytes whichEntriesToInclude_;
    double numberScaledBy_ = 1;
    Numbers scaledNumberVersion_;
    std::vector<ExpressionPtr> cachedExpressions_;
    int64_t howManyCachedExpressions_ = 0;
    std::map<std::string, int> parametersUsed_;
    std::map<std::string, KRParameterController*> parameterNameToController_;
    bool currencyFormat_ = false;
    int64_t whichCurrency_ = 0;
    std::shared_ptr<VQCurrencyFormatter> theCurrencyFormater_;
    std::shared_ptr<VQNumberFormatter> theNumberFormatter_;
    std::shared_ptr<KRMenuInputController> formatSelector_;
    std::shared_ptr<KRMenuInputController> currencySelector_;
    std::shared_ptr<KRNumberInputController> inputUnit_;
    std::shared_ptr<KRNumberInputController> outputUnit_;
    std::shared_ptr<KRButtonInputController> useUnitConversion_;
    std::shared_ptr<platform::View> viewForDisplay_;
    std::shared_ptr<platform::View> viewForUnits_;
    bool needToRecomputeExpressions_ = false;
    bool cellsAreData_ = false;
};
