// The fit's panel as the row shows it: the readouts of the fitted function,
// the expression area (the expression, its presets gear and the constants
// whose starting values the next fit takes), the confidence area, the
// parameter table with the export pop-up and the precision sliders, the
// residual area with its graphic, and the settings' lines; stacked from the
// top and relaid, the row's box with them, whenever one of them changes.
#include <algorithm>
#include <set>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Model/CommandBase/KRParameterTableView.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {

// The margin below is the flexible one, so a view keeps its distance from the top when its parent
// grows. Coordinates in this panel count upwards from the bottom.
constexpr unsigned kTop = platform::AutoresizingMask::kMinYMargin;
constexpr double kLine = KRFitCommand::kPanelLineHeight;
// The settings each area shows on lines of its own (not among main's lines).
const std::set<std::string>& areaSettings() {
    // placePanelBlocks takes these names off main's lines. A name listed here but placed in no
    // area would appear nowhere, and one placed in an area but not listed would appear twice.
    static const std::set<std::string> names{"Expression", "Confidence Option", "Confidence Percentage",
                                             "Confidence Line Style"};
    return names;
}

// The residual graphic, drawn in its view; brought up to date first.
class ResidualHost : public platform::View {
public:
    explicit ResidualHost(KRFitCommand& command) : command_(command) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        // The graph belongs to the command and is not a subview here, so it is given this view's
        // size and painted into its context by hand.
        MBGraphicView& graph = command_.residualGraph();
        graph.setFrameSize({width(), height()});
        if (!graph.graphic()) {
            // The cache comes first so that the residuals are made from the current fit; a graphic
            // that is already there is drawn without this work.
            command_.updateCache();
            command_.updateResidualGraphic();
        }
        graph.drawRect(context, VQRect{0, 0, width(), height()});
    }

private:
    KRFitCommand& command_;
};

std::shared_ptr<platform::TextField> label(const std::string& text) { return platform::TextField::labelWithString(text); }

void place(platform::View& in, const std::shared_ptr<platform::View>& view, const platform::GraphicsRect& frame,
           const std::string& readOutAs = {}) {
    if (!view) return;
    view->setFrame(frame);
    view->setAutoresizingMask(kTop);
    if (!readOutAs.empty()) view->setAccessibilityLabel(readOutAs);
    // A view that already sits in the right parent is only moved, which lets the placing methods
    // run again on each relay without adding it twice. One with another parent is taken out of
    // that first.
    if (view->superview() != &in) {
        view->removeFromSuperview();
        in.addSubview(view);
    }
}

// The controls start at 160 at most, or halfway across a narrow row: a width of 380 gives 160, and
// 300 gives 150.
double controlColumn(double width) { return std::min(160.0, width / 2); }

}  // namespace

