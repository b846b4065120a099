// The command's row box in its graph's command list: built from the kind's
// row template, handed the command, opened and closed with it, and the
// command's answers to what the box asks (its settings area, drops, the
// focus chain), and to what the list asks of its entries.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRCommandRowIcon.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRSectionHeader.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorGradientLine.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRFontSample.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleDefinition.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

namespace {

constexpr unsigned kTop = platform::AutoresizingMask::kMinYMargin;
constexpr unsigned kTopRight = platform::AutoresizingMask::kMinYMargin | platform::AutoresizingMask::kMinXMargin;
constexpr double kSettingLineHeight = 22;
// A collapsible section's header: a little taller than a setting's line, so
// the sections read as the panel's parts.
constexpr double kSectionHeaderHeight = 24;
// The interface font's size of a line's title, and the narrowest a control
// beside a long title becomes.
constexpr double kSettingTitleSize = 11, kNarrowestControl = 100;
// The generic drag operation a row accepts.
constexpr unsigned kDragGeneric = 4;

// The texts of the row's tool tips, by the area's user data.
enum TipKind { kExcludeTip, kHideTip, kHelpTip, kDotTip, kNoteTip };

class RowToolTips : public platform::ToolTipOwner {
public:
    explicit RowToolTips(const DataDrawingCommand& command) : command_(command) {}
    std::string viewStringForToolTip(platform::View&, int, platform::GraphicsPoint, int kind) override {
        switch (kind) {
            case kExcludeTip:
                return "Will ignore this command. If you want to delete the command, select it and hit the delete key.";
            case kHideTip:
                return "The result from the command will not be drawn, but it will affect ranges or space around the "
                       "axis.  Making it look like it is there but just not visible.";
            case kHelpTip: return "Bring up the detailed help page for this command.";
            case kDotTip: return command_.explanationShown().value_or(std::string());
            case kNoteTip: return command_.comment().value_or(std::string());
            default: return {};
        }
    }

private:
    const DataDrawingCommand& command_;
};

// The row's gear button pops up its command's gear menu, built when pressed;
// a row let go of its command pops up nothing.
class RowGearButton : public KRGearButton {
public:
    RowGearButton() { setDelegate(menus_); }
    void setCommand(DataDrawingCommand* command) { menus_->command = command; }

private:
    struct Menus : KRGearButtonDelegate {
        std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton&) override {
            return command ? command->gearMenuFor() : nullptr;
        }
        void gearMenuClosed(KRGearButton& button) override {
            if (command) command->performAction("gearMenuClosed:", button);
        }
        DataDrawingCommand* command = nullptr;
    };
    std::shared_ptr<Menus> menus_ = std::make_shared<Menus>();
};

// The row's title: a double click on it edits the command's name in place
// (for a kind that takes one); Return or leaving the field renames the
// command, Escape keeps the name it had. A single press is the row's own
// (select, drag).
class RowTitleField : public platform::TextField, public platform::TextFieldDelegate {
public:
    void setCommand(DataDrawingCommand* command) { command_ = command; }
    void mouseDown(const platform::Event& event) override {
        if (event.clickCount == 2 && !isEditable() && command_ && command_->canBeRenamed()) {
            startRenaming();
            return;
        }
        platform::TextField::mouseDown(event);
    }
    void startRenaming() {
        setEditable(true);
        setDelegate(this);
        shownBefore_ = command_->commandName();
        setStringValue(shownBefore_);
        beginEditing();
        selectText();
    }
    void controlTextDidEndEditing(platform::TextField&) override {
        setDelegate(nullptr);
        setEditable(false);
        DataDrawingCommand* command = command_;
        if (!command) return;
        // The title taken as it was shown names nothing new.
        if (stringValue() == shownBefore_ || !command->renameFromRow(stringValue()))
            setStringValue(command->commandName());
    }

private:
    DataDrawingCommand* command_ = nullptr;
    std::string shownBefore_;
};

std::shared_ptr<platform::Button> rowButton(const platform::GraphicsRect& frame, const char* image, unsigned mask) {
    auto button = std::make_shared<platform::Button>();
    button->setFrame(frame);
    button->setImageName(image);
    button->setBordered(false);
    button->setAutoresizingMask(mask);
    return button;
}

void tip(platform::View& view, platform::ToolTipOwner* owner, TipKind kind) {
    view.addToolTipRect(view.bounds(), owner, kind);
}

}  // namespace

// ---- building the row ----

