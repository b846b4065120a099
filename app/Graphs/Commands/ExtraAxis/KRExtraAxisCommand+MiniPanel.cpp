// The extra axis's small floating panel, opened by a double click on its
// numbers or tick marks: the conversion's two unit sizes, what is drawn,
// the numbers' prefix, suffix and exclusions, and under them the one
// number the location reads, the position inside the graph for an axis
// inside it, the offset for one beside it, on a page the location picks.
#include <initializer_list>
#include <iterator>

#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuDescriptionPopUp.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {

constexpr double kMiniWidth = 270, kMiniLine = 24, kMiniColumn = 110;

std::shared_ptr<platform::TextField> titleLabel(const std::string& title, double y) {
    auto label = std::make_shared<platform::TextField>();
    label->setEditable(false);
    label->setStringValue(title);
    label->setFrame({8, y + 3, kMiniColumn - 12, kMiniLine - 6});
    return label;
}

// A title and its control on one line of `into`, at y.
void addLine(platform::View& into, const std::string& title, const std::shared_ptr<platform::View>& control, double y) {
    into.addSubview(titleLabel(title, y));
    control->setFrame({kMiniColumn, y + 2, kMiniWidth - kMiniColumn - 8, kMiniLine - 4});
    control->setAccessibilityLabel(title);
    into.addSubview(control);
}

// A page of the location's view holding one line, or none.
std::shared_ptr<platform::View> pageWith(const std::string& title, const std::shared_ptr<platform::View>& control) {
    auto page = std::make_shared<platform::View>();
    page->setFrameSize(kMiniWidth, kMiniLine);
    if (control) addLine(*page, title, control, 0);
    return page;
}

}  // namespace

void KRExtraAxisCommand::connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList&) {
    disconnectFromMiniView();
    MiniViews v;
    v.view = std::make_shared<platform::View>();
    for (auto* field : {&v.unitGraph, &v.unitAxis, &v.exclude, &v.prefix, &v.suffix, &v.positionInside, &v.titleOffset})
        *field = std::make_shared<platform::TextField>();
    v.drawingStyle = std::make_shared<platform::PopUpButton>();
    if (KRMenuDescription styles = drawingStyle_->currentMenuDescription()) KRMenuDescriptionFillPopUp(*v.drawingStyle, *styles);
    const std::pair<std::string, std::shared_ptr<platform::View>> lines[] = {
        {"Graph Units", v.unitGraph}, {"Axis Units", v.unitAxis}, {"Drawing Style", v.drawingStyle},
        {"Prefix", v.prefix},         {"Suffix", v.suffix},       {"Exclude Numbers", v.exclude}};
    const double height = (std::size(lines) + 1) * kMiniLine + 8;
    v.view->setFrameSize(kMiniWidth, height);
    double y = height - 4;
    for (const auto& [title, control] : lines) addLine(*v.view, title, control, y -= kMiniLine);
    // Location 1 reads the position inside, 2 to 7 the offset; no page of its own for another.
    // Placed before its pages come: each fills the room it has when added.
    v.location = std::make_shared<platform::TabView>();
    v.location->setShowsTabs(false);
    v.location->setFrame({0, y -= kMiniLine, kMiniWidth, kMiniLine});
    v.location->addTab(std::string("Inside"), "Inside", pageWith("Position Inside", v.positionInside));
    v.location->addTab(std::string("Offset"), "Offset", pageWith("Title Offset", v.titleOffset));
    v.location->addTab(std::string("Other"), "Other", pageWith({}, nullptr));
    v.view->addSubview(v.location);

    unitInGraph_->connectToMiniField(v.unitGraph);
    unitForAxis_->connectToMiniField(v.unitAxis);
    excludeNumbers_->connectToMiniField(v.exclude);
    prefixString_->connectToMiniField(v.prefix);
    suffixString_->connectToMiniField(v.suffix);
    positionInside_->connectToMiniField(v.positionInside);
    titleOffset_->connectToMiniField(v.titleOffset);
    drawingStyle_->connectToMini(v.drawingStyle);
    miniViews_ = std::move(v);
    KRDrawingCommand::connectToMiniViewArgument(panel, platform::PropertyList());
    updateViews();
    if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
    panel.showViewForController(miniViews_->view, this, "Extra Axis");
}

void KRExtraAxisCommand::disconnectFromMiniView() {
    if (!miniViews_) return;
    for (KRTextFieldInputController* input :
         std::initializer_list<KRTextFieldInputController*>{unitInGraph_.get(), unitForAxis_.get(), excludeNumbers_.get(),
                                                            prefixString_.get(), suffixString_.get(), positionInside_.get(),
                                                            titleOffset_.get()})
        input->connectToMiniField(nullptr);
    drawingStyle_->connectToMini(nullptr);
    miniViews_.reset();
    KRDrawingCommand::disconnectFromMiniView();
}

void KRExtraAxisCommand::showMiniLocationPage() {
    if (miniViews_ && miniViews_->location && miniViews_->location->indexOfSelectedTab() != locationTab_)
        miniViews_->location->selectTabAtIndex(locationTab_);
}
