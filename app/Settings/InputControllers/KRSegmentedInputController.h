#pragma once
// A choice shown as a segmented control: its value is the tag of the chosen
// segment (the same value model as the menu input, without a menu
// description). A stored tag of 0 means no choice was made and reads as 1;
// unlike the menu input, a program may store 0. Each user choice is one
// undo step, "Option Change". Saved as the stored tag.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/UI/Menu.h"
#include "platform/UI/SegmentedControl.h"

class KRSegmentedInputController : public KRInputController {
public:
    explicit KRSegmentedInputController(int32_t tag = 0) : whichTagSelected_(tag) {}
    ~KRSegmentedInputController() override;
    std::string className() const override { return "KRSegmentedInputController"; }

    int32_t whichTagSelected() const { return whichTagSelected_ == 0 ? 1 : whichTagSelected_; }
    int32_t storedTag() const { return whichTagSelected_; }
    void setTagRecordUndo(int32_t tag, bool recordUndo);
    // The undo and redo step.
    void setTag(int32_t tag);
    // Selects the tag's segment in the controls and stores the tag (also when no segment has it).
    void setMenuAndAdjustViewsForTag(int32_t tag);

    platform::PropertyList propertyList(const platform::PropertyList& context) override {
        return platform::PropertyList::integer(whichTagSelected_);
    }
    // A number selects by its tag (no undo step, no broadcast); anything else is ignored.
    void setFromPropertyList(const platform::PropertyList& value) override;

    // The segments' titles with their tags, in order: those of the held
    // control, else those the kind gave.
    using Segments = std::vector<std::pair<std::string, int32_t>>;
    void setSegments(Segments segments) { segments_ = std::move(segments); }
    Segments segments() const;

    // Controls: the panel's control (held) and the mini panel's (not owned).
    void setSegmentedControl(const std::shared_ptr<platform::SegmentedControl>& control);
    bool connectSegmentedControl(const std::shared_ptr<platform::SegmentedControl>& control);
    void connectToMini(const std::shared_ptr<platform::SegmentedControl>& control);
    const std::shared_ptr<platform::SegmentedControl>& segmentedControl() const { return segmentedControl_; }
    std::shared_ptr<platform::SegmentedControl> miniSegmentedControl() const { return miniSegmentedControl_.lock(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return segmentedControl_ != nullptr; }
    std::shared_ptr<platform::Window> window() const;
    void setHidden(bool hidden);

    // A user's choice in a control, and a choice from a context menu.
    void newEntrySelected(platform::SegmentedControl& sender);
    void selectedThroughContextMenu(platform::MenuItem& item);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void adopt(platform::SegmentedControl& control);
    void release(std::shared_ptr<platform::SegmentedControl>& control);
    // Whether the user may change the choice now; when not, the sender
    // shows the stored tag again (a locked owner also says so).
    bool userMayChange(platform::SegmentedControl* sender);
    void reselect(platform::SegmentedControl* control) const;

    std::shared_ptr<platform::SegmentedControl> segmentedControl_;
    std::weak_ptr<platform::SegmentedControl> miniSegmentedControl_;
    int32_t whichTagSelected_;
    Segments segments_;
};
