#pragma once
// A text parameter ("String from Menu") whose value is one entry of a list of
// texts, chosen from a pop-up. The list is typed in a small table (one extra
// empty row appends), replaced by the unique texts of a text column, or
// filled from the text columns of the masks that test rows against the
// parameter. The list is never empty, and the chosen entry always lies in it.
// Every user change is one undo step that restores the list and the choice.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <functional>
#include <vector>

#include "app/Model/Variables/KRExportSettingsView.h"
#include "app/Model/Variables/KRPerValueExport.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/UI/PopUpButton.h"

class DataDocumentDrawing;

class KRParameterStringFromMenu : public KRParameterController {
public:
    // At most this many texts are added from the mask columns at once.
    static constexpr size_t kMaxAddedTexts = 100;
    static constexpr const char* kTooMany = "Too many entries, only the first 100 are added";

    static std::shared_ptr<KRParameterStringFromMenu> createStringMenuFor(KRDocumentLink* document);
    // Sorted for the user: case and width ignored, digit runs by value, then literally.
    static void sortNaturally(std::vector<std::string>& texts);

    std::string className() const override { return "KRParameterStringFromMenu"; }
    std::string description() const override { return "String from menu"; }
    std::string type() const override { return "String from Menu"; }
    std::string returnType() const override { return "String"; }
    std::string imageName() const override { return "Parameter - String"; }
    bool isString() const override { return true; }
    std::string valueOfString() const override;
    std::optional<std::string> valueDescription() const override { return std::string("description?"); }
    const std::vector<std::string>& entries() const { return entries_; }
    int64_t currentNumber() const { return currentNumber_; }

    // Chooses the first entry equal to the text; nothing for a text not in
    // the list or already chosen.
    void setStringRecordUndo(const std::optional<std::string>& text, bool recordUndo);
    void setValue(const std::optional<std::string>& text) override { setStringRecordUndo(text, false); }
    // Undo states: {"Text Values", "Selection"}, or only "Selection".
    platform::PropertyList currentValueState() const;
    platform::PropertyList currentSelectionState() const;
    void changeValueState(const platform::PropertyList& state);
    void setValueState(const platform::PropertyList& state);
    // The entries become the column's unique texts (a text column with at least one).
    void overwriteContentFromColumn(KRColumnLink* column);
    // The unique texts of the columns, sorted and capped, appended (only those
    // not in the list yet) or in place of the list.
    void insertUniqueTextLabels(const std::vector<KRColumnLink*>& columns);
    void setUniqueTextLabels(const std::vector<KRColumnLink*>& columns);
    // The text columns of the masks whose lines test rows against this parameter.
    std::vector<KRColumnLink*> maskColumns() const;

    // ---- the pop-up and the entries table (headless) ----
    const std::shared_ptr<platform::PopUpButton>& popUp() const { return popUp_; }
    void textSelected(platform::PopUpButton& sender);
    int64_t numberOfRowsInTableView() const { return static_cast<int64_t>(entries_.size()) + 1; }
    std::string objectValueForRow(int64_t row) const;
    void setObjectValueForRow(const std::string& text, int64_t row);
    // The rows selected in the table (the extra row is left out).
    void deleteTableSelection(const std::vector<int64_t>& rows);
    void recreateMenu();
    // The pop-up, then a field for each entry and an empty one that adds an
    // entry; an entry emptied is taken out.
    std::vector<RowLine> rowLines() override;

    // ---- every dependent graph exported once per entry ----
    // The writer of one graph (the graph export fills it at start-up; the
    // slider's per-value export uses the same one).
    using GraphSaver = KRParameterSlider::GraphSaver;
    static void setGraphSaver(GraphSaver saver);
    // The export settings shown in the folder panel (the graph export fills
    // the slot at start-up).
    using ExportSettingsMaker = KRPerValueExport::ExportSettingsMaker;
    static void setExportSettingsMaker(ExportSettingsMaker maker);
    // The graphs whose commands read the parameter, each once.
    std::vector<DataDocumentDrawing*> graphsThatAreClients();
    // Each entry chosen in turn and each graph written for it: the current
    // graph under the entry's text, the named graphs as "name - entry", the
    // flagged graphs under names made unique per entry. Every name becomes one
    // plain file-name component inside the folder, and no two graphs of a
    // run share a file. The choice from before is restored and nothing is
    // recorded for undo. Answers the files written.
    int saveAllLabels(DataDocumentDrawing* current, const std::string& folder, const platform::PropertyList& settings);
    int exportNamedFigures(const std::vector<DataDocumentDrawing*>& graphs, const std::string& folder,
                           const platform::PropertyList& settings);
    int exportFlaggedFigures(const std::vector<DataDocumentDrawing*>& graphs, const std::string& folder,
                             const platform::PropertyList& settings);

    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void finishConnections() override;
    void containingView() override;
    void disconnectUI() override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    enum class Naming { Entry, Named, Flagged };
    // A graph's name and flag as the document's graph list holds them.
    using ListedGraph = KRPerValueExport::Listed;
    ListedGraph listedAs(DataDocumentDrawing& graph);
    int exportRun(const std::vector<DataDocumentDrawing*>& graphs, Naming naming, const std::string& folder,
                  const platform::PropertyList& settings);
    void addExportItems(platform::Menu& menu);
    // The three export items' actions; false for any other action.
    bool performExportAction(const std::string& action, platform::ActionSender& sender);
    // False (with the alert) in a read-only document or while locked.
    bool userMayEdit();
    void recordFullState() { recordUndoWithSelectorArgument("changeValueState:", currentValueState()); }
    void announce();
    void fillFromTexts(std::vector<std::string> texts, bool append);

    std::vector<std::string> entries_{"Text"};
    int64_t currentNumber_ = 0;
    std::shared_ptr<platform::PopUpButton> popUp_;
    // The row's entry fields, the empty one last; the lines are laid out
    // again (after the edit that changed it) when the count changes.
    std::vector<std::weak_ptr<platform::TextField>> entryFields_;
    void showEntriesInRow();
};
