// The freehand command's settings panel "Freehand Command" as a model: the
// controls of its settings, the point table (its data source is the
// command), the editor view that shows the editor's drawing, and the button
// that suggests the editor's ranges. Made on first use from a fresh twin
// whose controls the command takes over. On a display the editor's square
// leads the panel, the suggest button and the settings' lines follow, and
// the points are listed at its foot, with an empty last row for a new
// point; the cells under the list show the chosen row's texts and take
// what is typed in them as the table's cells do.
#include <algorithm>

#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Graphs/Commands/Freehand/KRFreehandEditorView.h"
#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Model/CommandBase/KRKindSettingsPanels.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
[[maybe_unused]] const bool kKRFreehandCommandPanelInRow = KRKindSettingsPanels::addKind<KRFreehandCommand>();
constexpr platform::GraphicsColor kInvalidText{1, 0, 0, 1};
constexpr unsigned kTop = platform::AutoresizingMask::kMinYMargin;
constexpr double kMargin = 8, kButtonHeight = 24, kLabelHeight = 18;
// How tall the base's setting lines are.
constexpr double kSettingLine = 22;
constexpr double kCellHeight = 22, kCellLabel = 44;
constexpr const char* kCellTitles[3] = {"XY", "Before", "After"};

// A point's row in the list: its texts, "?" where the point cannot be read.
KRTextRowsView::Row pointRow(const KRFreehandCommand& command, int64_t row) {
    KRTextRowsView::Row shown;
    const std::string xy = command.objectValueForColumnRow("XY", row);
    shown.text = std::to_string(row + 1) + "   " + (command.cellIsInvalid("XY", row) ? "? " + xy : xy);
    const std::string before = command.objectValueForColumnRow("Before", row);
    const std::string after = command.objectValueForColumnRow("After", row);
    if (!before.empty() || !after.empty())
        shown.detail = (before.empty() ? "-" : before) + "  " + (after.empty() ? "-" : after);
    return shown;
}

// The list's last row, where a new point is typed.
KRTextRowsView::Row newPointRow(int64_t row) { return {0, {}, std::to_string(row + 1) + "   (new point)", {}}; }
}  // namespace

// What the table and the editor view ask of the command.
class KRFreehandPanelLinks : public KRDataTableViewDelegate, public MBGraphicViewDelegate {
public:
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
        if (command_.cellIsInvalid(column, row)) cell.setTextColor(kInvalidText);
    }
    bool respondsToUpdate() const override { return true; }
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
    KRSize lastSize_{-1, -1};
};

void KRFreehandCommand::makePanelLinks() {
    if (!panelLinks_) panelLinks_ = std::make_shared<KRFreehandPanelLinks>(*this);
}

void KRFreehandCommand::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<KRFreehandCommand>(kRowWidth, kPanelHeight);
        twin->panel_.view = twin->panelView();
        twin->panel_.table = std::make_shared<KRDataTableView>(
            std::vector<std::string>{kTableKeys[0], kTableKeys[1], kTableKeys[2]});
        twin->panel_.table->awakeFromNib();
        twin->panel_.editor = std::make_shared<MBGraphicView>(kEditorSide, kEditorSide);
        twin->panel_.suggest = std::make_shared<platform::Button>();
        twin->panel_.editorView = std::make_shared<KRFreehandEditorView>(twin->panel_.editor);
        twin->panel_.points = std::make_shared<KRTextRowsView>();
        for (std::shared_ptr<platform::TextField>& cell : twin->panel_.cells) cell = std::make_shared<platform::TextField>();
        moveUIFrom(twin.get());
        layOutPanel();
    }
    DataDrawingCommand::containingView();
}

void KRFreehandCommand::layOutPanel() {
    if (!panel_.view || !panel_.editorView || !panel_.suggest || !panel_.points) return;
    platform::View& view = *panel_.view;
    const std::vector<std::string> lines = settingLineNames();
    const double listHeight = KRTextRowsView::kRowHeight * kListedPoints;
    const double width = view.width();
    const double height = kMargin + kEditorSide + 4 + kButtonHeight + 4 + kSettingLine * double(lines.size()) + 4 +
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
    y = addSettingLines(view, lines, y - 4) - 4 - kLabelHeight;
    auto label = std::make_shared<platform::TextField>();
    label->setEditable(false);
    label->setStringValue("Points (XY, then the Before and After handles)");
    label->setFrame({20, y, width - 30, kLabelHeight});
    label->setAutoresizingMask(kTop);
    view.addSubview(label);
    panel_.points->setFrame({20, y - listHeight, width - 30, listHeight});
    panel_.points->setDetailColumn(110);
    panel_.points->setAutoresizingMask(kTop);
    view.addSubview(panel_.points);
    // The three cells one under the other, each after its title.
    y -= listHeight + 4;
    for (size_t k = 0; k < panel_.cells.size(); ++k) {
        y -= kCellHeight;
        if (!panel_.cells[k]) continue;
        auto title = std::make_shared<platform::TextField>();
        title->setEditable(false);
        title->setStringValue(kCellTitles[k]);
        title->setFrame({20, y, kCellLabel, kCellHeight});
        panel_.cells[k]->setFrame({20 + kCellLabel, y + 1, width - 30 - kCellLabel, kCellHeight - 2});
        for (const std::shared_ptr<platform::TextField>& shown : {title, panel_.cells[k]}) {
            shown->setAutoresizingMask(kTop);
            view.addSubview(shown);
        }
    }
    showCells();
}