void KRFitCommand::placePanelBlocks() {
    if (!panel_) return;
    Panel& p = *panel_;
    // The panel may be built before there is a row view to measure, and then the standard width is
    // used.
    const double width = rowView() ? rowView()->width() : kRowWidth;
    const double at = controlColumn(width), sliderWidth = 70;
    for (const auto& block : {p.expressionArea, p.confidenceArea, p.residualArea}) block->setFrameSize(width, block->height());

    // The readouts, each under its name, a precision slider beside the
    // built-in models' name and the edit button beside the expression's.
    p.readouts = std::make_shared<platform::View>();
    p.readouts->setFrameSize(width, 4 * kLine);
    const auto line = [&](int n) { return 4 * kLine - (n + 1) * kLine + 2; };
    place(*p.readouts, label("Fitted Function"), {30, line(0), at - 34, kLine - 4});
    place(*p.readouts, p.precisionSlider, {width - sliderWidth - 10, line(0), sliderWidth, kLine - 4}, "Digits");
    place(*p.readouts, p.functionOutput, {30, line(1), width - 40, kLine - 4}, "Fitted Function");
    place(*p.readouts, label("Fitted Expression"),
          {30, line(2), at - 34, kLine - 4});
    p.editButton->setTitle("Edit");
    place(*p.readouts, p.editButton, {width - 64, line(2), 54, kLine - 4});
    place(*p.readouts, p.arbitraryFunctionOutput, {30, line(3), width - 40, kLine - 4}, "Fitted Expression");
    // The readouts show results only; the expression is edited in its own area.
    for (const auto& field : {p.functionOutput, p.arbitraryFunctionOutput}) field->setEditable(false);

    placeExpressionArea();

    // The confidence settings on their lines.
    const std::vector<std::string> confidence{"Confidence Option", "Confidence Percentage", "Confidence Line Style"};
    p.confidenceArea->setFrameSize(width, kConfidenceAreaHeight);
    addSettingLines(*p.confidenceArea, confidence, kConfidenceAreaHeight - 2);

    // The residual graphic fills its area.
    p.residualHost = std::make_shared<ResidualHost>(*this);
    place(*p.residualArea, p.residualHost, {10, 4, width - 20, kResidualAreaHeight - 8});

    // The table, the residual toggle, the export pop-up and Select Outliers.
    p.parameters = std::make_shared<platform::View>();
    // Made here and not in containingView, because the source refers to the command that calls
    // this method, and that must be the panel's lasting owner.
    p.parameterTable = KRMakeParameterTableView(parameterTableSource(), at - 30);
    p.residualToggle->setTitle("Residual");
    p.residualToggle->setImageName("Check Box");
    p.selectOutliersButton->setTitle("Select Outliers");
    // Needs the parameters view and the table created just above, since it sizes the one and
    // places the other.
    placeParameterBlock();

    for (const auto& block : {p.readouts, p.parameters}) p.row->addSubview(block);
    // Every other setting on main's lines.
    std::vector<std::string> names = settingLineNames();
    std::erase_if(names, [](const std::string& name) { return areaSettings().count(name) > 0; });
    // The lines are laid downwards from 0 in a view without height, so the end position returned
    // is negative. Negated it is the height needed: -120 makes main 120 high.
    p.main->setFrameSize(width, 0);
    p.main->setFrameSize(width, -addGroupedSettingLines(*p.main, names, 0));
    relayPanel();
}

void KRFitCommand::placeExpressionArea() {
    Panel& p = *panel_;
    platform::View& area = *p.expressionArea;
    const double width = area.width(), at = controlColumn(width);
    const double list = p.constantsList ? p.constantsList->height() : 0;
    // The area grows with the list of constants but never falls below its standard height. A list
    // 60 high needs kLine + 68, which leaves 4 points above it and 4 below.
    area.setFrameSize(width, std::max(kExpressionAreaHeight, kLine + list + 8));
    const double top = area.height() - kLine;
    place(area, label("Expression"), {30, top + 2, at - 34, kLine - 4});
    place(area, KRSettingControls::controlFor(arbitraryExpression_.get()), {at, top + 2, width - at - 40, kLine - 4},
          "Expression");
    place(area, p.presetsGear, {width - 32, top + 3, 18, 18}, "Presets");
    p.presetsGear->setImageName("Gear");
    p.presetsGear->setBordered(false);
    if (p.constantsList) place(area, p.constantsList, {10, top - list - 4, width - 20, list});
}

void KRFitCommand::placeParameterBlock() {
    Panel& p = *panel_;
    // The parameters view has no size of its own on the first call, so the width is read from the
    // expression area, which placePanelBlocks has already set to the row's width.
    const double width = p.expressionArea->width(), sliderWidth = 70;
    // At least one row is kept, so the table does not collapse when there are no parameters.
    const double rows = double(std::max<int64_t>(1, numberOfRowsInTableView()));
    const double table = rows * kParameterRowHeight;
    platform::View& block = *p.parameters;
    // One line above the table, one below and 4 points of spacing. relayPanel compares against the
    // same sum, so the two must change together, or the block would be placed again on each relay.
    block.setFrameSize(width, 2 * kLine + table + 4);
    const double top = block.height() - kLine;
    place(block, label("Parameters"), {30, top + 2, 120, kLine - 4});
    place(block, p.precisionSlider2, {width - sliderWidth - 10, top + 2, sliderWidth, kLine - 4}, "Digits");
    place(block, p.parameterTable, {30, kLine + 2, width - 40, table});
    place(block, p.residualToggle, {30, 3, 90, kLine - 6}, "Residual");
    place(block, p.exportPopUp, {124, 2, 120, kLine - 4}, "Export");
    p.exportPopUp->selectItemAtIndex(0);
    place(block, p.selectOutliersButton, {250, 2, width - 260, kLine - 4}, "Select Outliers");
    p.parameterTable->reload();
}

