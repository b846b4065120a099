// The small axis-settings panel a double click on the tick labels opens:
// the values to include, the padding and the crop of that axis, with a
// button that removes the crop; and the settings view's buttons that do the
// same, all of them hidden while there is no crop to remove.
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Settings/InputControllers/KRMenuDescriptionPopUp.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"

namespace {

// The panel's lines as a settings view lays them out: a title and its
// control each, the button that removes the crop on a line of its own under
// the crop's field, which it takes only while it shows.
constexpr double kMiniWidth = 260, kMiniLine = 22, kMiniColumn = 92;

void layOutMiniViews(KRAxisSettings::MiniViews& v) {
    const std::string L = v.xAxis ? "X" : "Y";
    const std::pair<std::string, std::shared_ptr<platform::View>> lines[] = {
        {"Include " + L, v.include}, {"Pad " + L + " Range", v.padding}, {"Crop " + L, v.crop}};
    const double height = 4 * kMiniLine + 4;
    v.view->setFrameSize(kMiniWidth, height);
    double y = height - 2;
    for (const auto& [title, control] : lines) {
        y -= kMiniLine;
        auto label = std::make_shared<platform::TextField>();
        label->setEditable(false);
        label->setStringValue(title);
        label->setFrame({8, y + 2, kMiniColumn - 12, kMiniLine - 4});
        v.view->addSubview(label);
        control->setFrame({kMiniColumn, y + 2, kMiniWidth - kMiniColumn - 8, kMiniLine - 4});
        control->setAccessibilityLabel(title);
        v.view->addSubview(control);
    }
    y -= kMiniLine;
    v.reset->setTitle("Do Not Crop");
    v.reset->setAccessibilityLabel("Do Not Crop");
    v.reset->setFrame({kMiniColumn, y + 2, 100, kMiniLine - 4});
    v.view->addSubview(v.reset);
}

// The button shown while the axis is cropped, the view a line taller with
// it, its lines keeping to its top; answers whether the view's height changed.
bool showResetLine(KRAxisSettings::MiniViews& v, bool cropped) {
    v.reset->setHidden(!cropped);
    const double height = (cropped ? 4 : 3) * kMiniLine + 4, grown = height - v.view->height();
    if (grown == 0) return false;
    v.view->setFrameSize(v.view->width(), height);
    for (const std::shared_ptr<platform::View>& sub : v.view->subviews())
        sub->setFrameOrigin({sub->frame().x, sub->frame().y + grown});
    return true;
}

}  // namespace

void KRAxisSettings::connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) {
    disconnectFromMiniView();
    MiniViews views;
    views.xAxis = argument.isString() && argument.asString() == "X";
    views.view = std::make_shared<platform::View>();
    views.include = std::make_shared<platform::TextField>();
    views.crop = std::make_shared<platform::TextField>();
    views.padding = std::make_shared<platform::PopUpButton>();
    views.reset = std::make_shared<platform::Button>();
    layOutMiniViews(views);
    AxisFields& a = views.xAxis ? x_ : y_;
    a.include->connectToMiniField(views.include);
    if (KRMenuDescription entries = a.pad->currentMenuDescription()) KRMenuDescriptionFillPopUp(*views.padding, *entries);
    a.pad->connectToMini(views.padding);
    a.crop->connectToMiniField(views.crop);
    views.reset->setTarget(this);
    views.reset->setAction(views.xAxis ? "doNotCropX:" : "doNotCropY:");
    showResetLine(views, !a.crop->allValues());
    miniViews_ = std::move(views);
    DataDrawingCommand::connectToMiniViewArgument(panel, argument);
    panel.setViewForController(miniViews_->view, this);
    panel.setTitle("Axis Settings");
    if (panel.miniWindow()) panel.miniWindow()->makeKeyAndOrderFront();
}

void KRAxisSettings::disconnectFromMiniView() {
    if (!miniViews_) return;
    for (AxisFields* a : {&x_, &y_}) {
        a->include->connectToMiniField(nullptr);
        a->pad->connectToMini(nullptr);
        a->crop->connectToMiniField(nullptr);
    }
    miniViews_->reset->setTarget(nullptr);
    miniViews_.reset();
    DataDrawingCommand::disconnectFromMiniView();
}

// ---- the buttons that remove a crop ----

namespace {

platform::Button* buttonSending(platform::View& view, const platform::ControlTarget* target, const std::string& action) {
    if (auto* button = dynamic_cast<platform::Button*>(&view); button && button->target() == target && button->action() == action)
        return button;
    for (const std::shared_ptr<platform::View>& sub : view.subviews())
        if (platform::Button* found = buttonSending(*sub, target, action)) return found;
    return nullptr;
}

}  // namespace

platform::Button* KRAxisSettings::resetCropButton(bool xAxis) const {
    KRCommandView* row = rowView();
    if (!row || !row->viewToToggle()) return nullptr;
    return buttonSending(*row->viewToToggle(), this, xAxis ? "doNotCropX:" : "doNotCropY:");
}

void KRAxisSettings::showResetCropButtons() {
    if (platform::Button* x = resetCropButton(true)) x->setHidden(x_.crop->allValues());
    if (platform::Button* y = resetCropButton(false)) y->setHidden(y_.crop->allValues());
    // The mini panel fits the view again when the button's line comes or goes.
    if (miniViews_ && showResetLine(*miniViews_, !(miniViews_->xAxis ? x_ : y_).crop->allValues()))
        if (KRMiniPanel* panel = KRMiniPanel::sharedPanel(); panel && panel->shownView() == miniViews_->view)
            panel->fitToShownView();
}

void KRAxisSettings::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // However the crop changed (typed, dragged on the graph, undone, read).
    if (supplier == x_.crop.get() || supplier == y_.crop.get()) showResetCropButtons();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}
