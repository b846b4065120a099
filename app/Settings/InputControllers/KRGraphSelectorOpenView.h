#pragma once
// The header of a group in the graph selector's strip: the group's open or
// close button, its name and the blue dot that shows the chosen graph lies
// inside the closed group. The open state belongs to the strip alone.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/UI/Control.h"
#include "shared/Support/DragSupport/VQDragView.h"

namespace platform {
class Button;
class TextField;
}  // namespace platform
class KRGraphSelectorController;

class KRGraphSelectorOpenView : public VQDragView, public platform::ControlTarget {
public:
    static constexpr double kWidth = 90;

    KRGraphSelectorOpenView();
    ~KRGraphSelectorOpenView() override;

    void setInsideSerialNumber(KRGraphSelectorController* inside, int64_t serialNumber);
    int64_t serialNumber() const { return serialNumber_; }
    void setGroupName(const std::string& name);
    std::string groupName() const;
    void setNumberInList(int64_t position) { numberInList_ = position; }
    int64_t numberInList() const { return numberInList_; }
    void setHowManyGraphsInGroup(int32_t count);
    int32_t howManyGraphsInGroup() const { return howManyGraphsInGroup_; }
    void setOpen(bool open);
    bool isOpen() const { return isOpen_; }
    // The open or closed group icon for the graph count.
    std::string imageForButton() const;
    // The blue dot shows exactly when the header's group is in the set.
    void showBlueDotFor(const std::set<int64_t>& serialNumbers);
    bool showsBlueDot() const;

    const std::shared_ptr<platform::Button>& toggleButton() const { return toggleButton_; }
    const std::shared_ptr<platform::Button>& blueButton() const { return blueButton_; }
    // "toggleButton:" flips the open state, "pressedTheBlueButton:" opens the groups around the chosen graph.
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    std::shared_ptr<platform::Button> toggleButton_;
    std::shared_ptr<platform::TextField> nameOfGroup_;
    std::shared_ptr<platform::Button> blueButton_;
    int64_t numberInList_ = 0;
    KRGraphSelectorController* inside_ = nullptr;
    int64_t serialNumber_ = 0;
    int32_t howManyGraphsInGroup_ = 0;
    bool isOpen_ = true;
};
