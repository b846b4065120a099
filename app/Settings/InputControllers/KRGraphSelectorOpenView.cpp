/*
 * Builds the header's three subviews once and afterwards changes just their image, state, text or
 * hidden flag. The icon name is derived from the open state and the graph count, so whichever
 * setter changes one of the two also assigns a new image name. Button presses arrive as action
 * strings in performAction and have no effect until setInsideSerialNumber has supplied the
 * controller, which is kept as a plain pointer.
 */
#include "app/Settings/InputControllers/KRGraphSelectorOpenView.h"

#include "app/Settings/InputControllers/KRGraphSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"

KRGraphSelectorOpenView::KRGraphSelectorOpenView()
    : toggleButton_(std::make_shared<platform::Button>()),
      nameOfGroup_(std::make_shared<platform::TextField>()),
      blueButton_(std::make_shared<platform::Button>()) {
    setFrameSize(kWidth, 90);
    toggleButton_->setFrame({2, 4, 16, 16});
    toggleButton_->setTarget(this);
    toggleButton_->setAction("toggleButton:");
    nameOfGroup_->setFrame({20, 2, kWidth - 40, 20});
    blueButton_->setFrame({kWidth - 18, 4, 12, 12});
    blueButton_->setImageName("Blue Dot");
    blueButton_->setTarget(this);
    blueButton_->setAction("pressedTheBlueButton:");
    blueButton_->setHidden(true);
    for (const std::shared_ptr<platform::View>& v :
         {std::static_pointer_cast<platform::View>(toggleButton_), std::static_pointer_cast<platform::View>(nameOfGroup_),
          std::static_pointer_cast<platform::View>(blueButton_)})
        addSubview(v);
    // Both setters return early on an unchanged value, so the starting image, "Group Open 0", has
    // to be set here.
    toggleButton_->setImageName(imageForButton());
}

KRGraphSelectorOpenView::~KRGraphSelectorOpenView() {
    // The accessors hand out the buttons as shared pointers, so a button can outlive this header;
    // a target set to something else since is left alone.
    for (platform::Button* b : {toggleButton_.get(), blueButton_.get()})
        if (b->target() == this) b->setTarget(nullptr);
}

void KRGraphSelectorOpenView::setInsideSerialNumber(KRGraphSelectorController* inside, int64_t serialNumber) {
    inside_ = inside;
    serialNumber_ = serialNumber;
    setOpen(true);
}

void KRGraphSelectorOpenView::setGroupName(const std::string& name) {
    if (nameOfGroup_->stringValue() != name) nameOfGroup_->setStringValue(name);
}

std::string KRGraphSelectorOpenView::groupName() const { return nameOfGroup_->stringValue(); }

void KRGraphSelectorOpenView::setHowManyGraphsInGroup(int32_t count) {
    if (count == howManyGraphsInGroup_) return;
    howManyGraphsInGroup_ = count;
    toggleButton_->setImageName(imageForButton());
}

std::string KRGraphSelectorOpenView::imageForButton() const {
    // The group's own icons, by its state and its number of graphs.
    return std::string(isOpen_ ? "Group Open " : "Group Closed ") + std::to_string(howManyGraphsInGroup_);
}

void KRGraphSelectorOpenView::setOpen(bool open) {
    if (open == isOpen_) return;
    isOpen_ = open;
    toggleButton_->setState(open ? 1 : 0);
    toggleButton_->setImageName(imageForButton());
}

void KRGraphSelectorOpenView::showBlueDotFor(const std::set<int64_t>& serialNumbers) {
    const bool show = serialNumbers.contains(serialNumber_);
    // Hidden equal to show means the present state is the wrong one: hidden though the dot is
    // wanted, or visible though it is not.
    if (blueButton_->isHidden() == show) blueButton_->setHidden(!show);
}

bool KRGraphSelectorOpenView::showsBlueDot() const { return !blueButton_->isHidden(); }

void KRGraphSelectorOpenView::performAction(const std::string& action, platform::ActionSender&) {
    if (!inside_) return;
    if (action == "pressedTheBlueButton:") {
        inside_->pressedTheBlueButton();
        return;
    }
    if (action != "toggleButton:") return;
    KRDocumentLink* doc = inside_->document();
    // The flip lies between the two change event calls, and the controller is told after both,
    // when isOpen() already gives the new state.
    if (doc) doc->startingAChangeEvent();
    setOpen(!isOpen_);
    if (doc) doc->endingAChangeEvent();
    inside_->toggleChanged(*this);
}