void DataDrawingCommand::containingView() {
    if (row_) return;
    row_ = std::make_unique<Row>();
    row_->toolTips = std::make_shared<RowToolTips>(*this);
    loadRowTemplate(*row_);
    Row& row = *row_;
    KRCommandView& view = *row.view;
    view.setDrawingCommand(this);
    if (row.inlined) view.setInlinedView(row.inlined);
    platform::ToolTipOwner* tips = row.toolTips.get();
    if (row.exclude && excludeButton_) {
        excludeButton_->connectButton(row.exclude);
        tip(*row.exclude, tips, kExcludeTip);
    } else if (row.exclude) {
        row.exclude->setHidden(true);
    }
    if (row.hide && hideButton_) {
        hideButton_->connectButton(row.hide);
        tip(*row.hide, tips, kHideTip);
    } else if (row.hide) {
        row.hide->setHidden(true);
    }
    if (auto* gear = dynamic_cast<RowGearButton*>(row.gear.get())) gear->setCommand(this);
    if (row.help) {
        row.help->setTarget(this);
        row.help->setAction("showHelp:");
        tip(*row.help, tips, kHelpTip);
    }
    if (row.disclosure) {
        row.disclosure->setTarget(this);
        row.disclosure->setAction("toggleDisclosure:");
        view.setDisclosureTriangle(row.disclosure);
    }
    if (row.nameField && row.nameField->stringValue().empty()) row.nameField->setStringValue(commandName());
    // Read out by what it says.
    if (row.nameField) row.nameField->setAccessibilityLabel(row.nameField->stringValue());
    addClickIndicator(row);
    iconChanged_ = true;
    view.setOpen(toggleIsOpen_);
    setDragAndDrop();
    row.noteButton = comment_ && !comment_->empty();
    placeNoteButton();
    if (const std::optional<std::string>& shown = explanationShown()) {
        row.hasDot = true;
        row.dotImage = "RedDot";
        row.dotToolTip = *shown;
        addDotView();
    }
}

void DataDrawingCommand::showTitleInRow() {
    // Group rows keep the titles their kinds give the field.
    if (!row_ || !row_->nameField || collapserType() != 0 || row_->nameField->isEditing()) return;
    const std::string title = commandName();
    if (row_->nameField->stringValue() != title) row_->nameField->setStringValue(title);
    row_->nameField->setAccessibilityLabel(title);
}

void DataDrawingCommand::loadRowTemplate(Row& row) { layOutRow(row, kRowWidth, true); }

double DataDrawingCommand::settingsAreaHeight() {
    const double width = rowView() ? rowView()->width() : kRowWidth;
    return std::max(shownGroupedLinesHeight(settingLineNames(), width), kSettingLineHeight);
}

std::shared_ptr<platform::View> DataDrawingCommand::makeRowIcon() {
    // The icon may be drawn once more after the command is gone (a deleted
    // graph's rows, a panel closing): it asks the command only while it lives.
    std::weak_ptr<KRDependencyBase> alive = weak_from_this();
    return std::make_shared<KRCommandRowIcon>(type(), [this, alive]() -> std::shared_ptr<VQDrawingGroup> {
        return alive.expired() ? nullptr : rowIconDrawing();
    });
}

void DataDrawingCommand::layOutRow(Row& row, double width, bool switches) {
    // The settings area lies under the row band; the box starts open, as tall as both.
    // (As tall as the lines the settings take, one at least: see insideToggleView.)
    const double settings = settingsAreaHeight();
    row.view = std::make_shared<KRCommandView>(platform::GraphicsRect{0, 0, width, kRowHeight + settings});
    auto placeHolder = std::make_shared<platform::View>();
    placeHolder->setFrame({0, 0, width, settings});
    row.view->setViewToTogglePlaceHolder(placeHolder);
    row.inlined = std::make_shared<platform::View>();
    row.inlined->setFrame({0, settings, width, kRowHeight});
    row.inlined->setAutoresizingMask(kTop);
    row.view->addSubview(row.inlined);
    row.disclosure = rowButton({4, 5, 16, 18}, "Disclosure", kTop);
    row.iconView = makeRowIcon();
    row.iconView->setFrame({23, 2, 32, 24});
    const double nameAt = switches ? 100 : 60;
    if (switches) {
        row.exclude = rowButton({58, 5, 18, 18}, "Exclude", kTop);
        row.hide = rowButton({78, 5, 18, 18}, "Hide", kTop);
    }
    auto title = std::make_shared<RowTitleField>();
    title->setCommand(this);
    row.nameField = std::move(title);
    row.nameField->setFrame({nameAt, 5, width - nameAt - 50, 18});
    row.nameField->setEditable(false);
    auto gear = std::make_shared<RowGearButton>();
    gear->setFrame({width - 46, 5, 18, 18});
    gear->setImageName("Gear");
    gear->setBordered(false);
    gear->setAutoresizingMask(kTopRight);
    row.gear = std::move(gear);
    row.help = rowButton({width - 24, 5, 18, 18}, "Help", kTopRight);
    for (const std::shared_ptr<platform::View>& control :
         {std::static_pointer_cast<platform::View>(row.disclosure), row.iconView,
          std::static_pointer_cast<platform::View>(row.exclude), std::static_pointer_cast<platform::View>(row.hide),
          std::static_pointer_cast<platform::View>(row.nameField), std::static_pointer_cast<platform::View>(row.gear),
          std::static_pointer_cast<platform::View>(row.help)})
        if (control) row.inlined->addSubview(control);
}

void DataDrawingCommand::addDotView() {
    if (!row_) return;
    if (!row_->dotView) {
        // A click on the dot shows its explanation in a floating alert.
        auto dot = rowButton({2, row_->view->height() - 9, 7, 7}, "", kTop);
        dot->setTarget(this);
        dot->setAction("mouseDownInDot:");
        tip(*dot, row_->toolTips.get(), kDotTip);
        row_->view->addSubview(dot);
        row_->dotView = std::move(dot);
    }
    showDotImage();
}

void DataDrawingCommand::showDotImage() {
    if (!row_) return;
    if (auto* dot = dynamic_cast<platform::Button*>(row_->dotView.get())) dot->setImageName(row_->dotImage);
}

