// The freehand command's settings panel "Freehand Command" as a model: the
// controls of its settings, the point table (its data source is the
// command), the editor view that shows the editor's drawing, and the button
// that suggests the editor's ranges. Made on first use from a fresh twin
// whose controls the command takes over. On a display the editor's square
// leads the panel, the suggest button and the settings' lines follow, and
// the point table, in its scroll view, lists the points at its foot, with an
// empty last row for a new point; the cells under the table show the chosen
// row's texts and take what is typed in them as the table's cells do.
#include <algorithm>
#include <optional>
#include <set>

#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Graphs/Commands/Freehand/KRFreehandEditorView.h"
#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Opaque red for the text of a cell whose stored row carries the mark that its numbers could not
// be read.
constexpr platform::GraphicsColor kInvalidText{1, 0, 0, 1};
// The free margin lies below a view, so when the panel's height changes, the controls keep their
// distance from its upper edge. Positions here count upwards from the bottom.
constexpr unsigned kTop = platform::AutoresizingMask::kMinYMargin;
constexpr double kMargin = 8, kButtonHeight = 24, kLabelHeight = 18;
constexpr double kCellHeight = 22, kCellLabel = 44;
constexpr const char* kCellTitles[3] = {"XY", "Before", "After"};
// The point table's columns: the point, then its handles.
constexpr double kColumnWidths[3] = {130, 120, 120};
}  // namespace

// What the table and the editor view ask of the command.
class KRFreehandPanelLinks : public KRDataTableViewDelegate, public MBGraphicViewDelegate {
public:
    // Holds a plain reference to the command, which keeps this object in panelLinks_. The table
    // and the editor view get only raw pointers to it, so disconnectUI has to clear those before
    // the command goes away.
    explicit KRFreehandPanelLinks(KRFreehandCommand& command) : command_(command) {}
    int64_t numberOfRowsInTableView(platform::TableView&) override { return command_.numberOfRowsInTableView(); }
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override {
        return command_.objectValueForColumnRow(column, row);
    }
    void tableViewSetObjectValue(platform::TableView&, const std::string& text, const std::string& column,
                                 int64_t row) override {
        command_.setObjectValueForColumnRow(text, column, row);
    }
    void tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell, const std::string& column,
                                  int64_t row) override {
        // Colour is set only for marked cells; the others keep the one they come with.
        if (command_.cellIsInvalid(column, row)) cell.setTextColor(kInvalidText);
    }
    void tableViewSelectionDidChange(platform::TableView& table) override { command_.pointRowChosen(); }
    bool respondsToUpdate() const override { return true; }
    // Called when the editor view wants its picture. The command hears of a changed size first, so
    // that the drawing fetched afterwards is made for the size it is shown at.
    void updateMBGraphicView(MBGraphicView& view) override {
        const KRSize size = view.frameSize();
        // A new size only: marking the drawing out of date asks for another redraw.
        if (size.width != lastSize_.width || size.height != lastSize_.height) {
            lastSize_ = size;
            command_.setEditorViewSize(size.width, size.height);
        }
        view.setGraphicRect(command_.editorDrawing(), {0, 0, size.width, size.height});
    }
    std::string delegateClassName() const override { return command_.className(); }

private:
    KRFreehandCommand& command_;
    // No view has a negative size, so the first update always passes the real size on.
    KRSize lastSize_{-1, -1};
};

// The links are made once and then reused, even when the panel is dropped and built again. They
// must exist before moveUIFrom hands out pointers to them.
void KRFreehandCommand::makePanelLinks() {
    if (!panelLinks_) panelLinks_ = std::make_shared<KRFreehandPanelLinks>(*this);
}

