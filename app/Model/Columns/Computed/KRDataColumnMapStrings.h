#pragma once
// A column whose rows are the rows of another column mapped through a table
// ("Map Text"). The "Mapping Method" chooses the table: 1 the text mapping
// table ("Table") with its missing text for keys it does not hold, 2 a key
// column and a value column of the data table (the first row of a key
// decides), 3 the interval mapping table ("Interval Map"), which turns
// numbers into category texts. For methods 1 and 2 the "Mapping Type" says
// whether keys and values are texts or numbers: 1 text to text, 2 text to
// value, 3 value to text, 4 value to value; numeric keys compare by value.
// The column is a text column exactly when its values are texts (types 1
// and 3, and the interval method).
//
// A row without input (no text, no number) stays empty. The column notices
// every change of what it reads through the dependency graph, but
// recomputes only when the result can differ: the map it reads is compared
// by content with the copy kept from last time, the columns and the
// interval table by their change serial numbers. Only a recomputation
// gives the column a new change serial number.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/Model/Columns/Computed/KRComputedColumnBase.h"

class KRColumnSelectorController;
class KRGrowingControl;
class KRMenuInputController;
class KRStringMappingTable;
class KRIntervalMappingTable;
class VQIntArrayContainer;

class KRDataColumnMapStrings : public KRComputedColumnBase {
public:
    enum Method : int32_t { kTable = 1, kColumns = 2, kIntervals = 3 };
    enum Type : int32_t { kTextToText = 1, kTextToValue = 2, kValueToText = 3, kValueToValue = 4 };

    explicit KRDataColumnMapStrings(KRDocumentLink* document) : KRComputedColumnBase(document) {}
    ~KRDataColumnMapStrings() override;
    std::string className() const override { return "KRDataColumnMapStrings"; }
    static std::shared_ptr<KRDataColumnMapStrings> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnMapStrings>(document);
    }
    static std::shared_ptr<KRDataColumnMapStrings> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Map Text"; }
    std::string description() override { return "Mapped column \"" + displayName() + "\""; }

    // ---- settings ----
    KRMenuInputController& mappingMethod() const { return *method_; }
    KRMenuInputController& mappingType() const { return *type_; }
    KRStringMappingTable& mappingTable() const { return *table_; }
    KRIntervalMappingTable& intervalMap() const { return *intervals_; }
    int32_t method() const;
    int32_t mapType() const;
    // The columns are settings: saved by position, kept on the same column
    // while the table changes, and suppliers of this column.
    KRColumnSelectorController& inputSelector() const { return *column_; }
    AmbrelColumn* inputColumn();
    AmbrelColumn* keyColumn();
    AmbrelColumn* valueColumn();
    void setInputColumn(AmbrelColumn* column);
    // Maps the column through the key and value columns (method 2), without
    // undo; keys and values are texts or numbers as those columns are.
    void setMapColumnFromTo(AmbrelColumn* column, AmbrelColumn* keys, AmbrelColumn* values);
    // Made beside a column: maps that column through its table, its keys
    // texts or numbers as the column's rows are, into texts.
    void startFromColumn(AmbrelColumn* lookedAt) override;
    // The height the interval table's view has grown by (points).
    double intervalViewHeight() const { return intervalViewHeight_; }
    // How often the rows were computed (a recomputation that the cached state made needless is not counted).
    int64_t recomputations() const { return recomputations_; }

    // ---- kind and values ----
    bool isStringColumn() override;
    bool isNumberColumn() override { return !isStringColumn(); }
    int64_t howManyEntries() override;
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    bool stringVersionIsEmptyForRow(int64_t row) override;
    bool validEntryAtIndex(int64_t row) override;
    bool canComputeUniqueStringValues() override { return isStringColumn(); }
    bool uniqueStringValuesExist() override { return isStringColumn(); }
    Strings uniqueStringValues() override;
    Offsets numberOfStringInUniqueList() override;
    std::optional<std::string> whatIsTheError() override;

    // ---- saving: a stored column the table does not have is written back as it was read ----
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- what its settings ask ----
    bool answers(KROwnerQuestion question) const override;
    void changeViewForMappingTableBy(KRInputController& table, double height) override;

    // ---- its panel (+SettingsView.cpp) ----
    void disconnectUI() override;
    // The names of the settings shown as lines for the method chosen now.
    std::vector<std::string> shownSettingNames() const;
    // The table's control shown under the lines (none for the column method).
    const std::shared_ptr<KRGrowingControl>& settingsTable() const { return settingsTable_; }