void DataDrawingCommand::placeNoteButton() {
    if (!row_) return;
    KRCommandView& view = *row_->view;
    if (row_->noteButton && !row_->note) {
        // The button sits in 30 points kept free at the row's right.
        const platform::GraphicsRect box = view.rectForBox();
        view.setEmptySpaceOnRight(30);
        row_->note = rowButton({box.width + 3, box.height - 22, 21, 18}, "MBCommentOff", kTopRight);
        row_->note->setTarget(this);
        row_->note->setAction("toggleNodePopUp:");
        tip(*row_->note, row_->toolTips.get(), kNoteTip);
        view.addSubview(row_->note);
    } else if (!row_->noteButton && row_->note) {
        row_->note->removeAllToolTips();
        row_->note->removeFromSuperview();
        row_->note.reset();
        view.setEmptySpaceOnRight(0);
    }
    if (row_->note) row_->note->setImageName(controllerForComment_ ? "MBCommentOn" : "MBCommentOff");
}

void DataDrawingCommand::changeToggleViewSizeBy(double delta) {
    if (row_ && row_->view) row_->view->changeToggleViewSizeBy(delta);
}

void DataDrawingCommand::disconnectUI() {
    if (!row_) return;
    if (excludeButton_) excludeButton_->disconnectUI();
    if (hideButton_) hideButton_->disconnectUI();
    // The controls of the kind's rows' lines go with the lines.
    for (const auto& line : rowSettingLines()) line.second->disconnectUI();
    releaseRow();
}

void DataDrawingCommand::releaseRow() {
    if (!row_) return;
    closeClickOptions();
    for (const auto& view : {std::static_pointer_cast<platform::View>(row_->exclude),
                             std::static_pointer_cast<platform::View>(row_->hide),
                             std::static_pointer_cast<platform::View>(row_->help),
                             std::static_pointer_cast<platform::View>(row_->note), row_->dotView})
        if (view) view->removeAllToolTips();
    for (const auto& button : {row_->disclosure, row_->help, row_->note, row_->exclude, row_->hide, row_->clickIndicator})
        if (button) button->setTarget(nullptr);
    if (auto* gear = dynamic_cast<RowGearButton*>(row_->gear.get())) gear->setCommand(nullptr);
    if (auto* title = dynamic_cast<RowTitleField*>(row_->nameField.get())) title->setCommand(nullptr);
    if (row_->view) row_->view->setDrawingCommand(nullptr);
    row_.reset();
}

std::shared_ptr<platform::View> DataDrawingCommand::insideToggleView() {
    const double width = rowView() ? rowView()->width() : kRowWidth;
    // A kind's own panel once it holds its controls; a panel model without
    // views yet would show an empty area, so the lines below stand in for it.
    if (std::shared_ptr<platform::View> panel = settingsPanel();
        panel && !panel->subviews().empty()) {
        // The box gives it the settings area's height.
        panel->setFrame({0, 0, width, panel->height()});
        return panel;
    }
    // Otherwise one line per setting, named as it is saved, with the
    // setting's own control beside its name, in the order the kind
    // connects them, under the groups' tabs.
    // The exclude and hide switches are the row's own icons and have no line.
    const std::vector<std::string> names = settingLineNames();
    auto area = std::make_shared<platform::View>();
    area->setFrame({0, 0, width, DataDrawingCommand::settingsAreaHeight()});
    if (names.empty()) {
        // A kind whose only settings are the row's switches says so.
        auto note = std::make_shared<platform::TextField>();
        note->setFrame({30, 2, width - 40, kSettingLineHeight - 4});
        note->setEditable(false);
        note->setStringValue("No settings besides Exclude and Hide.");
        note->setAutoresizingMask(kTop);
        area->addSubview(note);
        return area;
    }
    addGroupedSettingLines(*area, names, area->height());
    return area;
}

std::vector<std::string> DataDrawingCommand::settingLineNames() {
    // The order the kind connects its settings in: its own first, as it
    // ranks them (the columns it draws, their defaults, the markers...),
    // then those of the kinds it builds on.
    std::unordered_map<const KRInputController*, std::string> nameOf;
    for (const auto& [name, input] : objectByName_) nameOf.emplace(input, name);
    std::vector<std::string> names;
    for (const KRInputController::Ptr& input : allObjects())
        if (auto found = nameOf.find(input.get()); found != nameOf.end()) {
            names.push_back(found->second);
            nameOf.erase(found);
        }
    std::erase_if(names, [this](const std::string& name) { return isRowSwitch(name); });
    // Then the lines of the kind's rows.
    for (const auto& line : rowSettingLines()) names.push_back(line.first);
    return names;
}

