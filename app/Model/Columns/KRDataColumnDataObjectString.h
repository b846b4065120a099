#pragma once
// The text column of a data-store element ("Data Object String"): the texts
// of one "String" column of the element, read as numbers, as plain text or
// as dates ("Column Type"). Dates are read with the date column's settings
// and converters, so a conversion into a stored date column reads them the
// same way; the column offers the date formats that fit its texts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRCellAlignment.h"
#include "app/Model/Columns/KRDataColumnDataObject.h"
#include "app/Model/Columns/KRDataColumnDate.h"

class KRDataColumnDataObjectString : public KRDataObjectColumnBase<KRDataColumnDate>, public KRCellAlignment {
public:
    enum ColumnType : int32_t { Number = 1, Text = 2, Date = 3 };
    // Texts at most this long (in UTF-8 bytes) are first read as a plain number.
    static constexpr size_t kLongestPlainNumber = 254;
    // Texts each format is tried on when the candidates are gathered, and at
    // most how many are counted in a menu title (for columns longer than
    // kCountAllUpTo).
    static constexpr int64_t kTriedTexts = 100;
    static constexpr int64_t kCountedTexts = 1000;
    static constexpr int64_t kCountAllUpTo = 1100;

    explicit KRDataColumnDataObjectString(KRDocumentLink* document) : KRDataObjectColumnBase(document) {}
    std::string className() const override { return "KRDataColumnDataObjectString"; }
    std::string type() const override { return "Data Object String"; }
    static std::shared_ptr<KRDataColumnDataObjectString> createEmptyFor(KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnDataObjectString> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    // A column holding the texts as its own data.
    static std::shared_ptr<KRDataColumnDataObjectString> createFromListForDocument(const Strings& texts,
                                                                                   KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
    std::string description() override;

    // ---- how the texts are read ----
    ColumnType columnType() const;
    KRMenuInputController* columnTypeInput() const { return columnType_.get(); }
    bool isNumberColumn() override { return columnType() != Text; }
    bool isStringColumn() override { return columnType() == Text; }
    bool isDateColumn() override { return columnType() == Date; }
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    int64_t serialNumber() override;
    std::optional<double> valueAtRow(int64_t row) override;
    bool validEntryAtIndex(int64_t row) override;
    bool redColorForRowIndex(int64_t row) override { return !validEntryAtIndex(row); }
    // The cells always show the texts themselves.
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    bool stringVersionIsEmptyForRow(int64_t) override { return false; }
    bool canComputeStrings() override { return true; }
    std::optional<Strings> stringVersionForRows() override { return stringList(); }
    std::optional<Strings> stringVersionForRowsIfCheap() override { return stringList(); }
    // A text read as a number: a plain number followed by spaces only, else a formula; NaN when neither.
    static double numberFromText(const std::string& text);
    // How many of the texts, read as numbers or dates, give none (an empty
    // text is no fault): "2 of 6 texts do not read as dates"; none while
    // every text reads, and for Text.
    std::optional<std::string> unreadSummary();
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

    // ---- the date formats that fit the texts ----
    struct FoundFormats {
        bool noEntries = false;
        // One title per candidate, in menu order (the item tag is the index).
        std::vector<std::string> titles;
    };
    // Gathers the candidates (only while the texts are read as dates) and
    // counts how many texts each reads; they stay until the next search.
    FoundFormats searchDateFormats();
    const std::vector<FormatEntry>& menuEntries() const { return menuEntries_; }
    // Takes the candidate of that tag into the date settings, as one undo step.
    bool selectFormatThatWasFound(int64_t tag);

    // ---- cells ----
    // The text colour (the main colour, the error colour for an entry that
    // does not read) and, for dates shown through a display pattern, the
    // right alignment of valid entries.
    struct CellLook {
        platform::GraphicsColor textColor;
        bool alignRight = false;
        std::shared_ptr<const platform::GraphicsFont> font;  // the table font it was given
    };
    // The look of a row's cell; `tableFont` is the table's font, which lives
    // with the table, above the columns.
    CellLook modifyCellForIndex(int64_t row, const std::shared_ptr<const platform::GraphicsFont>& tableFont = nullptr);
    bool cellAlignsRight(int64_t row) override { return modifyCellForIndex(row).alignRight; }
    std::shared_ptr<const platform::GraphicsFont> cellFont(
        int64_t row, const std::shared_ptr<const platform::GraphicsFont>& tableFont) override {
        return modifyCellForIndex(row, tableFont).font;
    }
    platform::GraphicsColor colorForRowIndex(int64_t row);
    static platform::GraphicsColor errorTextColorForTable() { return {1, 0, 0, 1}; }

    // ---- the settings view ----
    // The lines shown: the state while it says something, the name, the
    // reading ("Column Type"), how many texts do not read, and while the
    // texts are dates the lines of the date settings that their "Date Type"
    // reads (as the date column shows them) and of the display.
    std::shared_ptr<AmbrelColumn> templateForSettingsView() override;
    void loadSettingsView() override;
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // Lays out the view and sets the kind's icon ("Column Number", "Column
    // String", "Column Date").
    void adjustView();
    bool showsDateDetails() const { return settings_.shows("Date Type"); }
    bool settingShown(const std::string& key) const { return settings_.shows(key); }
    std::shared_ptr<platform::View> settingControl(const std::string& key) const { return settings_.control(key); }
    // The line that says how many texts do not read (none before the view is made).
    const std::shared_ptr<platform::TextField>& unreadLine() const { return unreadLine_; }
    const std::shared_ptr<platform::View>& settingsView() const { return settings_.view(); }

    // ---- copies and conversion ----
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;
    // (Into number and text columns as the date column converts.)
    std::shared_ptr<AmbrelColumn> convertToDateColumn() override;

protected:
    bool kindHoldsNumbers() const override { return false; }
    void layOutSettings() override;

private:
    bool takeTexts(KRGroupDataSource& link);
    void readNumbers();

    std::shared_ptr<KRMenuInputController> columnType_;
    std::vector<FormatEntry> menuEntries_;
    // The texts read as numbers, for the serial number they were read at.
    Numbers readNumbers_;
    Bytes readMask_;
    int64_t readAtSerial_ = -1;
    krdataobject::SettingsLines settings_;
    std::shared_ptr<platform::TextField> unreadLine_;
};
