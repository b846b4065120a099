#pragma once
// The editor of one data object, as a headless model: the lists its window
// shows (versions, the tables of the version shown, the structure, the
// parameters, the cells of one table) and the edits it takes (name,
// description, parameters, table descriptions, adding and removing tables,
// typing into cells, deleting rows), each undone through the document's own
// undo manager.
//
// Elements are never changed in place: the edited columns live as working
// copies per table position, and after every edit the table's element is
// rebuilt from them and put in the place of the old one. An undo step
// rebuilds with the column names recorded when the step was made.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/Model/DataTable/DataSource/DSElement.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Control.h"
#include "platform/UI/TableView.h"
#include "platform/Undo/UndoManager.h"

namespace platform {
class Pasteboard;
}

class KRDataObjectDocument : public platform::TableViewDataSource, public platform::ControlTarget {
public:
    enum class List { Versions, Tables, Structure, Parameters, Cells };
    using Values = std::variant<std::vector<double>, std::vector<std::string>>;
    // The rows taken from one column by a deletion, to put back on undo.
    struct RemovedRows {
        std::string name;
        std::vector<int64_t> rows;
        Values data;
    };

    KRDataObjectDocument() = default;
    ~KRDataObjectDocument() override;
    KRDataObjectDocument(const KRDataObjectDocument&) = delete;
    KRDataObjectDocument& operator=(const KRDataObjectDocument&) = delete;

    // ---- the document ----
    // Opens the object at the URL through the registry, counting one use.
    // A folder that opens as no object still gives a document, empty.
    bool readFromURL(const std::string& url);
    // Writes the object folder; false, reported, when it was not written.
    bool writeToURL(const std::string& path);
    std::string displayName() const;
    bool offersPathMenu() const { return !(object_ && object_->savedInsideDataStore()); }
    const std::shared_ptr<DSObject>& object() const { return object_; }
    platform::UndoManager& undoManager() { return undo_; }
    // Whether something changed since the document was read or last saved.
    bool isDocumentEdited() const { return edited_; }
    static std::string formatNumber(double value);
    static int64_t lengthOf(const Values& values);

    // ---- the window ----
    static std::string windowNibName() { return "DataObject"; }
    // The system font of 11 points, shared by all editors.
    static std::shared_ptr<const platform::GraphicsFont> tableFont();
    // Builds the window: the cell table (one row-number column and one per
    // structure column, with the table font; this document its data source
    // and the target of its double action), the latest version and a table of it shown.
    void windowControllerDidLoadNib();
    // None before the window is built; its title is the display name.
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    const std::shared_ptr<platform::TableView>& cellTable() const { return dataContent_; }
    // The view that holds the cell table in the window (its scroll view).
    const std::shared_ptr<platform::View>& cellTableHolder() const { return dataHolder_; }
    // The cell table and the view that holds it in the window (its scroll
    // view; the table itself when it has none). The data table's own
    // scrolling table registers its maker at start-up; without one the cell
    // table is a plain table.
    struct CellTable {
        std::shared_ptr<platform::TableView> table;
        std::shared_ptr<platform::View> holder;
    };
    using CellTableMaker = std::function<CellTable(std::vector<std::string> columns)>;
    static bool setCellTableMaker(CellTableMaker maker);
    // No path menu for an object in the store.
    bool windowShouldPopUpDocumentPathMenu() const { return offersPathMenu(); }
    // The window goes: editing of a cell ends.
    void windowWillClose();
    // The cell table's double action: editing starts in a clicked cell of
    // the latest version (not in the row-number column).
    void doubleClickedOnTable(int column, int64_t row);
    // The cell table's data source and target.
    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewSetObjectValue(platform::TableView& table, const std::string& text, const std::string& column,
                                 int64_t row) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The identifiers of the cell table's columns: "" (row numbers), then
    // one per structure column.
    const std::vector<std::string>& cellColumnIdentifiers() const { return cellColumns_; }
    int64_t numberOfRows(List list) const;
    std::optional<std::string> objectValue(List list, const std::string& identifier, int64_t row) const;
    void selectVersionRow(int64_t row);
    void selectTableRow(int64_t row);
    int64_t selectedVersionRow() const { return versionRow_; }
    int32_t whichSequenceIsSelected() const { return whichSequence_; }
    const std::shared_ptr<DSElementTable>& displayedElement() const { return displayed_; }
    int32_t maxNumberOfRows() const { return maxRows_; }
    int64_t beeps() const { return beeps_; }
    // Shows the element at `n`, brings the window to the front and starts
    // editing the cell of `column` at `row`; false, with "Could not find
    // column, please report", when the column is not shown.
    bool displayElementNumberEditColumnRow(int64_t n, const std::string& column, int64_t row);
    // The cell being edited (column identifier, row), none when none is.
    const std::optional<std::pair<std::string, int64_t>>& editedCell() const { return editedCell_; }
    // How often the window was brought to the front.
    int64_t timesBroughtToFront() const { return broughtToFront_; }