namespace {

// The width a line's title takes drawn in the interface's font, as a label
// draws it (a point of inset each side).
double settingTitleWidth(const std::string& title) {
    const platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFont(kSettingTitleSize);
    return font ? platform::GraphicsContext::measureText(title, *font).width + 3 : 0;
}

// The column of the lines' titles: as wide as the longest of them needs,
// so that the controls take the rest of the lines, but no wider than half
// the line (or 160 points); a longer title takes room from its own control.
double settingTitleColumn(const std::vector<std::string>& titles, double width) {
    double longest = 0;
    for (const std::string& title : titles) longest = std::max(longest, settingTitleWidth(title));
    return std::min({160.0, width / 2, std::ceil(30 + longest + 4)});
}

// The width a control needs to show its titles whole (a choice's segments,
// a pop-up's longest choice, a gradient's kinds beside its strip); 0: it
// makes do with any.
double wantedControlWidth(const platform::View& control) {
    if (const auto* segments = dynamic_cast<const platform::SegmentedControl*>(&control)) return segments->widthForTitles();
    if (const auto* popUp = dynamic_cast<const platform::PopUpButton*>(&control)) return popUp->widthForTitles();
    if (const auto* gradient = dynamic_cast<const KRColorGradientLine*>(&control)) return gradient->widthForTitles();
    return 0;
}

// The width a menu setting's pop-up needs to show its longest choice whole; 0 for another kind of setting.
double popUpWidthFor(KRInputController* input) {
    auto* menu = dynamic_cast<KRMenuInputController*>(input);
    const KRMenuDescription items = menu ? menu->currentMenuDescription() : nullptr;
    double wanted = 0;
    if (items)
        for (const KRMenuEntry& entry : *items)
            if (entry.title) wanted = std::max(wanted, platform::PopUpButton::widthForTitle(*entry.title));
    return wanted;
}

// The setting that offers a line's choices: a composite setting's own
// chooser (a label format's number format, a mask's first column, a
// pattern's type, a line style's main menu), else the setting itself.
KRInputController* choosingInputOf(KRInputController* input) {
    if (auto* labels = dynamic_cast<KRLabelFormatter*>(input)) return labels->numberFormatter();
    if (auto* mask = dynamic_cast<KRMaskInputController*>(input)) return &mask->firstMaskColumn();
    if (auto* pattern = dynamic_cast<KRPatternInputController*>(input)) return &pattern->patternType();
    if (auto* definition = dynamic_cast<KRLineStyleDefinition*>(input)) return &definition->mainMenu();
    return input;
}

// The width a selector's pop-up needs to show every choice it lists whole
// (a column selector's columns, a dynamic menu's names), read from the
// items it would put in one: its control may not exist yet. 0 for another setting.
double listedChoicesWidth(KRInputController* input) {
    auto scratch = std::make_shared<platform::PopUpButton>();
    if (auto* columns = dynamic_cast<KRColumnSelectorController*>(input)) columns->updateMenuReturnSelection(*scratch->menu());
    else if (auto* dynamic = dynamic_cast<KRDynamicMenuInputController*>(input)) dynamic->updatePopUpMenu(*scratch);
    else return 0;
    return scratch->widthForTitles();
}

// The width a font setting's line needs to show its font whole: its style
// menu's longest choice and the button's text ("Liberation Sans - 10 pts")
// in the interface font, with the button's insets; 0 for another kind of setting.
double fontLineWidthFor(KRInputController* input) {
    auto* font = dynamic_cast<KRFontInputController*>(input);
    const platform::GraphicsFont::Ptr shown = font ? font->font() : nullptr;
    const platform::GraphicsFont::Ptr face = platform::Appearance::interfaceFont(11);
    if (!shown || !face) return 0;
    const double button = platform::GraphicsContext::measureText(KRFontSample::textForFont(*shown), *face).width + 14;
    return (font->fontStyle() ? popUpWidthFor(font->fontStyle()) + 4 : 0) + button;
}

// The field of a line's control: the control itself, or the field beside
// which a kind put more (a stepper, a preview); none without one.
std::shared_ptr<platform::View> lineField(const std::shared_ptr<platform::View>& control) {
    if (!control || std::dynamic_pointer_cast<platform::TextField>(control)) return control;
    for (const auto& part : control->subviews())
        if (std::dynamic_pointer_cast<platform::TextField>(part)) return part;
    return nullptr;
}

// A button line of a kind's layout (KRButtonLine): a push button as wide
// as its title needs, sending the line's action to the command.
std::shared_ptr<platform::Button> panelButton(DataDrawingCommand& command, const KRPanelEntry& line) {
    auto button = std::make_shared<platform::Button>();
    button->setTitle(line.title);
    button->setTarget(&command);
    button->setAction(line.action);
    button->setFrameSize(std::ceil(settingTitleWidth(line.title)) + 24, kSettingLineHeight - 4);
    return button;
}

}  // namespace

// A section's header line (KRSection): its triangle, right while closed
// and down while open, where the row's own is, sending the section's
// action; and its title beside it where the lines' titles begin.
void KRAddSectionHeader(DataDrawingCommand& command, platform::View& area, const KRPanelEntry& section, double y) {
    auto triangle = rowButton({8, y + 4, 16, kSectionHeaderHeight - 8}, "Disclosure", kTop);
    triangle->setState(command.panelSectionOpen(section.name) ? platform::Button::kOn : platform::Button::kOff);
    triangle->setTarget(&command);
    triangle->setAction(section.action.empty() ? "togglePanelSection:" : section.action);
    triangle->setAccessibilityLabel(section.name);
    area.addSubview(triangle);
    auto title = std::make_shared<platform::TextField>();
    title->setFrame({26, y + 3, area.width() - 36, kSectionHeaderHeight - 6});
    title->setEditable(false);
    title->setStringValue(section.title.empty() ? section.name : section.title);
    title->setAutoresizingMask(kTop);
    area.addSubview(title);
}

