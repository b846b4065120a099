#pragma once
// The print panel's accessory: one check box for crop marks. The option
// lives in the print job's print information ("MBPrintCropMarks") while the
// job runs and in the user defaults between jobs; a first print finds no
// default, shows crop marks and stores that choice.
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/PrintOperation.h"

class MBPrintPanelAccessoryController : public platform::ControlTarget {
public:
    static constexpr const char* kCropMarksKey = "MBPrintCropMarks";

    struct SummaryItem {
        std::string name;
        std::string description;
    };

    // The interface "MBPrintPanelAccessory": the check box, its action
    // "changePrintCropMarks:" sent here.
    MBPrintPanelAccessoryController();
    ~MBPrintPanelAccessoryController() override;
    MBPrintPanelAccessoryController(const MBPrintPanelAccessoryController&) = delete;
    MBPrintPanelAccessoryController& operator=(const MBPrintPanelAccessoryController&) = delete;

    // The print information of the job (not owned; it outlives the panel).
    void setRepresentedObject(platform::PrintInfo* info);
    platform::PrintInfo* representedObject() const { return info_; }

    void setPrintCropMarks(bool flag);
    bool printCropMarks() const;
    void changePrintCropMarks(const platform::Button& box);
    platform::Button& cropMarksBox() { return *box_; }

    // What makes the print preview draw again.
    static std::vector<std::string> keyPathsForValuesAffectingPreview() { return {"printCropMarks"}; }
    std::vector<SummaryItem> localizedSummaryItems() const;

    // The option as a print job holds it (off when it holds none).
    static bool cropMarksIn(const platform::PrintInfo& info);

    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    platform::PrintInfo* info_ = nullptr;
    std::unique_ptr<platform::Button> box_;
};