protected:
    void loadSettingsView() override;
    void sourcesChanged() override { upToDate_ = false; }

private:
    using MapCopy = std::variant<std::monostate, std::map<std::string, std::string>, std::map<std::string, double>,
                                 std::map<double, std::string>, std::map<double, double>>;
    // What the rows were computed from; equal states give equal rows.
    struct State {
        int32_t method = 0, type = 0;
        std::optional<int64_t> input, inputSerial, keySerial, valueSerial, intervalSerial;
        std::optional<int64_t> keyIdentity, valueIdentity;
        MapCopy map;
        std::string missing;
        bool operator==(const State&) const = default;
    };
    State currentState();
    void bringUpToDate();
    void compute(const State& state);
    void computeThroughTable(AmbrelColumn& input, int32_t type);
    void computeThroughColumns(AmbrelColumn& input, AmbrelColumn& keys, AmbrelColumn& values, int32_t type);
    void computeThroughIntervals(AmbrelColumn& input);
    // Rows from a value per row (texts or numbers by the type); none: empty.
    void setTexts(const std::vector<std::optional<std::string>>& texts);
    // The same for rows given as the position of each row's text among the
    // input's distinct texts (negative: no text) and the text each distinct
    // text maps to: the table is consulted once per distinct text.
    void setTextsOfDistinct(const KRColumnUniqueTexts& rows, const std::vector<std::optional<std::string>>& results);
    // Fills the rows from the index of each row's text in uniqueStrings_.
    void fillTextRows(int64_t rows, const std::function<int32_t(int64_t)>& indexOfRow);
    // The rows' numbers and inclusion flags of a text result, on first request.
    void makeTextNumbers();
    void setNumbers(const std::vector<std::optional<double>>& numbers);
    void syncTableFlags();
    void showSettings();
    void placeSettings();
    void settingsChanged(KRDependencyBase* supplier);

    AmbrelColumn* selected(KRColumnSelectorController& selector);
    // A column stored under the name that the table does not have.
    bool chosenButMissing(const std::string& name);
    KRColumnSelectorController* selectorNamed(const std::string& name) const;

    std::shared_ptr<KRColumnSelectorController> column_, keyColumn_, valueColumn_;
    std::shared_ptr<KRMenuInputController> method_;
    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRStringMappingTable> table_;
    std::shared_ptr<KRIntervalMappingTable> intervals_;
    bool upToDate_ = false;
    std::optional<State> computedFrom_;
    // The columns the rows were computed from: a setting resolved later
    // (after a document or a paste is read) sends no change.
    std::vector<AmbrelColumn*> computedColumns_;
    // The column references as read, by setting name, until the user chooses again.
    std::map<std::string, platform::PropertyList> storedReferences_;
    // Whether the column was a text column when its settings last changed.
    bool wasText_ = true;
    bool text_ = true;
    int64_t rows_ = 0;
    Strings uniqueStrings_;
    Offsets indices_;
    Numbers numbers_;
    Bytes mask_;
    // A text result gives its rows numbers (its texts read as numbers) only
    // when they are asked for: the numbers of its texts, made then.
    std::vector<double> numberOfText_;
    std::vector<char> textHasNumber_;
    bool textNumbersPending_ = false;
    std::optional<std::string> error_;
    double intervalViewHeight_ = 0;
    int64_t recomputations_ = 0;
    std::shared_ptr<platform::View> settingsView_;
    std::vector<std::pair<std::shared_ptr<platform::View>, std::shared_ptr<platform::View>>> settingsLines_;
    std::shared_ptr<KRGrowingControl> settingsTable_;
};