double KRSectionHeaderHeight() { return kSectionHeaderHeight; }

bool DataDrawingCommand::lineControlGoesUnderTitle(const std::string& name, double width) const {
    if (isRowSwitch(name)) return false;
    const KRPanelLayout* layout = panelLayout();
    if (layout && !objectWithName(name) && (layout->buttonOf(name) || layout->sectionOf(name))) return false;
    // A choice among titles: the longest of them shows whole on its pop-up;
    // a font's name and size show whole on its button; a picture's buttons
    // show "Select…" and "Crop…" whole.
    KRInputController* input = lineInput(name);
    const double picture = dynamic_cast<KRImageInputController*>(input) ? KRImageInputController::settingLineWidth() : 0;
    const double wanted = std::max({popUpWidthFor(input), fontLineWidthFor(input), picture});
    if (wanted <= 0) return false;
    const double own = 30 + settingTitleWidth(settingLineTitle(name)) + 4;
    return wanted > width - 10 - own;
}

double DataDrawingCommand::lineChoicesWidth(const std::string& name) const {
    // Read from the setting's menu, not from a control: the lines' height is
    // worked out before their controls are made.
    KRInputController* input = choosingInputOf(lineInput(name));
    if (const double listed = listedChoicesWidth(input); listed > 0) return listed;
    std::vector<std::string> labels;
    if (auto* segments = dynamic_cast<KRSegmentedInputController*>(input)) {
        for (const auto& [title, tag] : segments->segments()) labels.push_back(title);
        return platform::SegmentedControl::widthForLabels(labels);
    }
    if (const double font = fontLineWidthFor(input); font > 0) return font;
    auto* menu = dynamic_cast<KRMenuInputController*>(input);
    if (!menu) return 0;
    if (!showsAsSegments(name)) return popUpWidthFor(menu);
    if (const KRMenuDescription items = menu->currentMenuDescription())
        for (const KRMenuEntry& entry : *items)
            if (entry.title) labels.push_back(*entry.title);
    return platform::SegmentedControl::widthForLabels(labels);
}

bool DataDrawingCommand::lineHasTitledControl(const std::string& name) const {
    const KRPanelLayout* layout = panelLayout();
    if (isRowSwitch(name) || wholeLineHeight(name)) return false;
    return !(layout && !objectWithName(name) && (layout->buttonOf(name) || layout->sectionOf(name)));
}

double DataDrawingCommand::settingColumnOf(const std::vector<std::string>& names, double width) const {
    std::vector<std::string> titles;
    double most = 0, longest = 0;
    for (const std::string& name : names) {
        if (!isRowSwitch(name)) longest = std::max(longest, settingTitleWidth(settingLineTitle(name)));
        if (!lineHasTitledControl(name)) continue;
        titles.push_back(settingLineTitle(name));
        if (!lineControlGoesUnderTitle(name, width)) most = std::max(most, lineChoicesWidth(name));
    }
    double column = settingTitleColumn(titles, width);
    if (most > width - 10 - column) column = std::min(column, std::max(width - 10 - most, std::ceil(30 + longest + 4)));
    return column;
}

bool DataDrawingCommand::lineChoicesGoUnderTitle(const std::string& name, double column, double width) const {
    if (!lineHasTitledControl(name) || lineControlGoesUnderTitle(name, width)) return false;
    const double wanted = lineChoicesWidth(name);
    if (wanted <= 0) return false;
    const double own = 30 + settingTitleWidth(settingLineTitle(name)) + 4;
    return own > column + 0.5 || wanted > width - 10 - column;
}

double DataDrawingCommand::settingLinesHeight(const std::vector<std::string>& names, double width) const {
    const KRPanelLayout* layout = panelLayout();
    const double column = settingColumnOf(names, width);
    double height = 0;
    for (const std::string& name : names)
        if (std::optional<double> whole = wholeLineHeight(name))
            height += *whole;
        else if (layout && !objectWithName(name) && layout->sectionOf(name))
            height += kSectionHeaderHeight;
        else
            height += lineControlGoesUnderTitle(name, width) || lineChoicesGoUnderTitle(name, column, width)
                          ? 2 * kSettingLineHeight
                          : kSettingLineHeight;
    return height;
}

