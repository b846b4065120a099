/*
 * Arranges the import sheet at fixed coordinates, with y growing upwards, from the controller's
 * own views plus labels, buttons and check boxes made here. A table keeps one layout as a tool,
 * and of() finds or creates it. For a new content view layOut must come before showState, which
 * copies the controller's flags into the boxes that layOut made. Presses on the buttons made here
 * and on the gear buttons arrive in performAction, which picks the controller's call by the
 * action's name.
 */
#include "app/Windows/ImportSpecial/KRImportSpecialSheetLayout.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {

// Height of a row of fields. Labels are 4 less and check boxes 2 less, so 20 and 22.
constexpr double kLine = 24;
// Both gear buttons send this one action; performAction tells them apart by the sender.
constexpr const char* kGearAction = "gearMenu:";

// A view that already sits in the content only gets a new frame, so it is not added twice and
// keeps its place among the subviews. One from another parent is taken out there first.
void place(platform::View& content, const std::shared_ptr<platform::View>& view, const platform::GraphicsRect& frame) {
    if (view->superview() != &content) {
        view->removeFromSuperview();
        content.addSubview(view);
    }
    view->setFrame(frame);
}

}  // namespace

KRImportSpecialSheetLayout& KRImportSpecialSheetLayout::of(DataDocumentTable_Import& controller) {
    DataDocumentTable& table = controller.table();
    // The cast gives null when there is no tool under the key and also when it is of another type;
    // both lead to a new layout.
    if (auto* existing = dynamic_cast<KRImportSpecialSheetLayout*>(table.tool(kToolKey))) return *existing;
    return static_cast<KRImportSpecialSheetLayout&>(
        table.setTool(kToolKey, std::make_unique<KRImportSpecialSheetLayout>(controller)));
}

// Only a reference is kept, so the controller must be alive whenever the layout is used.
KRImportSpecialSheetLayout::KRImportSpecialSheetLayout(DataDocumentTable_Import& controller) : controller_(controller) {}

// The content view shares these views and may keep them longer than the layout lives. Clearing the
// target prevents a later press from calling a destroyed object.
KRImportSpecialSheetLayout::~KRImportSpecialSheetLayout() {
    for (const auto& view : own_)
        if (auto* control = dynamic_cast<platform::Control*>(view.get())) control->setTarget(nullptr);
}

std::shared_ptr<platform::TextField> KRImportSpecialSheetLayout::label(platform::View& content, const std::string& text,
                                                                       double x, double y, double width) {
    auto field = std::make_shared<platform::TextField>();
    field->setEditable(false);
    field->setStringValue(text);
    place(content, field, {x, y, width, kLine - 4});
    own_.push_back(field);
    return field;
}

// The action has to be one of the names performAction compares with; any other would be ignored
// there without a sign.
std::shared_ptr<platform::Button> KRImportSpecialSheetLayout::button(platform::View& content, const std::string& title,
                                                                     const std::string& action, double x, double y,
                                                                     double width) {
    auto made = std::make_shared<platform::Button>();
    made->setTitle(title);
    made->setTarget(this);
    made->setAction(action);
    place(content, made, {x, y, width, 28});
    own_.push_back(made);
    return made;
}

std::shared_ptr<platform::Button> KRImportSpecialSheetLayout::checkBox(platform::View& content, const std::string& title,
                                                                       const std::string& action, double x, double y,
                                                                       double width) {
    // Target, action and the entry in own_ come from button(); its frame of height 28 is then
    // replaced by one of 22.
    auto box = button(content, title, action, x, y, width);
    box->setImageName("Check Box");
    box->setBordered(false);
    box->setFrame({x, y, width, kLine - 2});
    return box;
}

