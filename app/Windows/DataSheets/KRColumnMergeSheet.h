#pragma once
// The column merge sheet on the display: the picture of the input columns
// (left) and the table's columns (right) with their connections, drawn at
// the sheet's top left (the picture's view spans the sheet, so that its
// coordinates are the window's), where a drag from an input's knob to a
// column connects them; the connection choices of the gear menu in a
// pop-up; the help article's button; Cancel and Merge. Merge is refused,
// with the reason in the sheet, while no input is connected.
#include <memory>
#include <string>
#include <vector>

#include "app/Windows/DataSheets/KRDataSheet.h"
#include "shared/Classes/PointRecords.h"

class KRColumnMergeController;

class KRColumnMergeSheet : public KRDataSheet {
public:
    explicit KRColumnMergeSheet(KRColumnMergeController& model);

    bool modelIsOpen() const override;
    void cancel() override;
    void confirm() override;

private:
    void controlChanged(platform::ActionSender& sender) override;
    void refresh() override;
    void drawContent(platform::GraphicsContext& context) override;
    // The drag that connects an input, heard step by step.
    void pressInContent(const platform::Event& event) override;
    void dragInContent(const platform::Event& event) override;
    void releaseInContent(const platform::Event& event) override;
    _Point2D pictureLocation(const platform::Event& event);
    // The picture's view spans the sheet, so that its coordinates are the window's.
    void spanSheet();

    KRColumnMergeController& model_;
    std::shared_ptr<platform::PopUpButton> connections_;
    std::vector<std::string> actions_;
    std::shared_ptr<platform::Button> mergeButton_, help_;
};