double DataDrawingCommand::addSettingLines(platform::View& area, const std::vector<std::string>& names, double top,
                                           const std::vector<std::string>& mayShow) {
    const double width = area.width();
    const KRPanelLayout* layout = panelLayout();
    std::vector<std::string> titles;
    auto sectionOf = [&](const std::string& name) {
        return layout && !objectWithName(name) ? layout->sectionOf(name) : nullptr;
    };
    for (const std::string& name : names)
        if (!isRowSwitch(name) && !sectionOf(name) && !(layout && !objectWithName(name) && layout->buttonOf(name)) &&
            !wholeLineHeight(name))
            titles.push_back(settingLineTitle(name));
    for (const std::string& name : mayShow) titles.push_back(settingLineTitle(name));
    // Which choices go under their titles is read from what the lines need,
    // as the area's height was (settingLinesHeight), before any control is made.
    const double needsColumn = settingColumnOf(names, width);
    std::vector<bool> ownLines;
    for (const std::string& name : names) ownLines.push_back(lineChoicesGoUnderTitle(name, needsColumn, width));
    std::vector<std::shared_ptr<platform::View>> controls;
    for (const std::string& name : names) {
        const KRPanelEntry* buttonLine = layout && !objectWithName(name) ? layout->buttonOf(name) : nullptr;
        controls.push_back(isRowSwitch(name) ? nullptr : buttonLine ? buttonLineControl(*buttonLine) : settingControl(name));
    }
    // The controls' column: where the titles end, or further left where a
    // control beside its title (a pop-up of long choices, on this page or
    // another the page may show) needs the room, as far as the longest title
    // shown lets it; so every control beside its title starts in the one column.
    double most = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (controls[i] && !lineControlGoesUnderTitle(names[i], width)) most = std::max(most, wantedControlWidth(*controls[i]));
    for (const std::string& name : mayShow)
        if (!lineControlGoesUnderTitle(name, width) && !showsAsSegments(name) &&
            !dynamic_cast<KRSegmentedInputController*>(lineInput(name)))
            most = std::max(most, lineChoicesWidth(name));
    double longest = 0;
    for (const std::string& name : names)
        if (!isRowSwitch(name)) longest = std::max(longest, settingTitleWidth(settingLineTitle(name)));
    double column = settingTitleColumn(titles, width);
    if (most > width - 10 - column) column = std::min(column, std::max(width - 10 - most, std::ceil(30 + longest + 4)));
    double y = top;
    // Tab goes from field to field, down the lines.
    std::shared_ptr<platform::View> previousField;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (isRowSwitch(name)) continue;
        if (std::optional<double> whole = wholeLineHeight(name)) {
            y -= *whole;
            const KRPanelEntry* button = layout && !objectWithName(name) ? layout->buttonOf(name) : nullptr;
            if (std::shared_ptr<platform::View> control = button ? buttonLineControl(*button) : settingControl(name)) {
                control->removeFromSuperview();
                control->setFrame({0, y, width, *whole});
                control->setAutoresizingMask(kTop);
                area.addSubview(control);
            }
            continue;
        }
        if (const KRPanelEntry* section = sectionOf(name)) {
            y -= kSectionHeaderHeight;
            KRAddSectionHeader(*this, area, *section, y);
            continue;
        }
        y -= kSettingLineHeight;
        const KRPanelEntry* buttonLine = layout && !objectWithName(name) ? layout->buttonOf(name) : nullptr;
        std::shared_ptr<platform::View> control = controls[i];
        if (std::shared_ptr<platform::View> field = lineField(control)) {
            if (previousField) previousField->setNextKeyView(field);
            previousField = field;
        }
        // A button says what it does itself: its line has no title.
        const std::string title = buttonLine ? std::string() : settingLineTitle(name);
        // A title longer than the names' column takes room from its control
        // rather than shrinking its letters: it reads at the interface's size.
        const double own = 30 + settingTitleWidth(title) + 4;
        double controlAt = std::clamp(own, column, std::max(column, width - 10 - kNarrowestControl));
        // A control whose titles need more room than the column leaves it
        // (a choice's segments) comes up to its own title.
        if (const double wanted = control ? wantedControlWidth(*control) : 0; wanted > width - 10 - controlAt)
            controlAt = std::min(controlAt, std::max(own, width - 10 - wanted));
        // Choices too long for the room beside the title: the control goes under it, as wide as the line.
        const bool under = control && lineControlGoesUnderTitle(name, width);
        // Choices that cannot start in the column beside their title: under
        // it, in the column where they fit from there, so that no control
        // beside its title starts out of the column.
        const bool ownLine = control && !under && ownLines[i];
        auto label = std::make_shared<platform::TextField>();
        label->setFrame(
            {30, y + 2, (control && !under && !ownLine ? controlAt - 4 : width - 10) - 30, kSettingLineHeight - 4});
        label->setEditable(false);
        label->setStringValue(title);
        // The lines keep to the area's top when the box gives it another height.
        label->setAutoresizingMask(kTop);
        area.addSubview(label);
        if (control) {
            if (under) {
                y -= kSettingLineHeight;
                controlAt = 40;
            } else if (ownLine) {
                y -= kSettingLineHeight;
                const double wanted = std::max(wantedControlWidth(*control), lineChoicesWidth(name));
                controlAt = wanted <= width - 10 - column ? column : 40;
            }
            double controlWidth = width - controlAt - 10;
            if (buttonLine) controlWidth = std::min(controlWidth, control->width());
            control->setFrame({controlAt, y + 2, controlWidth, kSettingLineHeight - 4});
            control->setAutoresizingMask(kTop);
            // Read out by its name, or by the title a kind gives it in words of its own.
            // A title shortened where the page says the rest ("Month Display" on the
            // columns' grouping page, "Display" for "Display Coloring") is read out whole.
            const std::string words = KRSettingControls::lineTitle(name);
            const bool shortened = words.ends_with(" " + title) || words.starts_with(title + " ");
            control->setAccessibilityLabel(buttonLine || title == words || shortened ? name : title);
            area.addSubview(control);
            lineNames_.emplace_back(label, control);
        }
    }
    showLineNamesOfShownControls();
    return y;
}

void DataDrawingCommand::showLineNamesOfShownControls() {
    std::erase_if(lineNames_, [](const auto& line) { return line.first.expired() || line.second.expired(); });
    for (const auto& [name, control] : lineNames_) name.lock()->setHidden(control.lock()->isHidden());
}

