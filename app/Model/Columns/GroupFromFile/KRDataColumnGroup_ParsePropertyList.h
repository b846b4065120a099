#pragma once
// The column definitions of a JSON file group: a list of path entries, made
// from values selected in the JSON viewer's tree, saved as an array of the
// entries' saved forms. It names the entries that are imported (a name, not
// used by an earlier entry), keeps the preview table (column "#" the row
// numbers, column "i" entry i), and prepares a conversion: the table
// definition and a save operation over copies of the imported entries.
//
// The entries are the lines of a draggable list ("JSON Entries") whose
// delegate the editor is: each entry's row shows in the list's view list and
// can be dragged to another place; every change of the list recomputes the
// preview, and the list's undo records are kept by the editor (so a
// popover's editor records them on its group).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"
#include "app/Foundation/Utilities/JSONViewer/KRJSONViewer.h"
#include "platform/UI/TableView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class KRConvertPlistConvertAndSaveTable;
class VQDataStorage;
namespace platform {
class Button;
class TextField;
}

class KRDataColumnGroup_ParsePropertyList : public KRInputController,
                                            public platform::TableViewDataSource,
                                            public VQDraggableViewsControllerDelegate {
public:
    using Ptr = std::shared_ptr<KRDataColumnGroup_ParsePropertyList>;
    static constexpr int64_t kPreviewCap = 2000000001;
    static Ptr initCommandLine();
    std::string className() const override { return "KRDataColumnGroup_ParsePropertyList"; }

    ~KRDataColumnGroup_ParsePropertyList() override;
    // The entries in list order.
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> entries() const;
    VQDraggableViewsController& jsonEntries() const { return *jsonEntries_; }
    // A new entry for the value at `path` in the parsed JSON, typed by guess.
    KRDataColumnGroupFromJSON_Entry::Ptr addEntryForPath(const platform::PropertyList& path);
    // Adds an entry for each value selected in the viewer (in tree order)
    // whose nested arrays lie along the one chain the entries follow; the
    // others, repeats within the call, and containers are skipped. The
    // number of entries added.
    int64_t addColumnsFromSelection();
    void removeEntryAt(size_t index);
    void moveEntry(size_t from, size_t to);
    // Where the entry is listed; -1 when it is not.
    int64_t indexOfEntry(const KRDataColumnGroupFromJSON_Entry* entry) const;
    // The JSON shown and previewed; text that is not a JSON list or
    // dictionary shows nothing.
    void setJSONString(const std::optional<std::string>& text);
    // Why the viewer shows nothing of the text last given (empty when it
    // shows a tree, or was given no text); a caller that could not read
    // its file says so instead. Shown in the problem line while connected.
    const std::string& jsonProblem() const { return jsonProblem_; }
    void setJSONProblem(std::string problem);
    const std::optional<platform::PropertyList>& jsonObject() const { return jsonDebug_.jsonObject(); }
    KRJSONViewer& viewer() { return jsonDebug_; }
    // Runs every entry over the JSON; their previews hold the texts. The rows.
    int64_t updatePreview();
    // The preview table: the longest preview; "#" gives the row number from
    // 1 with thousands separators, "i" entry i's text (empty past the list).
    int64_t numberOfRowsInPreview() const { return howManyRows_; }
    std::string previewValue(const std::string& identifier, int64_t row) const;
    // The column titles after "#": the entries' names.
    std::vector<std::string> previewTitles() const;
    // Names of the parts for undo steps: "self", "JSON-%d" for entry %d.
    std::optional<std::string> keyForObject(const KRDependencyBase* object) const;
    KRDependencyBase* targetForKey(const std::string& key) const;
    // Sets every entry's name error from the names before it.
    void updateNameValidity();
    // A listed entry's name was edited: titles, errors and preview follow.
    void entryWasRenamed(const KRDataColumnGroupFromJSON_Entry& entry);

    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> parserEntries() const;
    bool writeTableDefinitionToFileWithName(VQDataStorage& file, const std::string& variable) const;
    std::unique_ptr<KRConvertPlistConvertAndSaveTable> createParserForImport() const;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    // The list's undo records are steps of the owner the editor is used
    // inside (a popover's editor: its group), each {"Selector", "Argument",
    // "Plist"} sent back to the list; without such an owner nothing is recorded.
    static constexpr const char* kSendToController = "sendToController:";
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- the views of a popover's editor ----
    // The preview table (its columns "#" and one per entry follow the list,
    // its cells read through the editor, red where a text fails its entry's
    // type) and the add button (adds the values selected in the viewer).
    // The entries' rows go into `list`, which takes only drags of entry rows.
    void connectViews(std::shared_ptr<platform::TableView> preview, std::shared_ptr<platform::Button> add,
                      std::shared_ptr<VQViewList> list = nullptr);
    // The line above the viewer's tree that says why it is empty.
    void connectProblemField(std::shared_ptr<platform::TextField> field);
    void forceViewReset();
    const std::shared_ptr<platform::TableView>& previewTable() const { return tableViewForJSON_; }
    bool hasConnectedUI() const override { return tableViewForJSON_ != nullptr; }
    void disconnectUI() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewWillDisplayCell(platform::TableView& table, platform::TableCell& cell, const std::string& column,
                                  int64_t row) override;

    // ---- the list's delegate ----
    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override { return className(); }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    void entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                           VQDraggableViewsController& controller,
                                                           bool created) override;
    void entriesWereRemovedFromViewController(VQDraggableViewsController& controller) override;
    void entriesMoved(VQDraggableViewsController& controller) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void userActionStartedForDragController(VQDraggableViewsController& controller) override;
    void userActionEndedForDragController(VQDraggableViewsController& controller) override;

private:
    // A new entry of this editor, with its document.
    KRDataColumnGroupFromJSON_Entry::Ptr makeEntry();
    // The listed entry at the place; none outside the list.
    KRDataColumnGroupFromJSON_Entry* entryAt(size_t index) const;
    bool isListed(const KRDependencyBase* object) const;
    // The preview table's columns and rows after the preview changed.
    void updateDataTable();

    KRDataColumnGroup_ParsePropertyList();
    std::unique_ptr<VQDraggableViewsController> jsonEntries_;
    KRJSONViewer jsonDebug_;
    int64_t howManyRows_ = 0;
    std::shared_ptr<platform::TableView> tableViewForJSON_;
    std::shared_ptr<platform::Button> addButtonForJSON_;
    std::shared_ptr<VQViewList> entryRows_;
    std::shared_ptr<platform::TextField> problemField_;
    std::string jsonProblem_;
};