// Builds the panel on the first call and leaves an existing one alone. The views are made in a
// twin, and moveUIFrom then takes them over and wires them to this command, the same way as for
// any other panel it receives.
void KRFreehandCommand::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<KRFreehandCommand>(kRowWidth, kPanelHeight);
        twin->panel_.view = twin->panelView();
        KRDataTableView::Scrolled table =
            KRDataTableView::makeScrolled(std::vector<std::string>{kTableKeys[0], kTableKeys[1], kTableKeys[2]});
        table.table->setRowHeight(kPointRowHeight);
        for (int c = 0; c < 3; ++c) {
            table.table->setColumnWidth(c, kColumnWidths[c]);
            table.table->setColumnTitle(c, kCellTitles[c]);
        }
        twin->panel_.table = table.table;
        twin->panel_.tableScroll = table.scroll;
        twin->panel_.editor = std::make_shared<MBGraphicView>(kEditorSide, kEditorSide);
        twin->panel_.suggest = std::make_shared<platform::Button>();
        twin->panel_.editorView = std::make_shared<KRFreehandEditorView>(twin->panel_.editor);
        for (std::shared_ptr<platform::TextField>& cell : twin->panel_.cells) cell = std::make_shared<platform::TextField>();
        // Taking over comes before the layout, because layOutPanel works on this command's own
        // panel_ and fits the table to rows that it gets through the delegate set here.
        moveUIFrom(twin.get());
        layOutPanel();
    }
    DataDrawingCommand::containingView();
}

// Places everything from the top down, with y as the lower edge of the view placed last. It needs
// the main views to exist and does nothing if one is missing; a missing cell is merely skipped.
void KRFreehandCommand::layOutPanel() {
    if (!panel_.view || !panel_.editorView || !panel_.suggest || !panel_.table || !panel_.tableScroll) return;
    platform::View& view = *panel_.view;
    const std::vector<std::string> lines = settingLineNames();
    const double listHeight = kPointRowHeight * kListedPoints;
    const double width = view.width();
    // The sum of all the steps y takes below, so the last cell ends kMargin above the bottom. A
    // gap or height changed further down must be changed here too, or the controls run out of the
    // panel or leave a hole.
    const double height = kMargin + kEditorSide + 4 + kButtonHeight + 4 + shownGroupedLinesHeight(lines, width) + 4 +
                          kLabelHeight + listHeight + 4 + kCellHeight * double(panel_.cells.size()) + kMargin;
    view.setFrameSize(width, height);
    double y = height - kMargin - kEditorSide;
    panel_.editorView->setFrame({20, y, kEditorSide, kEditorSide});
    y -= 4 + kButtonHeight;
    panel_.suggest->setTitle("Suggest Ranges");
    panel_.suggest->setFrame({20, y, 150, kButtonHeight});
    const std::shared_ptr<platform::View> top[] = {panel_.editorView, panel_.suggest};
    for (const std::shared_ptr<platform::View>& shown : top) {
        shown->setAutoresizingMask(kTop);
        view.addSubview(shown);
    }
    // The setting lines start 4 under the button and return their lower end; another gap of 4 and
    // the label's own height then give the label's lower edge.
    y = addGroupedSettingLines(view, lines, y - 4) - 4 - kLabelHeight;
    auto label = std::make_shared<platform::TextField>();
    label->setEditable(false);
    label->setStringValue("Points (XY, then the Before and After handles)");
    label->setFrame({20, y, width - 30, kLabelHeight});
    label->setAutoresizingMask(kTop);
    view.addSubview(label);
    panel_.tableScroll->setFrame({20, y - listHeight, width - 30, listHeight});
    panel_.tableScroll->setContentSize(width - 30, listHeight);
    panel_.tableScroll->setAutoresizingMask(kTop);
    view.addSubview(panel_.tableScroll);
    // Has to follow the scroll view's frame and content size, since the table is stretched to fill
    // the visible area read from there.
    fitTableToRows();
    // The three cells one under the other, each after its title.
    y -= listHeight + 4;
    for (size_t k = 0; k < panel_.cells.size(); ++k) {
        y -= kCellHeight;
        if (!panel_.cells[k]) continue;
        auto title = std::make_shared<platform::TextField>();
        title->setEditable(false);
        title->setStringValue(kCellTitles[k]);
        title->setFrame({20, y, kCellLabel, kCellHeight});
        // The cell starts where its title ends, at 20 + 44 = 64. It is 20 high in a step of 22 and
        // raised by 1, which leaves a gap of 2 between neighbouring cells.
        panel_.cells[k]->setFrame({20 + kCellLabel, y + 1, width - 30 - kCellLabel, kCellHeight - 2});
        for (const std::shared_ptr<platform::TextField>& shown : {title, panel_.cells[k]}) {
            shown->setAutoresizingMask(kTop);
            view.addSubview(shown);
        }
    }
    showCells();
}