void KRFitCommand::relayPanel() {
    // The readouts are the sign that placePanelBlocks has begun its work; before that there is
    // nothing to stack.
    if (!panel_ || !panel_->readouts) return;
    Panel& p = *panel_;
    // The two blocks whose height depends on their content are sized first, since the sum below
    // relies on it. A hidden expression area can wait, because it is placed again on the relay
    // that follows its showing.
    if (!p.expressionArea->isHidden()) placeExpressionArea();
    if (p.parameters->height() != 2 * kLine + 4 + std::max<int64_t>(1, numberOfRowsInTableView()) * kParameterRowHeight)
        placeParameterBlock();
    const std::shared_ptr<platform::View> stack[] = {p.readouts,  p.expressionArea, p.confidenceArea,
                                                     p.parameters, p.residualArea,   p.main};
    double total = 0, areas = 0;
    for (const auto& block : stack)
        if (!block->isHidden()) total += block->height();
    for (const auto& area : {p.expressionArea, p.confidenceArea, p.residualArea})
        if (!area->isHidden()) areas += area->height();
    // Counts only the areas that come and go, not the readouts, the parameters or main.
    p.detailHeight = areas;
    // Taken before the row is resized, or it would be 0. The base class's method is named
    // explicitly below because this class's own version calls relayPanel and would recurse without
    // end.
    const double change = total - p.row->height();
    // The box that shows the panel grows or shrinks with it at once.
    if (change != 0 && dynamic_cast<KRCommandView*>(p.row->superview()))
        DataDrawingCommand::changeToggleViewSizeBy(change);
    if (p.row->height() != total) p.row->setFrameSize(p.row->width(), total);
    // Starts at the top edge and steps down by each visible block. With a total of 300, readouts
    // of 96, parameters of 100 and a main of 104 land at 204, 104 and 0; hidden blocks leave no
    // gap.
    double y = total;
    for (const auto& block : stack) {
        if (block->isHidden()) continue;
        y -= block->height();
        block->setFrameOrigin({0, y});
    }
    p.row->setNeedsDisplay();
}

void KRFitCommand::settingLinesChangedHeight(platform::View& area, double grown) {
    // The area takes its new height first because relayPanel sums the heights it finds; a negative
    // amount shrinks it.
    area.setFrameSize(area.width(), area.height() + grown);
    relayPanel();
}

void KRFitCommand::schedulePanelRefresh() {
    if (!panel_) return;
    // The refresh is put off instead of run here, so moveUIFrom can ask for it while the panel has
    // not been laid out yet.
    performOnceTheChangeIsDone(panelRefreshPending_, [this] {
        updateFunctionOutput();
        updateViewIfNeeded();
    });
}

KRParameterTableSource KRFitCommand::parameterTableSource() {
    // The functions ask the command at each call, so a reload shows the current values without a
    // new source. They hold a bare this, so the command must outlive whatever keeps them.
    return {[this] { return numberOfRowsInTableView(); },
            [this](const std::string& column, int64_t row) { return tableCellValue(column, row); }};
}

std::string KRFitCommand::parameterTableText() {
    // The source is passed along in either case, so the parameters can be asked for while the
    // panel is closed.
    return KRParameterTableText(panel_ ? panel_->parameterTable.get() : nullptr, parameterTableSource());
}

void KRFitCommand::copyParameterTable() {
    KRCopyParameterTable(panel_ ? panel_->parameterTable.get() : nullptr, parameterTableSource());
}
