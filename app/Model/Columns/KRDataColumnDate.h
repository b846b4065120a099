#pragma once
// The date column ("Date"): texts as typed, turned into seconds since
// 1970-01-01 GMT by a converter built from the date settings, and shown as
// typed or through a display format. Parsing is lazy: a reader of the
// numbers, the mask or the change serial parses what changed; a column of
// more than 10,000 rows is parsed straight from its UTF-8 stream in blocks,
// one per processor, on an operation queue while the caller waits.
// Subgroups combined into one column keep their texts as the members'
// streams (KRJoinedTexts) with the members' times, until the texts are asked for.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataObjectSettingsView.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "platform/Formatters/PlatformDateFormatter.h"

class KRMenuInputController;
class KRTextInputController;
class KRNumberInputController;
class KRDateInputController;
class KRJoinedTexts;
struct KRMenuEntry;

// One block of rows of a parallel parse (a worker writes only its rows).
struct KRParseDateBlock {
    int64_t location = 0;
    int64_t length = 0;
};

class KRDataColumnDate : public AmbrelColumn {
public:
    static constexpr int64_t kParallelThreshold = 10000;
    static constexpr int64_t kListToStreamThreshold = 2000;

    explicit KRDataColumnDate(KRDocumentLink* document);
    std::string className() const override { return "KRDataColumnDate"; }
    static std::shared_ptr<KRDataColumnDate> createEmptyFor(KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnDate> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    static std::shared_ptr<KRDataColumnDate> createFromListForDocument(const Strings& texts, KRDocumentLink* document,
                                                                       const platform::PropertyList* settings = nullptr);
    // None for none bytes ("should not be nil").
    static std::shared_ptr<KRDataColumnDate> createWithUTF8OffsetsForDocument(const Bytes& bytes, const Offsets& offsets,
                                                                              KRDocumentLink* document,
                                                                              const platform::PropertyList* settings = nullptr);
    // Cells that are other columns' streams one after the other, joined when
    // first asked for; `numbers` and `mask`, when given and long enough, are
    // the cells' times read with these settings and taken as they are.
    static std::shared_ptr<KRDataColumnDate> createWithJoinedTextsForDocument(
        const std::shared_ptr<const KRJoinedTexts>& texts, const Numbers& numbers, const Bytes& mask,
        KRDocumentLink* document, const platform::PropertyList* settings = nullptr);
    static std::shared_ptr<KRDataColumnDate> createFromFileData(const std::string& package, const platform::PropertyList& data,
                                                                const platform::PropertyList& settings, KRDocumentLink* document);

    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Date"; }
    bool isDateColumn() override { return true; }
    std::optional<platform::PlatformDateFormatter> dateFormatter() override { return displayFormatter(); }
    bool canBeModified() override { return true; }
    bool canComputeUTF8() override { return true; }
    std::string toolTipForColumn() override;
    std::string description() override;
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
    // True while the texts are still other columns' streams.
    bool textsAreJoinedLater() const { return bool(joinedTexts_); }
    bool hasStringList() const { return stringVersionList_.has_value(); }
    Bytes utf8Bytes() override;
    Offsets utf8Offsets() override;
    Strings stringList() override;
    void replaceData(const Strings* texts);
    void replaceDataWithUTF8Offsets(const Bytes& bytes, const Offsets& offsets);
    void prepareForInput(int64_t count) override;
    KRImportedCellForm importedCellForm() const override { return KRImportedCellForm::DateTexts; }
    void takeImportedCells(const KRImportedCells& cells) override { replaceDataWithUTF8Offsets(cells.bytes, cells.offsets); }
    // A title row's text is data when it reads as a date.
    std::optional<bool> understandsImportedText(const std::string& text) override { return understandsString(text); }
    void setNumbersMask(const Numbers& numbers, const Bytes& mask);
    // The cells' times already read with this column's settings, taken as
    // they are (nothing is parsed): for a column in the text-stream form
    // whose arrays hold at least its rows. False, nothing changed, otherwise.
    bool takeNumbersAndMask(const Numbers& numbers, const Bytes& mask);

    // ---- values and texts ----
    int64_t howManyEntries() override;
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    int64_t serialNumber() override;
    int64_t columnAppendedSince() override { return appendedSerial(); }
    std::optional<double> valueAtRow(int64_t row) override;
    std::string editStringVersionForRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    bool stringVersionIsEmptyForRow(int64_t row) override;
    bool canComputeStrings() override;
    std::optional<Strings> stringVersionForRows() override;
    std::optional<Strings> stringVersionForRowsIfCheap() override;
    bool validEntryAtIndex(int64_t row) override;
    bool redColorForRowIndex(int64_t row) override { return !validEntryAtIndex(row); }
    std::optional<std::string> toolTipForRow(int64_t row) override;
    bool numbersUpToDate() const { return numbersUpToDate_; }

    // ---- parsing ----
    void updateCache();
    // The blocks of a parallel parse of `rows` rows over `processors` workers:
    // block k starts at k·g (g = rows / processors + 1) and is never negative in length.
    static std::vector<KRParseDateBlock> parallelBlocks(int64_t rows, int64_t processors);
    // Tests only: the processor count the parallel parse uses (0: the machine's).
    static void setProcessorCountForTesting(int64_t count);

    // ---- converters and formats ----
    KRDateStringToNumber::Ptr converter();
    std::optional<platform::PlatformDateFormatter> displayFormatter();
    void recomputeDisplayFormatter() { displayFormatterUpToDate_ = false; }
    void recomputeFromList() { numbersUpToDate_ = false; }
    double timeInSecondsFromString(const std::string& text);
    bool understandsString(const std::optional<std::string>& text);
    std::string displayStringForDateString(const std::string& text);
    platform::PropertyList formatState();
    void setFormat(const platform::PropertyList& legacy);
    // The patterns of the three formatter factories below, without making a formatter.
    static std::string patternForFullDateDayTagTimeTag(int64_t day, int64_t time);
    static std::string patternForFixedYearDateDayTagTimeTag(int64_t day, int64_t time);
    static std::string patternForFixedYearAndDayDateTimeTag(int64_t time, std::string* description = nullptr);
    static platform::PlatformDateFormatter formatterForFullDateDayTagTimeTag(int64_t day, int64_t time);
    static KRDateStringToNumber::Ptr converterForFullDateDayTagTimeTagLocalization(int64_t day, int64_t time,
                                                                                   int64_t localization);
    static platform::PlatformDateFormatter formatterForFixedYearDateDayTagTimeTag(int64_t day, int64_t time);
    static KRDateStringToNumber::Ptr converterForFixedYearAndDayDateTimeTagShiftLocalization(int64_t time, double shift,
                                                                                            int64_t localization);
    static platform::PlatformDateFormatter formatterForFixedYearAndDayDateTimeTag(int64_t time,
                                                                                 std::string* description = nullptr);
    static const std::map<std::string, double>& timeConstants();
    KRMenuInputController* menu(const std::string& name) const;
    KRTextInputController* text(const std::string& name) const;

    // ---- the settings view (+SettingsView.cpp, +Menus.cpp) ----
    // The items of a menu setting, by the tags of its table; none for other keys.
    static std::shared_ptr<const std::vector<KRMenuEntry>> menuDescriptionFor(const std::string& key);
    // The settings that a format reads, top to bottom: "Date Type", what
    // that type reads (the hours from GMT only with time-zone tag 100), the
    // localization when it reads names or writes dates, "Display Format"
    // and its pattern only with display tag 40.
    static std::vector<std::string> settingsShownFor(int32_t dateType, int32_t timeZone, int32_t display);
    std::vector<std::string> settingsShown() const;
    // The format part of the settings view alone, for views that show a
    // date format of their own: one line per setting, only settingsShown()
    // visible. Made on first request; disconnectUI lets it go.
    std::shared_ptr<platform::View> formatView();
    bool formatViewExists() const { return formatLines_.view() != nullptr; }
    // A setting's control in the format view (none before it is made).
    std::shared_ptr<platform::View> formatControl(const std::string& key) const;
    bool formatSettingShown(const std::string& key) const;
    std::shared_ptr<AmbrelColumn> templateForSettingsView() override;
    void loadSettingsView() override;
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool answers(KROwnerQuestion question) const override;
    // A pattern field ("Full Format ICU", "ICU Output") holding a "Y" gets the note on the week-based year.
    void validateFieldForInput(platform::TextField& field, KRInputController& input) override;

    // ---- format detection ----
    struct TryResult {
        int64_t worked = 0;
        int64_t failed = 0;
    };
    struct FormatEntry {
        std::string type;  // "Full", "Fixed Year", "Fixed Day", "ICU", "MB"
        TryResult info;
        int64_t date = 0, time = 0;
        std::string icuString, description, append;
    };
    static std::optional<TryResult> tryNewFormat(const KRDateStringToNumber* converter, const Strings& texts, int64_t n);
    static std::optional<TryResult> tryFormat(const platform::PlatformDateFormatter* formatter, const Strings& texts,
                                              const std::optional<std::string>& append, int64_t n);
    static std::vector<FormatEntry> formatsThatWorkFor(const Strings& texts, bool allowSlow);
    std::vector<FormatEntry> formatsThatWork();
    // The texts of the first `count` cells that are not empty, in row order.
    Strings firstNonEmptyCells(size_t count);
    static std::optional<FormatEntry> suggestedDateFormat(const Strings& texts, bool allowSlow);
    void pickAGoodFormat();
    // After an import: when none of the first hundred non-empty cells reads
    // as a date in the column's format but another format reads every one of
    // them, that format is taken (no undo step; the cells are kept as they
    // are) and answered. None when the column's format reads any of them,
    // when nothing else reads them all, or when every cell is empty.
    std::optional<FormatEntry> adoptAFormatWhenNoCellReads();
    void selectAFormat(const FormatEntry& entry);
    void selectAFormatWithoutUndo(const FormatEntry& entry);

    // ---- editing ----
    void setStringFromStructure(KRColSetStringStruct& edit) override;
    void addEmptyLinesIntoRow(int64_t count, int64_t row) override;
    void addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& texts) override;
    void removeRowNumbers(const KRIndexSet& rows) override;
    void reorderRows(const std::vector<int32_t>& order) override;
    void replaceRowEntries(const platform::PropertyList& entries) override;
    void updateAndUndoEntriesIndices(const Strings& oldTexts, const KRIndexSet& rows);
    void removeQuote() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    std::shared_ptr<AmbrelColumn> convertToStringColumn() override;
    std::shared_ptr<AmbrelColumn> convertToSpecifiedColumn() override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- saving and copies ----
    void setFromPropertyList(const platform::PropertyList& list) override;
    void setFromPropertyListInternal(const platform::PropertyList& list);
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override;
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override;
    KRPackageData propertyToSaveWithInfo(KRSaveInfo& info) override;
    platform::PropertyList versionForCopy() override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;
    void setFromCopyInfo(const platform::PropertyList& copy) override;
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;

private:
    void markSettingsChanged();
    void joinHeldTexts();
    void trimStringList();
    std::string textAt(int64_t row);
    void growCaches(int64_t length);
    void convertLegacyFormat(const platform::PropertyList& format);
    void makeFormatView();
    void layOutFormatView();
    void moveFormatUIFrom(KRDataColumnDate& from);

    std::optional<Strings> stringVersionList_;
    Bytes utf8ByteStream_;
    Offsets offsetIntoUTF8ByteStream_;
    // Set while the texts are other columns' streams, not yet joined.
    std::shared_ptr<const KRJoinedTexts> joinedTexts_;
    platform::PropertyList format_;
    KRDateStringToNumber::Ptr cachedConverter_;
    bool converterUpToDate_ = false;
    std::optional<platform::PlatformDateFormatter> cachedDisplayFormatter_;
    bool displayFormatterUpToDate_ = false;
    Numbers computedNumberVersion_;
    Bytes computedWhichEntriesToInclude_;
    bool numbersUpToDate_ = false;
    std::map<std::string, std::shared_ptr<KRMenuInputController>> menus_;
    std::map<std::string, std::shared_ptr<KRTextInputController>> texts_;
    std::shared_ptr<KRNumberInputController> icuTimeZoneValue_;
    std::shared_ptr<KRDateInputController> noDateDate_;
    std::shared_ptr<KRDateInputController> timeSinceDate_;
    krdataobject::SettingsLines formatLines_;
};