// The row that the cells under the table show and change. With exactly one valid row chosen it is
// that row; otherwise it is the row count, which stands for a new point. With three stored rows
// and no choice, or two rows chosen, the result is 3.
int64_t KRFreehandCommand::editedRow() const {
    const int64_t count = static_cast<int64_t>(tableContent_.size());
    if (!panel_.table || panel_.table->selectedRowIndexes().size() != 1) return count;
    const int64_t chosen = *panel_.table->selectedRowIndexes().begin();
    return chosen >= 0 && chosen < count ? chosen : count;
}

void KRFreehandCommand::choosePointRow(std::optional<int64_t> row) {
    if (!panel_.table) return;
    const std::set<int64_t> rows = row ? std::set<int64_t>{*row} : std::set<int64_t>{};
    // Leaving an unchanged choice alone ends the circle in which a new table selection sets the
    // selected point, the redraw chooses that point's row again, and the table would report a
    // selection once more.
    if (panel_.table->selectedRowIndexes() == rows) return;
    panel_.table->selectRowIndexes(rows, false);
}

// Carries the table's choice over to the editor. A single chosen row that has an entry becomes the
// selected point; several rows, none, or the empty last row give -1, which clears the selection.
void KRFreehandCommand::pointRowChosen() {
    if (!panel_.table) return;
    panel_.table->setNeedsDisplay();
    const std::set<int64_t>& rows = panel_.table->selectedRowIndexes();
    const auto& entries = tableEntries_;
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const KRFreehandEntry& e) { return rows.size() == 1 && e.row == *rows.begin(); });
    // This may redraw the editor and refresh the cells, but that refresh passes over a cell being
    // typed in, and nothing happens at all if the point is the same. The forced refresh below
    // covers both cases.
    setSelectedPoint(at == entries.end() ? -1 : at - entries.begin());
    // Another row chosen: its texts, even in a cell still being typed in.
    showCells(true);
}

// Makes the table as large as its rows and columns need, but never smaller than the visible part
// of the scroll view. The starting columns need 130 + 120 + 120 = 370 in width.
void KRFreehandCommand::fitTableToRows() {
    if (!panel_.table || !panel_.tableScroll) return;
    // Rows are loaded again only when their number differs; for changed texts the redraw at the
    // end is enough.
    if (panel_.table->numberOfRows() != numberOfRowsInTableView()) panel_.table->reloadData();
    double width = 0;
    for (int c = 0; c < panel_.table->numberOfColumns(); ++c) width += panel_.table->columnWidth(c);
    const platform::GraphicsRect shown = panel_.tableScroll->contentView()->frame();
    panel_.table->setFrameSize(std::max(width, shown.width),
                               std::max(shown.height, panel_.table->rowHeight() * double(panel_.table->numberOfRows())));
    panel_.table->setNeedsDisplay();
}

// Fills the cells from the edited row; for a new point they become empty. Unless whileTyped is
// set, a cell being edited keeps its text, so a redraw in the middle of typing does not wipe out
// what was entered.
void KRFreehandCommand::showCells(bool whileTyped) {
    const int64_t row = editedRow();
    for (size_t k = 0; k < panel_.cells.size(); ++k)
        if (const std::shared_ptr<platform::TextField>& cell = panel_.cells[k]; cell && (whileTyped || !cell->isEditing())) {
            cell->setStringValue(objectValueForColumnRow(kTableKeys[k], row));
            cell->setNeedsDisplay();
        }
}

// Writes one cell's text into the edited row through the same setter as the table, so undo steps
// and checks are the same. The key is the cell's index and also picks the column in kTableKeys.
void KRFreehandCommand::cellTyped(size_t key) {
    const std::shared_ptr<platform::TextField>& cell = panel_.cells[key];
    const int64_t row = editedRow();
    // Must be decided before the text is stored, because storing can add a row. With three rows
    // and a new point, row is 3; afterwards the count is 4 and 3 < 4 confirms the addition. An
    // empty text adds nothing, and the count stays 3.
    const bool appended = row == static_cast<int64_t>(tableContent_.size());
    setObjectValueForColumnRow(cell->stringValue(), kTableKeys[key], row);
    // A new point stays chosen, so that its handles are typed next to it.
    if (appended && row < static_cast<int64_t>(tableContent_.size())) {
        fitTableToRows();
        choosePointRow(row);
    }
    showCells();
}