    // ---- what describes the object ----
    void nameChanged(const std::string& text);
    void setObjectDisplayName(const std::string& text);
    const std::string& nameField() const { return nameField_; }
    void descriptionChanged(const std::string& text);
    void setObjectDescription(const std::string& text);
    const std::string& descriptionField() const { return descriptionField_; }
    // Appends the parameter "Empty" of type 0 (one undo step).
    void addParameter();
    void editParameter(const std::string& identifier, int64_t row, const std::string& value);
    void changeParameterTo(int64_t n, const platform::PropertyList& parameter);
    void editTableDescription(int64_t row, const std::string& text);
    void setDescriptionForElementNumber(std::optional<std::string> description, int64_t n);

    // ---- tables ----
    void addNewSequence();
    void addSequenceWithColumns(const std::map<std::string, Values>& columns);
    void removeSequence() { removeSequenceNumber(whichSequence_); }
    void removeSequenceNumber(int64_t n);
    void addTableToPosition(const std::shared_ptr<DSElementCarryingCase>& table, int64_t n);

    // ---- cells ----
    // A cell of the cell table was edited (column identifier, row, text).
    void setCellValue(const std::string& identifier, int64_t row, const std::string& text);
    void changeValue(const std::string& text, int64_t row, const std::string& column, int64_t n,
                     const std::vector<std::string>& names);
    void changeDoubleValue(double value, int64_t row, const std::string& column, int64_t n,
                           const std::vector<std::string>& names);
    void deleteTableSelection(const std::vector<int64_t>& rows);
    void removeRows(const std::vector<RemovedRows>& records, int64_t n, const std::vector<std::string>& names);
    void setColumnValues(const std::vector<RemovedRows>& records, int64_t n, const std::vector<std::string>& names);
    // Rebuilds the element at position n from the columns `names`.
    void updateElement(int64_t n, const std::vector<std::string>& names);
    void recomputeNumberOfRows();
    // Pastes columns from the general pasteboard, or from the given one:
    // the data table's column copies, else tab-separated text; the number
    // of columns pasted.
    int64_t paste();
    int64_t pasteFrom(const platform::Pasteboard& pasteboard);
    // Tab-separated text: a first line naming columns of the table shown
    // is their header, and each named column takes the cells below it;
    // text without such a line fills the table's columns in order. A number
    // column takes only cells that are empty or numbers. Each column pasted
    // replaces its values from row 0; one undo step for them all.
    int64_t pasteText(const std::string& text);
    // Why the last paste left a column out, or pasted nothing; empty when
    // it took everything.
    const std::string& pasteMessage() const { return pasteMessage_; }
    // Sets whole columns of the table at position n (from row 0).
    void setColumns(const std::vector<std::pair<std::string, Values>>& columns, int64_t n,
                    const std::vector<std::string>& names);

private:
    // Registers the step that reverses an edit; the document is edited.
    void step(platform::UndoManager::Action action);
    std::shared_ptr<DSElementTable> elementAt(int64_t n) const;
    std::vector<std::string> namesAt(int64_t n) const;
    // The values of a column at a position: its working copy, else the
    // element's; none when neither has it.
    const Values* values(const std::string& name, int64_t n) const;
    // The working copy, made from the element's values when missing.
    Values* workingCopy(const std::string& name, int64_t n);
    void appendParameter(const platform::PropertyList& parameter);
    void removeLastParameter();
    void fillInBasedOnSelectedRow();
    void buildWindow();
    void startEditingCell(const std::string& column, int64_t row);
    void fillInBasedOnSelectedSequence();
    void insertTable(const std::shared_ptr<DSElement>& element, std::optional<std::string> description, int64_t at);
    std::shared_ptr<DSElementTable> emptyTable(const std::map<std::string, Values>& columns) const;
    std::string cellText(const std::string& identifier, int64_t row) const;

    std::shared_ptr<DSObject> object_;
    std::shared_ptr<DSStructureTable> structure_;
    std::shared_ptr<DSObjectInstanceSequence> viewing_;
    bool viewingLast_ = false;
    int64_t versionRow_ = -1;
    int32_t whichSequence_ = 0;
    std::shared_ptr<DSElementTable> displayed_;
    std::vector<std::string> namesInElements_;
    std::map<std::string, Values> dataColumns_;
    std::vector<std::map<std::string, Values>> mutableData_;
    // The values of tables other than the one shown, as read for values();
    // emptied whenever tables move.
    mutable std::map<int64_t, std::map<std::string, Values>> otherColumns_;
    int32_t maxRows_ = 0;
    std::vector<std::string> cellColumns_;
    std::string nameField_, descriptionField_;
    int64_t beeps_ = 0;
    std::optional<std::pair<std::string, int64_t>> editedCell_;
    int64_t broughtToFront_ = 0;
    bool edited_ = false;
    std::string pasteMessage_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::TableView> dataContent_;
    std::shared_ptr<platform::View> dataHolder_;
    platform::UndoManager undo_;
};
