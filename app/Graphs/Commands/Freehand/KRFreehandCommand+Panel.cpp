// The freehand command's settings panel "Freehand Command" as a model: the
// controls of its settings, the point table (its data source is the
// command), the editor view that shows the editor's drawing, and the button
// that suggests the editor's ranges. Made on first use from a fresh twin
// whose controls the command takes over.
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Model/CommandBase/KRKindSettingsPanels.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/Button.h"
#include "platform/UI/TableView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
[[maybe_unused]] const bool kKRFreehandCommandPanelInRow = KRKindSettingsPanels::addKind<KRFreehandCommand>();
constexpr platform::GraphicsColor kInvalidText{1, 0, 0, 1};
}  // namespace

// What the table and the editor view ask of the command.
class KRFreehandPanelLinks : public platform::TableViewDataSource, public MBGraphicViewDelegate {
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
        command_.setEditorViewSize(size.width, size.height);
        view.setGraphicRect(command_.editorDrawing(), {0, 0, size.width, size.height});
    }
    std::string delegateClassName() const override { return command_.className(); }

private:
    KRFreehandCommand& command_;
};

void KRFreehandCommand::makePanelLinks() {
    if (!panelLinks_) panelLinks_ = std::make_shared<KRFreehandPanelLinks>(*this);
}

void KRFreehandCommand::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<KRFreehandCommand>(kRowWidth, kPanelHeight);
        twin->panel_.view = twin->panelView();
        twin->panel_.table = std::make_shared<platform::TableView>(
            std::vector<std::string>{kTableKeys[0], kTableKeys[1], kTableKeys[2]});
        twin->panel_.editor = std::make_shared<MBGraphicView>(kEditorSide, kEditorSide);
        twin->panel_.suggest = std::make_shared<platform::Button>();
        moveUIFrom(twin.get());
    }
    DataDrawingCommand::containingView();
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
        panel_.table->setDataSource(panelLinks_.get());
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
}

void KRFreehandCommand::disconnectUI() {
    KRDisconnectInputViews(*this);
    if (panel_.table) {
        panel_.table->setDataSource(nullptr);
        panel_.table->setTarget(nullptr);
    }
    if (panel_.editor) {
        panel_.editor->removeTrackingArea();
        panel_.editor->setDelegate(nullptr);
    }
    if (panel_.suggest) panel_.suggest->setTarget(nullptr);
    panel_ = Panel{};
    KRDrawingCommand::disconnectUI();
}

void KRFreehandCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

void KRFreehandCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "suggestRanges:") suggestRanges();
    else if (action == "tableDoubleClicked:" && panel_.table) setSelectedPoint(panel_.table->clickedRow());
    else KRDrawingCommand::performAction(action, sender);
}

void KRFreehandCommand::panelFollowsRows() {
    if (panel_.table && panel_.table->numberOfRows() != numberOfRowsInTableView()) panel_.table->reloadData();
    if (panel_.editor) panel_.editor->graphicChanged();
}