std::string DataDrawingCommand::settingLineTitle(const std::string& name) const {
    if (const KRPanelLayout* layout = panelLayout())
        if (std::optional<std::string> title = layout->titleOf(name)) return *title;
    if (std::optional<std::string> title = KRPanelLayout::everyKindsTitleOf(name)) return *title;
    return KRSettingControls::lineTitle(name);
}

std::shared_ptr<platform::View> DataDrawingCommand::settingControl(const std::string& name) {
    KRInputController* input = lineInput(name);
    if (auto* menu = dynamic_cast<KRMenuInputController*>(input); menu && showsAsSegments(name))
        return KRSettingControls::segmentsFor(*menu);
    std::shared_ptr<platform::View> control = KRSettingControls::controlFor(input);
    if (std::optional<StepperSteps> steps = control ? stepperStepsFor(name) : std::nullopt)
        return KRSettingControls::withStepper(input, control, settingLineTitle(name), steps->min, steps->max, steps->step);
    return control;
}

std::shared_ptr<platform::View> DataDrawingCommand::buttonLineControl(const KRPanelEntry& line) {
    if (line.element != KRPanelEntry::Element::kPushButton) return resultLineControl(line);
    return panelButton(*this, line);
}

// ---- the result lines ----

namespace {
// A table line's rows: at least one, so that an empty table still shows where its rows come.
double tableRowsHeight(int64_t rows) { return double(std::max<int64_t>(1, rows)) * KRTextRowsView::kRowHeight; }
constexpr double kTableFoot = 4;
}  // namespace

std::optional<double> DataDrawingCommand::wholeLineHeight(const std::string& name) const {
    const KRPanelLayout* layout = panelLayout();
    const KRPanelEntry* line = layout && !objectWithName(name) ? layout->buttonOf(name) : nullptr;
    if (!line || line->element == KRPanelEntry::Element::kPushButton) return std::nullopt;
    // A text: its title (and button) on one line, the text on the next.
    if (line->element == KRPanelEntry::Element::kText) return 2 * kSettingLineHeight;
    const std::optional<KRParameterTableSource> source = panelTableSource(name);
    return kSettingLineHeight + tableRowsHeight(source && source->count ? source->count() : 0) + kTableFoot;
}

std::optional<KRParameterTableSource> DataDrawingCommand::panelTableSource(const std::string&) const {
    return std::nullopt;
}

std::shared_ptr<platform::View> DataDrawingCommand::resultLineControl(const KRPanelEntry& line) {
    const double width = rowView() ? rowView()->width() : kRowWidth;
    const double height = wholeLineHeight(line.name).value_or(2 * kSettingLineHeight);
    auto box = std::make_shared<platform::View>();
    box->setFrame({0, 0, width, height});
    // The title on the line's first row, where the lines' titles begin.
    auto title = platform::TextField::labelWithString(line.title);
    title->setFrame({30, height - kSettingLineHeight + 2, width / 2, kSettingLineHeight - 4});
    title->setAutoresizingMask(kTop);
    box->addSubview(title);
    std::shared_ptr<platform::View> control;
    if (line.element == KRPanelEntry::Element::kText) {
        auto text = std::make_shared<platform::TextField>();
        text->setEditable(false);
        text->setStringValue(panelLineText(line.name));
        text->setFrame({30, 2, width - 40, kSettingLineHeight - 4});
        text->setAutoresizingMask(kTop | platform::AutoresizingMask::kWidthSizable);
        control = text;
        if (!line.buttonTitle.empty()) {
            // The button at the title's row's right end.
            auto button = panelButton(*this, KRButtonLine(line.name, line.buttonTitle, line.action));
            button->setFrameOrigin({width - 10 - button->width(), height - kSettingLineHeight + 2});
            button->setAutoresizingMask(kTopRight);
            button->setAccessibilityLabel(line.buttonTitle);
            box->addSubview(button);
            resultControls_[line.name + " Button"] = button;
        }
    } else {
        std::optional<KRParameterTableSource> source = panelTableSource(line.name);
        if (!source) source = KRParameterTableSource{[] { return int64_t(0); }, [](const std::string&, int64_t) {
                                                         return std::string();
                                                     }};
        const int64_t rows = source->count ? source->count() : 0;
        // The values begin where a name of a dozen letters ends.
        auto table = KRMakeParameterTableView(*source, 100);
        table->setFrame({30, kTableFoot, width - 40, tableRowsHeight(rows)});
        table->setAutoresizingMask(kTop | platform::AutoresizingMask::kWidthSizable);
        resultTableRows_[line.name] = rows;
        control = table;
    }
    control->setAccessibilityLabel(line.title);
    box->addSubview(control);
    resultControls_[line.name] = control;
    return box;
}

std::shared_ptr<platform::View> DataDrawingCommand::panelResultControl(const std::string& name) const {
    const auto found = resultControls_.find(name);
    std::shared_ptr<platform::View> control = found == resultControls_.end() ? nullptr : found->second.lock();
    // A control of lines since laid out again is no longer the line's.
    return control && control->superview() && control->superview()->superview() ? control : nullptr;
}

