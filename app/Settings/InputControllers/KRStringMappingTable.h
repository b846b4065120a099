#pragma once
// A small table of key and value texts typed by the user, turned into
// lookup maps: text to text, text to number, number to text and number to
// number. Keys and values are kept as typed; their numbers (the texts read
// as expressions) are kept beside them and never saved. The owner says
// whether its keys and values are meant as numbers; that decides which
// cells are marked red and how the key and value lists are formed, never
// the four maps.
//
// Rows are dictionaries {"Key", "Key Number", "Value", "Value Number"},
// each entry present only when it has content. The table shows one row more
// than it holds: the empty row through which new rows are typed in. Empty
// rows at the end are dropped after every edit; empty rows in the middle
// stay.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/UI/TableView.h"

namespace platform {
class View;
}
class KRTextInputController;

class KRStringMappingTable : public KRInputController, public platform::TableViewDataSource {
public:
    using Ptr = std::shared_ptr<KRStringMappingTable>;
    using Rows = std::vector<platform::PropertyList>;
    static constexpr const char* kKey = "Key";
    static constexpr const char* kValue = "Value";
    static constexpr const char* kColumnDataType = "AmbrelData";
    static constexpr const char* kTabularTextType = "public.utf8-tab-separated-values-text";

    // initForCommandLine: an empty missing-value text, no rows.
    KRStringMappingTable();
    ~KRStringMappingTable() override;
    std::string className() const override { return "KRStringMappingTable"; }
    void finishConnections() override;
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;

    // ---- what the owners read ----
    const std::map<std::string, std::string>& mapFromTextToText();
    const std::map<std::string, double>& mapFromTextToValue();
    const std::map<double, std::string>& mapFromValueToText();
    const std::map<double, double>& mapFromValueToValue();
    std::string missing() const;
    const std::vector<std::string>& keyStringList() const { return keyList_; }
    const std::vector<std::string>& valueStringList() const { return valueList_; }
    // tableMap (key to number) when values are numbers; else key to value text.
    bool mapIsNumbers() const { return mapIntoValues_; }
    const std::map<std::string, double>& numberMap() const { return tableMap_; }
    const std::map<std::string, std::string>& stringMap() const { return tableValueMap_; }
    KRTextInputController& missingValue() const { return *missingValue_; }

    // ---- what the owners set (no undo, no broadcast) ----
    void setMapIntoValues(bool flag);
    void setMapFromValues(bool flag);
    bool mapIntoValues() const { return mapIntoValues_; }
    bool mapFromValues() const { return mapFromValues_; }

    // ---- the rows ----
    const Rows& rows() const { return tableContent_; }
    // A row for the texts, their numbers added (empty texts leave the entry out).
    static platform::PropertyList rowWith(const std::optional<std::string>& key, const std::optional<std::string>& value);

    // ---- editing operations (each also an undo step) ----
    void setMapList(const Rows& rows);
    void addAMapLine(const platform::PropertyList& objectAndNumber);
    void removeAMapLine(int64_t index);
    void replaceMapLine(const platform::PropertyList& objectAndNumber);

    // ---- the table view's data source (headless) ----
    int64_t numberOfRowsInTableView() const { return int64_t(tableContent_.size()) + 1; }
    std::string objectValueForTableColumnRow(const std::string& identifier, int64_t row) const;
    // A cell edit; the identifier is "Key" or "Value".
    void setObjectValueForTableColumnRow(const std::string& text, const std::string& identifier, int64_t row);
    // Whether the cell is drawn in red (a number is expected and the text gives none).
    bool cellIsRed(const std::string& identifier, int64_t row) const;
    // What of the rows the maps leave out or cannot read, one text per row
    // that has something to say ("Row 2: no key, not used"; a
    // repeated key: the first row with it maps), for the user
    // to read beside the table.
    std::vector<std::string> rowProblems() const;
    int64_t reloads() const { return reloads_; }

    // ---- the table on screen (its model) ----
    // A template table's outlets: the container view and the table, whose
    // columns are "Key" and "Value". moveUIFrom takes them over: this input
    // becomes the table's data source, its target and the target of its
    // double click; the table's selection is then the one copy, cut, paste
    // and delete work on.
    void setTableView(std::shared_ptr<platform::View> container, std::shared_ptr<platform::TableView> table);
    const std::shared_ptr<platform::TableView>& table() const { return table_; }
    const std::shared_ptr<platform::View>& tableContainer() const { return tableView_; }
    int64_t numberOfRowsInTableView(platform::TableView&) override { return numberOfRowsInTableView(); }
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override {
        return objectValueForTableColumnRow(column, row);
    }
    void tableViewSetObjectValue(platform::TableView&, const std::string& text, const std::string& column,
                                 int64_t row) override {
        setObjectValueForTableColumnRow(text, column, row);
    }
    // Red where a number is expected and the text gives none; else the table's text colour.
    void tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell, const std::string& column,
                                  int64_t row) override;
    void tableViewSelectionDidChange(platform::TableView& table) override;
    // The double click starts editing the clicked cell, its text selected.
    void doubleClickedOnTable();
    // How every cell of the table is set up: the table's text colour, left
    // aligned, the system font of 11 points.
    struct CellStyle {
        platform::GraphicsColor textColor{0, 0, 0, 1};
        bool leftAligned = true;
        double fontSize = 11;
    };
    static CellStyle modifyCell() { return {}; }
    // The menu: Cut and Copy only ("copy:", "cut:"; "delete:" does nothing).
    static bool validateMenuItem(const std::string& action) { return action == "copy:" || action == "cut:"; }
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- selection, copy, cut, paste, delete ----
    void selectRows(std::set<int64_t> rows) { selectedRows_ = std::move(rows), selectedColumns_.clear(); }
    void selectColumns(std::set<std::string> identifiers) { selectedColumns_ = std::move(identifiers), selectedRows_.clear(); }
    const std::set<int64_t>& selectedRows() const { return selectedRows_; }
    void deleteTableSelection();
    void copyFromTable() { copyAndDelete(false); }
    void cutFromTable() { copyAndDelete(true); }
    void pasteFromTable();

    // ---- property lists ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;

    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    static platform::PropertyList objectAndNumber(const platform::PropertyList& row, int64_t index);
    using KRDocumentListener::clearCache;
    void clearCache();
    void removeEmptyTail();
    void recomputeUpdateTable();
    void afterEdit(bool trim);
    void announceChange();
    bool refusesEdits();
    void copyAndDelete(bool remove);
    void removeSelectedRows();
    void buildTextMaps();
    void buildValueMaps();
    // The table shows the rows again (and counts the reload).
    void reload();

    std::shared_ptr<KRTextInputController> missingValue_;
    bool mapIntoValues_ = false;
    bool mapFromValues_ = false;
    Rows tableContent_;
    std::map<std::string, double> tableMap_;
    std::map<std::string, std::string> tableValueMap_;
    std::vector<std::string> keyList_;
    std::vector<std::string> valueList_;
    // The four maps, built on first request after a change.
    std::optional<std::map<std::string, std::string>> textToText_;
    std::optional<std::map<std::string, double>> textToValue_;
    std::optional<std::map<double, std::string>> valueToText_;
    std::optional<std::map<double, double>> valueToValue_;
    std::set<int64_t> selectedRows_;
    std::set<std::string> selectedColumns_;
    int64_t reloads_ = 0;
    std::shared_ptr<platform::View> tableView_;
    std::shared_ptr<platform::TableView> table_;
    bool connectionsFinished_ = false;
};