// Brings the editor, the table's choice and the cells in line with the command after a change.
// Each part is checked on its own, so it can run without a panel.
void KRFreehandCommand::redrawEditor() {
    if (panel_.editor && panel_.editor->delegate()) panel_.editor->graphicChanged();
    if (panel_.editorView) panel_.editorView->setNeedsDisplay();
    if (panel_.table) {
        fitTableToRows();
        // The upper bound matters because some row operations keep selectedPoint_ while the list
        // of entries gets shorter.
        const bool selected = selectedPoint_ >= 0 && selectedPoint_ < static_cast<int64_t>(tableEntries_.size());
        // The point selected in the editor is the table's chosen row; without
        // one the table keeps its choice (a row being typed in, or a new point).
        if (selected) choosePointRow(tableEntries_[size_t(selectedPoint_)].row);
    }
    showCells();
}

void KRFreehandCommand::setPanelView(std::shared_ptr<platform::View> view) { panel_.view = std::move(view); }

// Takes the panel out of another command of this kind and points every view at this one. Without a
// usable twin, or when handed itself, it changes nothing.
void KRFreehandCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    // A tracking area still set here would go on reporting the pointer to the former command's
    // links, so it is taken off before the views change hands.
    if (twin->panel_.editor && twin->panel_.editor->trackingArea()) {
        VQMessageCenter::seriousErrorMessage("Need to remove");
        twin->panel_.editor->removeTrackingArea();
    }
    panel_ = std::move(twin->panel_);
    // The twin's destructor disconnects whatever panel it still has. Left with an empty one, it
    // cannot cut the links that are set below.
    twin->panel_ = Panel{};
    makePanelLinks();
    if (panel_.table) {
        panel_.table->setDelegate(panelLinks_.get());
        panel_.table->setTarget(this);
        panel_.table->setDoubleAction("tableDoubleClicked:");
        // Loading comes after the delegate is set, as the number of rows and their texts come from
        // it.
        panel_.table->reloadData();
    }
    if (panel_.editor) {
        panel_.editor->setDelegate(panelLinks_.get());
        // The pointer over the editor goes to the command, whose hover steps do nothing.
        panel_.editor->addTrackingArea({panelLinks_.get()});
        setEditorViewSize(panel_.editor->frameSize().width, panel_.editor->frameSize().height);
        panel_.editor->graphicChanged();
    }
    if (panel_.suggest) {
        panel_.suggest->setTarget(this);
        panel_.suggest->setAction("suggestRanges:");
    }
    if (panel_.editorView) panel_.editorView->setCommand(this);
    for (const std::shared_ptr<platform::TextField>& cell : panel_.cells)
        if (cell) {
            cell->setTarget(this);
            cell->setAction("pointCellTyped:");
        }
}

// Clears every pointer the views hold to this command or its links, then lets go of the views. The
// order matters: a view kept alive elsewhere could no longer be reached once panel_ is emptied,
// and would go on calling here.
void KRFreehandCommand::disconnectUI() {
    disconnectPanelSettings();
    if (panel_.table) {
        panel_.table->setDelegate(nullptr);
        panel_.table->setTarget(nullptr);
    }
    if (panel_.editor) {
        panel_.editor->removeTrackingArea();
        panel_.editor->setDelegate(nullptr);
    }
    if (panel_.suggest) panel_.suggest->setTarget(nullptr);
    if (panel_.editorView) panel_.editorView->setCommand(nullptr);
    for (const std::shared_ptr<platform::TextField>& cell : panel_.cells)
        if (cell) cell->setTarget(nullptr);
    panel_ = Panel{};
    KRDrawingCommand::disconnectUI();
}

void KRFreehandCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

// Receives the actions that moveUIFrom gave to the controls; the strings in both places must
// match. Unknown actions go on to the base class.
void KRFreehandCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "suggestRanges:") suggestRanges();
    else if (action == "tableDoubleClicked:" && panel_.table) setSelectedPoint(panel_.table->clickedRow());
    else if (action == "pointCellTyped:") {
        // All the cells send the same action, so the sender's address tells which one was typed
        // in.
        for (size_t k = 0; k < panel_.cells.size(); ++k)
            if (panel_.cells[k].get() == &sender) cellTyped(k);
    } else KRDrawingCommand::performAction(action, sender);
}

// Runs at the end of each new reading of the rows. It changes neither the chosen row nor the
// cells, and does nothing without a panel.
void KRFreehandCommand::panelFollowsRows() {
    fitTableToRows();
    if (panel_.editor) panel_.editor->graphicChanged();
}

std::shared_ptr<platform::View> KRFreehandCommand::settingsPanel() {
    containingView();
    return panelView();
}