void DataDrawingCommand::panelResultsChanged() {
    bool taller = false;
    for (const auto& [name, made] : resultControls_) {
        const std::shared_ptr<platform::View> control = made.lock();
        if (!control) continue;
        if (auto* text = dynamic_cast<platform::TextField*>(control.get())) text->setStringValue(panelLineText(name));
        if (auto* table = dynamic_cast<KRTextRowsView*>(control.get())) {
            table->reload();
            const std::optional<KRParameterTableSource> source = panelTableSource(name);
            const int64_t rows = source && source->count ? source->count() : 0;
            if (const auto had = resultTableRows_.find(name); had != resultTableRows_.end() && had->second != rows)
                taller = true;
        }
    }
    if (taller) wholeLineChangedHeight();
}

bool DataDrawingCommand::showsAsSegments(const std::string& name) const {
    const KRPanelLayout* layout = panelLayout();
    return layout ? layout->showsAsSegments(name) : KRPanelLayout::segmentedInEveryKind(name);
}

bool DataDrawingCommand::isRowSwitch(const std::string& name) const {
    KRInputController* input = objectWithName(name);
    return input && ((excludeButton_ && input == excludeButton_.get()) || (hideButton_ && input == hideButton_.get()));
}

void DataDrawingCommand::scrollToMakeVisible() {
    if (KRCommandView* view = rowView()) view->scrollRectToVisible({-2, -2, view->width() + 4, view->height() + 4});
}

// ---- open and closed ----

void DataDrawingCommand::setOpen(bool flag) {
    toggleIsOpen_ = flag;
    if (KRCommandView* view = rowView()) view->setOpen(flag);
}

void DataDrawingCommand::setOpenCollapser(bool open) {
    if (open != isOpen()) setOpen(open);
}

void DataDrawingCommand::toggleDisclosure(KRCommandView& view) {
    setOpen(!toggleIsOpen_);
    if (DataDocumentDrawing* graph = insideDrawing()) {
        graph->refreshCommandList();
        graph->commandController().forceViewReset();
    }
    view.scrollRectToVisible({-2, -2, view.width() + 2, view.height() + 4});
}

void DataDrawingCommand::compressTheView(VQDraggableViewsController&) {
    if (row_ && isOpen()) setOpen(false);
}

void DataDrawingCommand::recalculateKeyViewLoop() {
    if (KRDocumentLink* doc = document()) doc->recalculateKeyViewLoop();
}

// ---- drops onto the row ----

KRRowDrop DataDrawingCommand::rowDropFrom(const platform::DraggingInfo& info) {
    KRRowDrop drop;
    if (info.pasteboard) drop.types = info.pasteboard->types();
    drop.source = info.source;
    // A drag out of a draggable list: the list and the entry it started at.
    if (auto* source = dynamic_cast<VQDragView*>(info.source))
        if (auto* list = dynamic_cast<const VQDraggableViewsController*>(source->delegate())) {
            drop.list = list;
            drop.entry = list->controllerWithView(source);
        }
    return drop;
}

unsigned DataDrawingCommand::dragEntered(platform::DraggingInfo& info) {
    const KRRowDrop drop = rowDropFrom(info);
    if (!allowDrag(drop)) return 0;
    bringUpDragExplanation(drop);
    return kDragGeneric;
}

void DataDrawingCommand::dragExited(platform::DraggingInfo&) { KRFloatingAlert::removeAlert(); }

void DataDrawingCommand::dragReleased(platform::DraggingInfo& info) { dragReleased(rowDropFrom(info)); }

// ---- an entry of the command list ----

bool DataDrawingCommand::answersEntryOperation(VQEntryOperation operation) const {
    switch (operation) {
        case VQEntryOperation::ContainingView:
        case VQEntryOperation::ViewExists:
        case VQEntryOperation::ClearView:
        case VQEntryOperation::CollapserType:
        case VQEntryOperation::CollapserOpen:
        case VQEntryOperation::SetOpenCollapser:
        case VQEntryOperation::IsOpen:
        case VQEntryOperation::SetOpen:
        case VQEntryOperation::NameField:
        case VQEntryOperation::NameToDrag:
        case VQEntryOperation::DraggingTypes:
        case VQEntryOperation::Image:
        case VQEntryOperation::CompressTheView: return true;
        default: return false;
    }
}

std::shared_ptr<platform::BitmapImage> DataDrawingCommand::entryImage() {
    constexpr double kWidth = 32, kHeight = 24;
    auto context = platform::GraphicsContext::createBitmap(int(kWidth), int(kHeight), kWidth, kHeight);
    if (!context) return nullptr;
    if (row_ && row_->iconView) row_->iconView->drawHierarchy(*context, row_->iconView->bounds());
    return context->bitmapImage();
}

std::shared_ptr<platform::View> DataDrawingCommand::containingListView() {
    containingView();
    return row_ ? row_->view : nullptr;
}

platform::View* DataDrawingCommand::trackedRowView() { return rowView(); }

platform::View* DataDrawingCommand::trackedPointView() { return row_ ? row_->iconView.get() : nullptr; }

std::shared_ptr<platform::TextField> DataDrawingCommand::listNameField() { return row_ ? row_->nameField : nullptr; }

bool DataDrawingCommand::startRenamingInRow() {
    auto* title = row_ ? dynamic_cast<RowTitleField*>(row_->nameField.get()) : nullptr;
    if (!title || !canBeRenamed() || title->isEditable()) return false;
    title->startRenaming();
    return true;
}
