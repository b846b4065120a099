#pragma once
// The Import Special sheet laid out as a dialog: the file pop-up and its
// gear, the current converter's name, ending and match, the converter
// table with its gear, the first lines of the file, the preview table with
// its column titles, the entry list, the row-number, file-name and
// overwrite boxes, the line that tells why a setting was refused, and
// Help, Save…, Cancel and Import. The controller's own views and controls
// are placed; the labels, the preview's title strip and the buttons the
// controller has no field for are this layout's, which works them on the
// controller. One per table, kept with it.
#include <memory>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "platform/UI/Control.h"

class DataDocumentTable_Import;
namespace platform {
class Button;
class TextField;
class View;
}  // namespace platform

class KRImportSpecialSheetLayout final : public KRDataTableTool, public platform::ControlTarget {
public:
    static constexpr const char* kToolKey = "Import Special Sheet Layout";
    static constexpr double kWidth = 1400, kHeight = 800;
    static KRImportSpecialSheetLayout& of(DataDocumentTable_Import& controller);

    explicit KRImportSpecialSheetLayout(DataDocumentTable_Import& controller);
    ~KRImportSpecialSheetLayout() override;

    // Places everything in the sheet's content view (once per content view).
    void layOut(platform::View& content);
    // The boxes the controller keeps as flags show them again (each showing).
    void showState();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    platform::Button& cancelButton() const { return *cancel_; }
    platform::Button& helpButton() const { return *help_; }

private:
    std::shared_ptr<platform::TextField> label(platform::View& content, const std::string& text, double x, double y,
                                               double width);
    std::shared_ptr<platform::Button> button(platform::View& content, const std::string& title, const std::string& action,
                                             double x, double y, double width);
    std::shared_ptr<platform::Button> checkBox(platform::View& content, const std::string& title,
                                               const std::string& action, double x, double y, double width);

    DataDocumentTable_Import& controller_;
    platform::View* laidOut_ = nullptr;
    std::vector<std::shared_ptr<platform::View>> own_;
    std::shared_ptr<platform::Button> cancel_, help_, overwriteNames_, overwriteTypes_;
};