int64_t KRFreehandCommand::editedRow() const {
    const std::optional<int64_t> chosen = panel_.points ? panel_.points->selectedRow() : std::nullopt;
    const int64_t count = static_cast<int64_t>(tableContent_.size());
    return chosen && *chosen >= 0 && *chosen < count ? *chosen : count;
}

void KRFreehandCommand::showCells(bool whileTyped) {
    const int64_t row = editedRow();
    for (size_t k = 0; k < panel_.cells.size(); ++k)
        if (const std::shared_ptr<platform::TextField>& cell = panel_.cells[k]; cell && (whileTyped || !cell->isEditing())) {
            cell->setStringValue(objectValueForColumnRow(kTableKeys[k], row));
            cell->setNeedsDisplay();
        }
}

void KRFreehandCommand::cellTyped(size_t key) {
    const std::shared_ptr<platform::TextField>& cell = panel_.cells[key];
    const int64_t row = editedRow();
    const bool appended = row == static_cast<int64_t>(tableContent_.size());
    setObjectValueForColumnRow(cell->stringValue(), kTableKeys[key], row);
    // A new point stays chosen, so that its handles are typed next to it.
    if (appended && panel_.points && row < static_cast<int64_t>(tableContent_.size())) panel_.points->selectRow(row);
    showCells();
}

void KRFreehandCommand::redrawEditor() {
    if (panel_.editor && panel_.editor->delegate()) panel_.editor->graphicChanged();
    if (panel_.editorView) panel_.editorView->setNeedsDisplay();
    if (panel_.points) {
        const bool selected = selectedPoint_ >= 0 && selectedPoint_ < static_cast<int64_t>(tableEntries_.size());
        // The point selected in the editor is the list's chosen row; without
        // one the list keeps its choice (a row being typed in, or a new point).
        if (selected) panel_.points->selectRow(tableEntries_[size_t(selectedPoint_)].row);
        panel_.points->reload();
    }
    showCells();
}

void KRFreehandCommand::setPanelView(std::shared_ptr<platform::View> view) { panel_.view = std::move(view); }

void KRFreehandCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    KRMoveInputViews(*this, *twin);
    if (twin->panel_.editor && twin->panel_.editor->trackingArea()) {
        VQMessageCenter::seriousErrorMessage("Need to remove");
        twin->panel_.editor->removeTrackingArea();
    }
    panel_ = std::move(twin->panel_);
    twin->panel_ = Panel{};
    makePanelLinks();
    if (panel_.table) {
        panel_.table->setDelegate(panelLinks_.get());
        panel_.table->setTarget(this);
        panel_.table->setDoubleAction("tableDoubleClicked:");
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
    if (panel_.points) {
        panel_.points->setRows([this] {
            std::vector<KRTextRowsView::Row> rows;
            const int64_t count = static_cast<int64_t>(tableContent_.size());
            for (int64_t r = 0; r < count; ++r) rows.push_back(pointRow(*this, r));
            rows.push_back(newPointRow(count));
            return rows;
        });
        panel_.points->setSelectionChanged([this](std::optional<int64_t> row) {
            const auto& entries = tableEntries_;
            const auto at = std::find_if(entries.begin(), entries.end(),
                                         [&](const KRFreehandEntry& e) { return row && e.row == *row; });
            setSelectedPoint(at == entries.end() ? -1 : at - entries.begin());
            // Another row chosen: its texts, even in a cell still being typed in.
            showCells(true);
        });
    }
    for (const std::shared_ptr<platform::TextField>& cell : panel_.cells)
        if (cell) {
            cell->setTarget(this);
            cell->setAction("pointCellTyped:");
        }
}

void KRFreehandCommand::disconnectUI() {
    KRDisconnectInputViews(*this);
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
    if (panel_.points) {
        panel_.points->setRows(nullptr);
        panel_.points->setSelectionChanged(nullptr);
    }
    for (const std::shared_ptr<platform::TextField>& cell : panel_.cells)
        if (cell) cell->setTarget(nullptr);
    panel_ = Panel{};
    KRDrawingCommand::disconnectUI();
}

void KRFreehandCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

void KRFreehandCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "suggestRanges:") suggestRanges();
    else if (action == "tableDoubleClicked:" && panel_.table) setSelectedPoint(panel_.table->clickedRow());
    else if (action == "pointCellTyped:") {
        for (size_t k = 0; k < panel_.cells.size(); ++k)
            if (panel_.cells[k].get() == &sender) cellTyped(k);
    } else KRDrawingCommand::performAction(action, sender);
}

void KRFreehandCommand::panelFollowsRows() {
    if (panel_.table && panel_.table->numberOfRows() != numberOfRowsInTableView()) panel_.table->reloadData();
    if (panel_.editor) panel_.editor->graphicChanged();
}
