/*
 * Lays out a fixed-size window around an export accessory and keeps the sheet's format pop-up in
 * step with the accessory's. The constructor copies the accessory's formats into a pop-up of the
 * sheet's own. A choice made there goes through performAction into the accessory and is then read
 * back by showFormat, so the accessory holds the selection and the sheet only mirrors it. Export
 * and Cancel both close the window, and only Export runs the callback afterwards. The accessory is
 * held by reference and must outlive the sheet.
 */
#include "app/Windows/ExportSheet/KRExportDataSheet.h"

#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PlacedSubview.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {

// The window's menu bar takes the top of its content: the first row starts below it.
constexpr double kMenuBarRoom = 30;
// The window is 200 high and kTop is 170, the top of the room under the menu bar. Rows are placed
// downwards from it, as y grows upwards: the format label, at kTop - 40, gets y = 130.
constexpr double kWidth = 460, kHeight = 170 + kMenuBarRoom, kTop = kHeight - kMenuBarRoom;
constexpr uint16_t kReturnKey = 36;

// The sheet's face: Return presses the default button, Escape Cancel.
class SheetContent : public platform::View {
public:
    SheetContent(platform::Button& defaultButton, platform::Button& cancel) : default_(defaultButton), cancel_(cancel) {}
    void keyDown(const platform::Event& event) override {
        // The keys click the buttons, so they take the same way through performAction as the
        // mouse. The typed character is tested besides the key code, so a key with another code
        // that types a carriage return exports too.
        if (event.keyCode == platform::KeyCode::kEscape) cancel_.click();
        else if (event.keyCode == kReturnKey || event.characters == "\r") default_.click();
        else platform::View::keyDown(event);
    }

private:
    // Plain references: both buttons must live as long as this view can receive keys. The sheet
    // holds them and also adds them as subviews here.
    platform::Button& default_;
    platform::Button& cancel_;
};

std::shared_ptr<platform::TextField> label(platform::View& content, std::string text, double x, double y, double width) {
    auto field = platform::addPlacedSubview<platform::TextField>(content, {x, y, width, 18});
    field->setEditable(false);
    field->setStringValue(std::move(text));
    return field;
}

}  // namespace

KRExportDataSheet::KRExportDataSheet(KRExportDataAccessory& accessory, std::string scope, Proceed proceed)
    : accessory_(accessory), proceed_(std::move(proceed)), window_(std::make_shared<platform::Window>()) {
    window_->setTitle("Export Data");
    window_->setFrame({0, 0, kWidth, kHeight});
    // The buttons are made before the content because its constructor takes references to them.
    // They get their frames, titles and targets in the loop further down.
    export_ = std::make_shared<platform::Button>();
    cancel_ = std::make_shared<platform::Button>();
    auto content = std::make_shared<SheetContent>(*export_, *cancel_);
    content->setFrame({0, 0, kWidth, kHeight});
    window_->setContentView(content);

    label(*content, "Format:", 20, kTop - 40, 90);
    format_ = platform::addPlacedSubview<platform::PopUpButton>(*content, {115, kTop - 44, 260, 24});
    platform::PopUpButton& model = accessory_.format();
    // Tags are copied along with the titles, because showFormat and performAction match the two
    // pop-ups by tag and not by index.
    for (int i = 0; i < model.numberOfItems(); ++i)
        format_->addItemWithTitle(model.itemAtIndex(i)->title(), model.itemAtIndex(i)->tag());
    format_->setTarget(this);
    format_->setAction("chooseFormat:");
    label(*content, "Exports:", 20, kTop - 74, 90);
    scope_ = label(*content, std::move(scope), 115, kTop - 74, kWidth - 135);
    label(*content, "Values:", 20, kTop - 100, 90);
    separator_ = label(*content, "", 115, kTop - 100, kWidth - 135);

    // Cancel spans x 260 to 348 and Export 356 to 444: a gap of 8 between them and 16 left at the
    // right edge.
    for (auto& [button, title, action, x] : {std::tuple{cancel_, "Cancel", "cancel:", kWidth - 200},
                                             std::tuple{export_, "Export\u2026", "export:", kWidth - 104}}) {
        button->setFrame({x, 14, 88, 28});
        button->setTitle(title);
        button->setBordered(true);
        button->setTarget(this);
        button->setAction(action);
        content->addSubview(button);
    }
    window_->makeFirstResponder(content.get());
    showFormat();
}

// The controls were given this object as their target. Views that outlive the sheet would
// otherwise send their actions to a destroyed object.
KRExportDataSheet::~KRExportDataSheet() {
    for (platform::ActionSender* control :
         std::initializer_list<platform::ActionSender*>{format_.get(), export_.get(), cancel_.get()})
        control->setTarget(nullptr);
}

// The numbers are the tags of the accessory's format items. A tag without a case gives an empty
// text, which leaves the "Values:" row blank.
std::string KRExportDataSheet::separatorDescription(int formatTag) {
    switch (formatTag) {
        case 1: return "separated by tabs, one row per line, the column names first";
        case 2: return "separated by commas, texts quoted where needed, the column names first";
        case 3: return "one worksheet, a column per table column";
        case 4: return "whole columns with their types, masks and texts";
        default: return {};
    }
}

std::string KRExportDataSheet::scopeOfMenuTitle(const std::string& title) {
    // The first opening and the last closing parenthesis count, so "Export (A (B))" gives "A (B)".
    // A title without a pair, or with the two in the wrong order, gives the general scope, while
    // "()" gives an empty text.
    const size_t open = title.find('('), close = title.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open) return "All Visible Columns";
    return title.substr(open + 1, close - open - 1);
}

void KRExportDataSheet::showFormat() {
    format_->selectItemWithTag(accessory_.format().selectedTag());
    separator_->setStringValue(separatorDescription(format_->selectedTag()));
    if (window_->contentView()) window_->contentView()->setNeedsDisplay();
}

void KRExportDataSheet::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "chooseFormat:") {
        // The accessory gets the selection before it is told of the change, and showFormat comes
        // last because it reads the accessory back.
        accessory_.format().selectItemWithTag(format_->selectedTag());
        accessory_.formatChanged();
        showFormat();
    } else if (action == "export:" || action == "cancel:") {
        // The sheet goes first: what proceeds may show the file chooser over the document.
        Proceed proceed = action == "export:" ? proceed_ : Proceed();
        // The callback is a local copy and no member is used from here on, so it can still run if
        // closing the window lets go of this sheet. For Cancel it is empty.
        window_->close();
        if (proceed) proceed();
    }
}