void KRImportSpecialSheetLayout::layOut(platform::View& content) {
    // The same content view is laid out once. A second pass would add another set of labels and
    // buttons on top of the first.
    if (laidOut_ == &content) return;
    laidOut_ = &content;
    using Part = DataDocumentTable_Import::SheetPart;
    DataDocumentTable_Import& c = controller_;
    auto put = [&](Part part, const platform::GraphicsRect& frame) {
        // A part the controller does not have is left out, and its place stays empty.
        if (std::shared_ptr<platform::View> view = c.sheetPart(part)) place(content, view, frame);
    };
    content.setFrame({0, 0, kWidth, kHeight});
    // With a height of 800 the top row lies at 760 and the headings below come to 728. The columns
    // end 4 under the headings, at 724: the converter table runs from 300 with a height of 424,
    // the text view from 500 with 224.
    const double top = kHeight - 40;

    // The files and the current converter, along the top.
    label(content, "File", 20, top + 2, 40);
    put(Part::FilePopUp, {64, top, 300, kLine});
    c.gearMenuForFiles().setTitle("Files\u2026");
    c.gearMenuForFiles().setTarget(this);
    c.gearMenuForFiles().setAction(kGearAction);
    put(Part::FilesGear, {372, top, 90, kLine});
    label(content, "Converter", 490, top + 2, 70);
    put(Part::Name, {564, top, 220, kLine});
    label(content, "Ending", 800, top + 2, 50);
    put(Part::Ending, {852, top, 70, kLine});
    label(content, "Match", 940, top + 2, 50);
    put(Part::Match, {992, top, 388, kLine});

    // The converters on the left, the file and its preview in the middle, the rules on the right.
    const double heading = top - 32, bottom = 140;
    label(content, "Converters", 20, heading, 200);
    put(Part::ConverterTable, {20, 300, 230, heading - 304});
    c.gearMenuForConverter().setTitle("Converter actions\u2026");
    c.gearMenuForConverter().setTarget(this);
    c.gearMenuForConverter().setAction(kGearAction);
    put(Part::ConverterGear, {20, 266, 230, kLine + 2});

    label(content, "The file's first lines", 270, heading, 300);
    put(Part::TextView, {270, 500, 570, heading - 504});
    label(content, "Preview of the records", 270, 472, 220);
    label(content, "Records shown", 600, 472, 110);
    put(Part::PreviewCount, {714, 470, 126, kLine});
    // Ends at 466, just under the count field at 470; the resizing rule at the end of this method
    // relies on that edge.
    put(Part::PreviewTable, {270, bottom, 570, 466 - bottom});

    label(content, "Rules", 860, heading, 200);
    // Placed only if the part really is a scroll view. Its content starts as large as its frame,
    // 520 by 584.
    if (auto scroll = std::dynamic_pointer_cast<platform::ScrollView>(c.sheetPart(Part::EntryList))) {
        place(content, scroll, {860, bottom, 520, heading - 4 - bottom});
        scroll->setContentSize(520, heading - 4 - bottom);
    }

    // What the import makes of the records, why a setting was refused, and the buttons.
    for (auto [part, title] : {std::pair{Part::IncludeRow, "Import the row numbers"},
                               std::pair{Part::IncludeFileName, "Add a column of file names"}})
        if (auto box = std::dynamic_pointer_cast<platform::Button>(c.sheetPart(part))) {
            box->setTitle(title);
            box->setImageName("Check Box");
            box->setBordered(false);
        }
    put(Part::IncludeRow, {20, 104, 200, kLine - 2});
    put(Part::IncludeFileName, {240, 104, 220, kLine - 2});
    overwriteNames_ = checkBox(content, "Overwrite names", "overwriteNames:", 480, 104, 170);
    overwriteTypes_ = checkBox(content, "Overwrite types", "overwriteTypes:", 660, 104, 170);
    put(Part::Message, {20, 70, kWidth - 40, kLine - 2});

    help_ = button(content, "Help", "hitHelp:", 20, 20, 80);
    c.saveDataFileButton().setTitle("Save as Data File\u2026");
    put(Part::SaveDataFileButton, {1000, 20, 130, 28});
    cancel_ = button(content, "Cancel", "hitCancel:", 1144, 20, 110);
    put(Part::ImportButton, {1270, 20, 110, 28});

    // The window's content is what is left below the menu bar: the lists
    // and tables take the difference, the rows above them stay at the top.
    const std::shared_ptr<platform::View> growing[] = {c.sheetPart(Part::ConverterTable), c.sheetPart(Part::PreviewTable),
                                                       c.sheetPart(Part::EntryList)};
    // Runs after everything is placed, since it covers the subviews present now. Views from 466
    // up, the preview table's top edge, keep their distance to the top; the rows below keep their
    // place at the bottom. If the content is 30 lower, the converter table shrinks from 424 to 394
    // and the heading above it moves from 728 to 698, so the gap stays 4.
    for (const auto& view : content.subviews()) {
        const bool grows = std::find(std::begin(growing), std::end(growing), view) != std::end(growing);
        if (grows) view->setAutoresizingMask(platform::AutoresizingMask::kHeightSizable);
        else if (view->frame().y >= 466) view->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
    }
}

void KRImportSpecialSheetLayout::showState() {
    // Before the first layOut there are no boxes. Both are made together, so testing one is
    // enough.
    if (!overwriteNames_) return;
    const bool hidden = controller_.overwriteCheckBoxesHidden();
    overwriteNames_->setHidden(hidden);
    overwriteTypes_->setHidden(hidden);
    overwriteNames_->setState(controller_.overwriteNamesBox() ? platform::Button::kOn : platform::Button::kOff);
    overwriteTypes_->setState(controller_.overwriteTypesBox() ? platform::Button::kOn : platform::Button::kOff);
    // The row-number box shows the flag as the converter left it.
    controller_.includeRowColumn();
}

void KRImportSpecialSheetLayout::performAction(const std::string& action, platform::ActionSender& sender) {
    // Null for a sender that is no button: the gear and overwrite actions are then skipped, while
    // Cancel and Help work without one.
    auto* pressed = dynamic_cast<platform::Button*>(&sender);
    if (action == kGearAction && pressed) {
        // A gear button keeps no state: the press shows its menu.
        pressed->setState(platform::Button::kOff);
        platform::Menu::popUpContextMenu(controller_.gearMenuFor(*pressed), pressed, 13);
    } else if (action == "overwriteNames:" && pressed) {
        // Any state other than off counts as ticked.
        controller_.setOverwriteNamesBox(pressed->state() != platform::Button::kOff);
    } else if (action == "overwriteTypes:" && pressed) {
        controller_.setOverwriteTypesBox(pressed->state() != platform::Button::kOff);
    } else if (action == "hitCancel:") {
        controller_.hitCancel();
    } else if (action == "hitHelp:") {
        controller_.hitHelp();
    }
}
