// The controls of the settings lines, by the kind of setting: each is
// connected through the setting's own hooks, so a change is the setting's
// own step (undo, broadcast, redraw). The most specific kinds come first,
// as several kinds derive from others (a number is an expression is a text
// field; a scheme is a variable selector).
#include "app/Model/CommandBase/KRSettingControls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Model/CommandBase/KRMappingControls.h"
#include "app/Model/CommandBase/KRNumberStepper.h"
#include "app/Model/CommandBase/KRSchemeWell.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorGradientLine.h"
#include "app/Settings/InputControllers/KRColorGradientSelectorController.h"
#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelectorMenu.h"
#include "app/Settings/InputControllers/KRDynamicMenu.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRFileInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRFontSample.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRGraphSelectorController.h"
#include "app/Settings/InputControllers/KRGroupSelectorController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleDefinition.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRRotationInputView.h"
#include "app/Settings/InputControllers/KRSchemeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "app/Settings/InputControllers/KRTextFieldInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Settings/InputControllers/KRYAxisSelectorController.h"
#include "app/Settings/InputControllers/MBYAxisSelector.h"
#include "platform/Formatters/PlatformDateFormatter.h"
#include "platform/Formatters/PlatformTimeZone.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PathControl.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/RotationDial.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"

namespace {
// The result type of the colour-scheme variables.
constexpr const char* kColorSchemeType = "Color Scheme";

using platform::PropertyList;

// A field that hands what the user enters to its setting; it shows the
// setting's text again after each entry (and when it is made).
class SettingField : public platform::TextField, public platform::ControlTarget {
public:
    using Take = std::function<void(const std::string& text, SettingField& field)>;
    SettingField(std::function<std::string()> show, Take take) : show_(std::move(show)), take_(std::move(take)) {
        setTarget(this);
        setAction("settingEntered:");
        refresh();
    }
    ~SettingField() override { setTarget(nullptr); }
    void refresh() { setStringValue(show_()); }
    // Drawn, it shows the setting as it is now (an undo changes it behind the field's back).
    void drawRect(platform::GraphicsContext&, const platform::GraphicsRect&) override {
        if (!isEditing() && stringValue() != show_()) refresh();
    }
    void performAction(const std::string&, platform::ActionSender&) override {
        take_(stringValue(), *this);
        refresh();
    }
    // Refuses the text: the message beside the field, the setting's text shown again.
    void refuse(const std::string& message) { KRFloatingAlert::createAlertWithStringForView(message, this); }

private:
    std::function<std::string()> show_;
    Take take_;
};

// A pop-up whose choice goes to its setting by the item's tag; drawn, it
// shows the setting's choice as it is now, among the setting's items as
// they are now when it has a list of them.
class SettingPopUp : public platform::PopUpButton, public platform::ControlTarget {
public:
    SettingPopUp(std::function<int()> current, std::function<void(int tag)> choose,
                 std::function<KRSettingControls::Choices()> items = nullptr)
        : current_(std::move(current)), choose_(std::move(choose)), items_(std::move(items)) {
        setTarget(this);
        setAction("settingChosen:");
        showItems();
    }
    ~SettingPopUp() override { setTarget(nullptr); }
    void performAction(const std::string&, platform::ActionSender&) override { choose_(selectedTag()); }
    void drawRect(platform::GraphicsContext&, const platform::GraphicsRect&) override {
        showItems();
        if (selectedTag() != current_()) selectItemWithTag(current_());
    }

private:
    void showItems() {
        if (!items_) return;
        KRSettingControls::Choices items = items_();
        if (items == shown_) return;
        menu()->removeAllItems();
        for (const auto& [title, tag] : items) addItemWithTitle(title, tag);
        shown_ = std::move(items);
        selectItemWithTag(current_());
    }
    std::function<int()> current_;
    std::function<void(int)> choose_;
    std::function<KRSettingControls::Choices()> items_;
    KRSettingControls::Choices shown_;
};

// The font button of a font setting or a font style (KRSettingControls::fontButton).
class SettingFontButton : public KRFontButtonSelector {
public:
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        using platform::Appearance;
        using platform::InterfaceColor;
        const platform::GraphicsRect box = bounds();
        context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
        context.fillRect(box);
        context.setStrokeColor(Appearance::color(InterfaceColor::Frame));
        context.setLineWidth(1);
        context.beginPath();
        context.addRect({box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1});
        context.strokePath();
        // The text shrinks to fit, never below a size one reads; what is
        // still too long is cut at its end.
        constexpr double kReadable = 10;
        const double room = box.width - 12;
        platform::GraphicsFont::Ptr font = Appearance::interfaceFontFitting(text(), 11, room, box.height);
        if (!font || text().empty()) return;
        if (font->pointSize() < kReadable) font = font->withSize(kReadable);
        const std::string shown = Appearance::textFitting(text(), *font, room);
        context.setFillColor(Appearance::color(InterfaceColor::Text));
        context.showText(shown, *font, {box.x + 6, box.y + (box.height - 0.7 * font->pointSize()) / 2});
    }
    void mouseDown(const platform::Event&) override { KRFontButtonSelector::mouseDown(1); }
};

// The button of a file setting: a press opens the open panel as a sheet
// through the setting's path control, whose choice is the setting's.
class SettingFileButton : public platform::Button, public platform::ControlTarget {
public:
    SettingFileButton(KRFileInputController& file, std::shared_ptr<platform::PathControl> path)
        : file_(file), path_(std::move(path)) {
        setTitle("Choose…");
        setTarget(this);
        setAction("chooseFile:");
    }
    ~SettingFileButton() override { setTarget(nullptr); }
    void performAction(const std::string&, platform::ActionSender&) override { file_.doubleClicked(*path_); }

private:
    KRFileInputController& file_;
    std::shared_ptr<platform::PathControl> path_;
};

// An angle's field and dial on one line: each angle the dial is turned to
// shows in the field at once (the dial's own action).
class RotationLine : public platform::View, public platform::ControlTarget {
public:
    RotationLine(const std::shared_ptr<SettingField>& field, const std::shared_ptr<platform::RotationDial>& dial)
        : field_(field), dial_(dial) {
        addSubview(field);
        addSubview(dial);
        dial->setTarget(this);
        dial->setAction("angleTurned:");
    }
    ~RotationLine() override {
        if (auto dial = dial_.lock(); dial && dial->target() == this) dial->setTarget(nullptr);
    }
    void performAction(const std::string&, platform::ActionSender&) override {
        if (auto field = field_.lock(); field && !field->isEditing()) {
            field->refresh();
            field->setNeedsDisplay();
        }
    }

private:
    std::weak_ptr<SettingField> field_;
    std::weak_ptr<platform::RotationDial> dial_;
};

// A date's field and picker on one line: the picker's action goes to the
// date setting as ever, and the field then shows the date picked at once.
class DateLine : public platform::View, public platform::ControlTarget {
public:
    DateLine(KRDateInputController& date, const std::shared_ptr<SettingField>& field,
             const std::shared_ptr<platform::DatePicker>& picker)
        : date_(date), shared_(date.weak_from_this()), isShared_(!shared_.expired()), field_(field), picker_(picker) {
        picker->setTarget(this);
    }
    ~DateLine() override {
        if (auto picker = picker_.lock(); picker && picker->target() == this) picker->setTarget(nullptr);
    }
    void performAction(const std::string& action, platform::ActionSender& sender) override {
        // A setting held by its owner may go before its line: then the picker changes nothing.
        if (isShared_ && shared_.expired()) return;
        date_.performAction(action, sender);
        if (auto field = field_.lock(); field && !field->isEditing()) {
            field->refresh();
            field->setNeedsDisplay();
        }
    }

private:
    KRDateInputController& date_;
    std::weak_ptr<KRDependencyBase> shared_;
    bool isShared_;
    std::weak_ptr<SettingField> field_;
    std::weak_ptr<platform::DatePicker> picker_;
};

// A control the setting holds already (a panel model's, a template's, or
// one from an earlier opening) moves to the line.
template <class V>
std::shared_ptr<platform::View> unshown(const std::shared_ptr<V>& control) {
    if (!control) return nullptr;
    if (control->superview()) control->removeFromSuperview();
    return control;
}

// A menu whose kind gave it no items (neither a description nor a panel's
// pop-up with them) cannot offer a choice: its line shows the stored
// choice in a pop-up that is off.
std::shared_ptr<platform::View> storedChoice(KRMenuInputController& menu) {
    auto popUp = std::make_shared<platform::PopUpButton>();
    std::string title = menu.selectionDescription().value_or("");
    if (title.empty()) title = "Choice " + std::to_string(menu.whichTagSelected());
    popUp->addItemWithTitle(title, menu.whichTagSelected());
    popUp->setEnabled(false);
    return popUp;
}

// The control the setting holds, taken over; else a new one, connected.
template <class Made, class Held, class Connect>
std::shared_ptr<platform::View> heldOrNew(const Held& held, Connect connect) {
    if (held) return unshown(held);
    auto made = std::make_shared<Made>();
    connect(made);
    return made;
}

std::shared_ptr<platform::View> menuControl(KRMenuInputController& menu) {
    const std::shared_ptr<platform::PopUpButton>& held = menu.popUpMenu();
    if (held && held->numberOfItems() > 0) return unshown(held);
    // Otherwise the description is the items, put into the held pop-up (a
    // panel's, still empty) or a new one; without either there is no choice.
    if (menu.currentMenuDescription()->empty()) return storedChoice(menu);
    std::shared_ptr<platform::PopUpButton> popUp = held ? held : std::make_shared<platform::PopUpButton>();
    unshown(popUp);
    menu.copyMenuItemsInto(*popUp->menu());
    popUp->selectItemWithTag(menu.whichTagSelected());
    if (!held) menu.setPopUpMenu(popUp);
    return popUp;
}

std::shared_ptr<platform::View> columnControl(KRColumnSelectorController& columns) {
    if (!columns.popUpMenu()) columns.connectPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
    columns.updatePopUpMenu(columns.popUpMenu().get());
    return unshown(columns.popUpMenu());
}

std::shared_ptr<platform::View> textFieldControl(KRTextFieldInputController& text) {
    if (text.field()) return unshown(text.field());
    auto field = std::make_shared<platform::TextField>();
    // Ranges, points and number lists have their own field hooks (their
    // extra views and checks), which take the text the field shows: it
    // shows the setting's own first. The others take the field as it is.
    field->setStringValue(text.currentString());
    if (auto* range = dynamic_cast<KRRangeInputController*>(&text)) range->setField(field);
    else if (auto* point = dynamic_cast<KRPointInputController*>(&text)) point->setField(field);
    else if (auto* list = dynamic_cast<KRNumberListInputController*>(&text)) list->setField(field);
    else text.connectField(field);
    // A number the kind hides while the others make it pointless starts hidden.
    if (auto* number = dynamic_cast<KRNumberInputController*>(&text); number && number->isHidden()) field->setHidden(true);
    return field;
}

// Two controls on one line of the given width: the left one as wide as
// given, the right one taking the rest and following the line's width.
std::shared_ptr<platform::View> twoOnALine(const std::shared_ptr<platform::View>& left, double leftWidth,
                                           const std::shared_ptr<platform::View>& right, double width) {
    constexpr double kGap = 4, kHeight = 18;
    auto both = std::make_shared<platform::View>();
    both->setFrame({0, 0, width, kHeight});
    if (left) {
        left->setFrame({0, 0, leftWidth, kHeight});
        left->setAutoresizingMask(platform::AutoresizingMask::kMaxXMargin | platform::AutoresizingMask::kHeightSizable);
        both->addSubview(left);
    }
    right->setFrame({leftWidth + kGap, 0, width - leftWidth - kGap, kHeight});
    right->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable);
    both->addSubview(right);
    return both;
}

// A file: the button that chooses it at the left, the chosen file's path
// (its folders and the file's name, none before a file is chosen) taking
// the rest of the line; a double click on the path chooses again too.
std::shared_ptr<platform::View> fileControl(KRFileInputController& file) {
    auto path = std::make_shared<platform::PathControl>();
    path->setPath(file.filePath());
    file.setPathController(path);
    return twoOnALine(std::make_shared<SettingFileButton>(file, path), 74, path, 200);
}

std::shared_ptr<platform::View> fontControl(KRFontInputController& font) {
    auto button = std::make_shared<SettingFontButton>();
    font.setFontSample(button);
    KRMenuInputController* style = font.fontStyle();
    if (!style) return button;
    // The style sheet's font or a font of the user's: the menu left, as wide
    // as its titles need, the button right, taking the rest of the line.
    // Laid out at a width of 200 at least, and following the line's width as it is given.
    constexpr double kGap = 4, kLeastButton = 60;
    std::shared_ptr<platform::View> menu = menuControl(*style);
    auto* popUp = dynamic_cast<platform::PopUpButton*>(menu.get());
    const double menuWidth = popUp ? popUp->widthForTitles() : 76;
    const double width = std::max(200.0, menuWidth + kGap + kLeastButton);
    return twoOnALine(menu, menuWidth, button, width);
}

// The makers of the setting classes made above this module, by class name.
std::map<std::string, KRSettingControls::ControlMaker>& registeredMakers() {
    static std::map<std::string, KRSettingControls::ControlMaker> makers;
    return makers;
}

// A token text: the input's token field, taking the line's width but for
// the add-token button at its right end.
std::shared_ptr<platform::View> tokenControl(KRTokenInputController& tokens) {
    constexpr double kWidth = 200, kHeight = 18, kButton = 24, kGap = 3;
    if (!tokens.field()) tokens.connectField(std::make_shared<platform::TokenField>());
    if (!tokens.tokenMenu()) tokens.setTokenMenu(std::make_shared<KRAddTokenButton>());
    auto both = std::make_shared<platform::View>();
    both->setFrame({0, 0, kWidth, kHeight});
    const std::shared_ptr<platform::View> field = unshown(tokens.field());
    field->setFrame({0, 0, kWidth - kButton - kGap, kHeight});
    field->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable);
    both->addSubview(field);
    const std::shared_ptr<platform::View> button = unshown(tokens.tokenMenu());
    button->setFrame({kWidth - kButton, 0, kButton, kHeight});
    button->setAutoresizingMask(platform::AutoresizingMask::kMinXMargin | platform::AutoresizingMask::kHeightSizable);
    both->addSubview(button);
    return both;
}

// An angle: its degrees in a field that takes a typed angle, and beside it
// the dial, turned by a drag around its centre (snapped to 15 degrees
// unless Option is held; one undo step a drag).
std::shared_ptr<platform::View> rotationControl(KRRotationInputController& rotation) {
    constexpr double kField = 44, kGap = 4, kDial = 18;
    auto show = [&rotation] {
        std::ostringstream out;
        out << rotation.currentAngle();
        return out.str();
    };
    auto take = [&rotation](const std::string& text, SettingField& field) {
        std::istringstream in(text);
        double angle = NAN;
        if (!(in >> angle) || !(in >> std::ws).eof() || angle < rotation.minAngle() || angle > rotation.maxAngle()) {
            std::ostringstream message;
            message << "The angle is a number of degrees from " << rotation.minAngle() << " to " << rotation.maxAngle()
                    << ".";
            field.refuse(message.str());
            return;
        }
        rotation.setAngleRecordUndo(angle, true);
    };
    auto field = std::make_shared<SettingField>(show, take);
    std::shared_ptr<KRRotationInputView> dial = rotation.dial(0);
    if (dial) {
        unshown(dial);
    } else {
        dial = std::make_shared<KRRotationInputView>();
        rotation.setDial(0, dial);
    }
    auto both = std::make_shared<RotationLine>(field, dial);
    both->setFrame({0, 0, kField + kGap + kDial, kDial});
    field->setFrame({0, 0, kField, kDial});
    dial->setFrame({kField + kGap, 0, kDial, kDial});
    return both;
}

// A date as year-month-day and, if wanted, hours:minutes:seconds, in
// Coordinated Universal Time with the Gregorian calendar, whatever the
// user's zone, as the setting's date picker shows it: typed in the field at
// the left (read by the program's date formatter, which refuses a field out
// of range, such as 30 February, rather than rolling it on), or picked in
// the picker's calendar at the right, which keeps the time of day. A day
// picked is one undo step ("Date Change"), as is each date typed.
std::shared_ptr<platform::View> dateControl(KRDateInputController& date) {
    constexpr double kField = 124, kWidth = 220;
    const auto utc = [](const char* pattern) {
        return platform::PlatformDateFormatter(platform::DateFormatStyle{pattern, "en_US_POSIX", 0});
    };
    auto show = [&date, utc] {
        return utc("yyyy-MM-dd HH:mm:ss").stringFromDate(std::floor(date.timeInSeconds())).value_or(std::string());
    };
    auto take = [&date, utc](const std::string& text, SettingField& field) {
        std::optional<double> seconds = utc("yyyy-MM-dd HH:mm:ss").dateFromString(text);
        if (!seconds) seconds = utc("yyyy-MM-dd").dateFromString(text);
        if (!seconds) {
            field.refuse(
                "Give the date in UTC as year-month-day, such as 2024-03-01, and the time as 13:30:00 if wanted.");
            return;
        }
        // The years a calendar shows: 1 to 9999.
        constexpr double kFirst = -62135596800.0, kLast = 253402300799.0;
        if (*seconds < kFirst || *seconds > kLast) {
            field.refuse("The date must lie in the years 1 to 9999.");
            return;
        }
        if (*seconds != date.timeInSeconds()) date.changeDate(*seconds);
    };
    auto field = std::make_shared<SettingField>(show, take);
    std::shared_ptr<platform::DatePicker> picker = date.datePicker();
    if (picker) {
        unshown(picker);
    } else {
        // A new picker shows the setting's date before the setting takes its value from it.
        picker = std::make_shared<platform::DatePicker>();
        picker->setDateValue(date.timeInSeconds());
        date.setDatePicker(picker);
    }
    auto line = std::make_shared<DateLine>(date, field, picker);
    line->setFrame({0, 0, kWidth, 18});
    // Laid out as any two controls on a line, the field fixed, the picker taking the rest.
    const std::shared_ptr<platform::View> both = twoOnALine(field, kField, picker, kWidth);
    const std::vector<std::shared_ptr<platform::View>> parts = both->subviews();
    for (const std::shared_ptr<platform::View>& part : parts) {
        part->removeFromSuperview();
        line->addSubview(part);
    }
    return line;
}

// The width a title takes in a control: the larger of the program's control
// font and the desktop's interface font (the screen's), as a pop-up measures.
double titleWidth(const std::string& title) {
    double width = 0;
    for (const platform::GraphicsFont::Ptr& font :
         {platform::GraphicsFont::userFont(13), platform::Appearance::interfaceFont(11)})
        if (font) width = std::max(width, platform::GraphicsContext::measureText(title, *font).width);
    return width;
}

// The segments side by side, each as wide as its title needs.
std::shared_ptr<platform::SegmentedControl> segmentsOf(const std::vector<std::pair<std::string, int32_t>>& titles) {
    constexpr double kHeight = 18, kInset = 16, kLeast = 36;
    auto control = std::make_shared<platform::SegmentedControl>();
    double width = 0;
    for (const auto& [title, tag] : titles) {
        control->addSegment(title, tag);
        width += std::ceil(std::max(kLeast, titleWidth(title) + kInset));
    }
    control->setFrame({0, 0, width, kHeight});
    return control;
}

// A click on a segment (or the arrow keys) is the setting's choice, one undo step.
std::shared_ptr<platform::View> segmentedControl(KRSegmentedInputController& segments) {
    if (segments.segmentedControl()) return unshown(segments.segmentedControl());
    std::shared_ptr<platform::SegmentedControl> control = segmentsOf(segments.segments());
    segments.connectSegmentedControl(control);
    return control;
}

std::shared_ptr<platform::View> graphControl(KRGraphSelectorController& graphs) {
    KRDocumentLink* doc = graphs.document();
    if (!doc) return nullptr;
    auto popUp = std::make_shared<SettingPopUp>([&graphs] { return static_cast<int>(graphs.whichGraphSelected()); },
                                                [&graphs](int position) {
        if (KRDocumentLink* d = graphs.document())
            if (KRGraphLink* graph = d->graphAtLocation(position)) graphs.clickedOnGraph(graph);
    });
    popUp->addItemWithTitle("No Graph", -1);
    for (const KRGraphSelectorController::StripEntry& entry : graphs.stripEntries())
        if (doc->graphAtLocation(entry.position))
            popUp->addItemWithTitle(entry.info.name, static_cast<int>(entry.position));
    popUp->selectItemWithTag(static_cast<int>(graphs.whichGraphSelected()));
    return popUp;
}

// A colour map's pop-up: the one its owner's panel gave it, else the four
// built-in ramps, the document's maps and the item that adds a new map.
std::shared_ptr<platform::View> colorMapControl(KRColorMapInputController& map) {
    if (!map.menu()) {
        auto popUp = std::make_shared<platform::PopUpButton>();
        using Map = KRColorMapInputController;
        for (const auto& [title, tag] : {std::pair{"Gray", Map::kGray}, std::pair{"Gray, Reversed", Map::kGrayReversed},
                                         std::pair{"Rainbow", Map::kRainbow},
                                         std::pair{"Rainbow, Reversed", Map::kRainbowReversed},
                                         std::pair{"New Discrete Color Map", Map::kAddDiscreteMap}})
            popUp->addItemWithTitle(title, tag);
        // The built-in ramps show their colours beside their names, as the maps do.
        for (const auto& item : popUp->menu()->items()) map.showRampPicture(*item);
        // Attaching a pop-up chooses its first item: the choice stays the setting's.
        const int32_t tag = map.whichRampTagSelected();
        map.setMenu(popUp);
        map.setFromPropertyList(platform::PropertyList::integer(tag));
    }
    map.updateMenu();
    return unshown(map.menu());
}

// The pop-up a selector holds (made and connected when it has none),
// brought up to date and taken over.
template <class Menu, class Input, class Get, class Connect, class Update>
std::shared_ptr<platform::View> ownPopUp(Input& input, Get get, Connect connect, Update update) {
    if (!(input.*get)()) (input.*connect)(std::make_shared<Menu>());
    (input.*update)();
    return unshown((input.*get)());
}

std::shared_ptr<platform::View> selectorControl(KRInputController* input) {
    using platform::PopUpButton;
    // A scheme's pop-up after the well that pictures the chosen scheme.
    if (auto* scheme = dynamic_cast<KRSchemeInputController*>(input))
        return twoOnALine(std::make_shared<KRSchemeWell>(*scheme), KRSchemeWell::kWidth,
                          ownPopUp<PopUpButton>(*scheme, &KRSchemeInputController::menu,
                                                &KRSchemeInputController::setMenu, &KRSchemeInputController::updateMenu),
                          200);
    if (auto* variable = dynamic_cast<KRVariableSelectorController*>(input)) {
        auto popUp = ownPopUp<KRVariableSelectorMenu>(*variable, &KRVariableSelectorController::selectionMenu,
                                                      &KRVariableSelectorController::connectSelectionMenu,
                                                      &KRVariableSelectorController::updatePopUpMenu);
        // A setting that may choose a colour scheme pictures it in a well before its pop-up.
        if (!variable->acceptableTypes().count(kColorSchemeType)) return popUp;
        return twoOnALine(std::make_shared<KRSchemeWell>(*variable), KRSchemeWell::kWidth, popUp, 200);
    }
    if (auto* command = dynamic_cast<KRDrawingCommandSelector*>(input))
        return ownPopUp<KRDrawingCommandSelectorMenu>(*command, &KRDrawingCommandSelector::selectionMenu,
                                                      &KRDrawingCommandSelector::setSelectionMenu,
                                                      &KRDrawingCommandSelector::updatePopUpMenu);
    if (auto* group = dynamic_cast<KRGroupSelectorController*>(input))
        return ownPopUp<KRGroupSelectorMenu>(*group, &KRGroupSelectorController::popUpMenu,
                                             &KRGroupSelectorController::setPopUpMenu,
                                             &KRGroupSelectorController::updatePopUpMenu);
    if (auto* dynamic = dynamic_cast<KRDynamicMenuInputController*>(input)) {
        // The setting holds its pop-up weakly: the line keeps it.
        std::shared_ptr<KRDynamicMenu> popUp = dynamic->popUpMenu();
        if (!popUp) {
            popUp = std::make_shared<KRDynamicMenu>();
            dynamic->setPopUpMenu(popUp);
        }
        dynamic->updatePopUpMenu(*popUp);
        return unshown(popUp);
    }
    if (auto* map = dynamic_cast<KRColorMapInputController*>(input)) return colorMapControl(*map);
    if (auto* y = dynamic_cast<KRYAxisSelectorController*>(input))
        return heldOrNew<MBYAxisSelector>(y->selector(), [y](const auto& made) { y->setSelector(made); });
    if (auto* graph = dynamic_cast<KRGraphSelectorController*>(input)) return graphControl(*graph);
    return nullptr;
}

// The line's type: "No Line" by name, the solid line and the dash patterns
// as the pictures of the type menus, a type from elsewhere by where it comes from.
std::shared_ptr<platform::View> lineStyleControl(KRLineStyleInputController& line) {
    auto popUp = std::make_shared<SettingPopUp>([&line] { return line.whichLineStyle(); }, [&line](int tag) {
        if (tag != line.whichLineStyle()) line.setTagRecordUndo(tag, true);
    });
    popUp->addItemWithTitle("No Line", KRLineStyleInputController::kNoLine);
    popUp->addItemWithTitle("Solid", KRLineStyleInputController::kSolid);
    for (int tag = 3; tag <= 10; ++tag) popUp->addItemWithTitle("Dashes " + std::to_string(tag - 2), tag);
    KRLineStyleInputController::substituteItemsInLineMenu(popUp->menu().get());
    const int current = line.whichLineStyle();
    if (popUp->indexOfItemWithTag(current) < 0) {
        const char* kind = current == KRLineStyleInputController::kDefinition ? "From Definition"
                           : current == KRLineStyleInputController::kSameAs ? "Same As Another"
                                                                            : "From Style";
        popUp->addItemWithTitle(kind, current);
    }
    popUp->selectItemWithTag(current);
    return popUp;
}

// A fill whose kind gave its type menu no items: the types by name.
std::shared_ptr<platform::View> fillStyleControl(KRFillStyleInputController& fill) {
    KRMenuInputController& type = fill.fillStyle();
    auto popUp = std::make_shared<SettingPopUp>([&type] { return type.whichTagSelected(); }, [&type](int tag) {
        if (tag != type.whichTagSelected()) type.setTagRecordUndo(tag, true);
    });
    using Fill = KRFillStyleInputController;
    for (const auto& [title, tag] : {std::pair{"No Fill", Fill::kNothing}, std::pair{"Solid", Fill::kSolid},
                                     std::pair{"Pattern", Fill::kPattern}, std::pair{"Gradient", Fill::kGradient}})
        popUp->addItemWithTitle(title, tag);
    if (fill.imageSelector()) popUp->addItemWithTitle("Picture", Fill::kGraphic);
    if (popUp->indexOfItemWithTag(type.whichTagSelected()) < 0)
        popUp->addItemWithTitle(type.selectionDescription().value_or("Other"), type.whichTagSelected());
    popUp->selectItemWithTag(type.whichTagSelected());
    return popUp;
}

// A gradient: its kind (the presets as their pictures, the others by
// name), its stops on a strip and a well for each colour the kind lets the
// user choose.
std::shared_ptr<platform::View> gradientControl(KRColorGradientSelectorController& gradient) {
    KRMenuInputController& type = gradient.gradientType();
    using Gradient = KRColorGradientSelectorController;
    std::shared_ptr<platform::View> kind = KRSettingControls::choicePopUp(
        [] {
            return KRSettingControls::Choices{{"Preset Gradient 1", Gradient::kPresetDark},
                                              {"Preset Gradient 2", Gradient::kPresetBlue},
                                              {"2 Colors", Gradient::kTwoColors},
                                              {"3 Colors", Gradient::kThreeColors}};
        },
        [&type] { return type.whichTagSelected(); },
        [&type](int tag) {
            if (tag != type.whichTagSelected()) type.setTagRecordUndo(tag, true);
        });
    if (auto* popUp = dynamic_cast<platform::PopUpButton*>(kind.get()))
        KRColorGradientSelectorController::substituteItemsInMenu(*popUp->menu());
    return KRColorGradientLine::create(gradient, kind);
}

// The settings made of several settings show the one that chooses among the others.
std::shared_ptr<platform::View> compositeControl(KRInputController* input) {
    if (auto* line = dynamic_cast<KRLineStyleInputController*>(input)) return lineStyleControl(*line);
    if (auto* fill = dynamic_cast<KRFillStyleInputController*>(input)) {
        const std::shared_ptr<platform::PopUpButton>& held = fill->fillStyle().popUpMenu();
        std::shared_ptr<platform::View> control = held && held->numberOfItems() > 0 ? unshown(held) : fillStyleControl(*fill);
        // Each kind of fill beside its title as this fill would draw it.
        if (auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get())) fill->showSamplesIn(*popUp->menu());
        return control;
    }
    if (auto* labels = dynamic_cast<KRLabelFormatter*>(input))
        return labels->numberFormatter() ? menuControl(*labels->numberFormatter()) : nullptr;
    // A mask shows the column its first test reads; the tests' details are in its own lines.
    if (auto* mask = dynamic_cast<KRMaskInputController*>(input)) return columnControl(mask->firstMaskColumn());
    if (auto* font = dynamic_cast<KRFontInputController*>(input)) return fontControl(*font);
    if (auto* gradient = dynamic_cast<KRColorGradientSelectorController*>(input)) return gradientControl(*gradient);
    if (auto* pattern = dynamic_cast<KRPatternInputController*>(input)) return menuControl(pattern->patternType());
    if (auto* definition = dynamic_cast<KRLineStyleDefinition*>(input)) return menuControl(definition->mainMenu());
    return nullptr;
}

// A slider's setting: its value field at the left, which takes a typed
// value, and the slider taking the rest of the line.
std::shared_ptr<platform::View> sliderControl(KRNumberSliderInputController& slider) {
    constexpr double kField = 60, kWidth = 200;
    std::shared_ptr<platform::View> field = heldOrNew<platform::TextField>(
        slider.valueField(), [&slider](const auto& made) { slider.setValueField(made); });
    // The line shows the value beside the slider from the start.
    if (auto* text = dynamic_cast<platform::TextField*>(field.get()); text && text->stringValue().empty())
        text->setStringValue(slider.shownValueText());
    std::shared_ptr<platform::Slider> knob = slider.slider();
    if (knob) {
        unshown(knob);
    } else {
        knob = std::make_shared<platform::Slider>();
        slider.connectSlider(knob);
    }
    return twoOnALine(field, kField, knob, kWidth);
}

// A picture: its well with the thumbnail, the buttons of the open panel and
// the crop sheet, and its gear menu, laid out by the picture setting itself.
std::shared_ptr<platform::View> imageControl(KRImageInputController& image) { return image.settingLine(); }

}  // namespace

namespace KRSettingControls {

std::shared_ptr<platform::View> controlFor(KRInputController* input) {
    if (!input) return nullptr;
    if (auto* columns = dynamic_cast<KRColumnSelectorController*>(input)) return columnControl(*columns);
    if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) return menuControl(*menu);
    if (auto* choice = dynamic_cast<KRButtonInputController*>(input)) {
        if (choice->button()) return unshown(choice->button());
        auto box = std::make_shared<platform::Button>();
        box->setImageName("Check Box");  // drawn as a square, ticked while on
        box->setBordered(false);
        choice->connectButton(box);
        return box;
    }
    if (auto* color = dynamic_cast<KRColorSelectorController*>(input))
        return heldOrNew<KRColorWell>(color->colorWell(), [color](const auto& made) { color->connectColorWell(made); });
    if (auto* text = dynamic_cast<KRTextFieldInputController*>(input)) return textFieldControl(*text);
    if (auto* function = dynamic_cast<KRFunctionInputController*>(input))
        return heldOrNew<platform::TextField>(function->field(),
                                              [function](const auto& made) { function->connectField(made); });
    if (auto* slider = dynamic_cast<KRNumberSliderInputController*>(input)) return sliderControl(*slider);
    if (std::shared_ptr<platform::View> control = selectorControl(input)) return control;
    if (std::shared_ptr<platform::View> control = compositeControl(input)) return control;
    if (auto* tokens = dynamic_cast<KRTokenInputController*>(input)) return tokenControl(*tokens);
    if (auto* rotation = dynamic_cast<KRRotationInputController*>(input)) return rotationControl(*rotation);
    if (auto* date = dynamic_cast<KRDateInputController*>(input)) return dateControl(*date);
    if (auto* segments = dynamic_cast<KRSegmentedInputController*>(input)) return segmentedControl(*segments);
    if (auto* image = dynamic_cast<KRImageInputController*>(input)) return imageControl(*image);
    if (auto* file = dynamic_cast<KRFileInputController*>(input)) return fileControl(*file);
    if (auto* table = dynamic_cast<KRStringMappingTable*>(input)) return KRMappingControls::stringTableControl(*table);
    if (auto* table = dynamic_cast<KRIntervalMappingTable*>(input))
        return KRMappingControls::intervalTableControl(*table);
    const auto maker = registeredMakers().find(input->className());
    if (maker != registeredMakers().end()) return maker->second(*input);
    // The rest show nothing on a line: a setting of a kind this program does
    // not know (kept as read, to be written back), a stored value waiting for
    // its input.
    return nullptr;
}

std::shared_ptr<platform::View> withViewAtRight(const std::shared_ptr<platform::View>& control,
                                                const std::shared_ptr<platform::View>& right, double rightWidth) {
    constexpr double kGap = 4, kHeight = 18, kWidth = 200;
    auto both = std::make_shared<platform::View>();
    both->setFrame({0, 0, kWidth, kHeight});
    using platform::AutoresizingMask;
    if (control) {
        control->setFrame({0, 0, kWidth - rightWidth - kGap, kHeight});
        control->setAutoresizingMask(AutoresizingMask::kWidthSizable | AutoresizingMask::kHeightSizable);
        both->addSubview(control);
    }
    right->setFrame({kWidth - rightWidth, 0, rightWidth, kHeight});
    right->setAutoresizingMask(AutoresizingMask::kMinXMargin | AutoresizingMask::kHeightSizable);
    both->addSubview(right);
    return both;
}

std::shared_ptr<platform::View> withStepper(KRInputController* input, const std::shared_ptr<platform::View>& field,
                                            const std::string& line, double min, double max, double step) {
    auto* number = dynamic_cast<KRNumberInputController*>(input);
    auto text = std::dynamic_pointer_cast<platform::TextField>(field);
    if (!number || !text) return field;
    auto stepper = std::make_shared<KRNumberStepper>(*number, text, min, max, step);
    stepper->minusButton().setAccessibilityLabel("Decrease " + line);
    stepper->plusButton().setAccessibilityLabel("Increase " + line);
    return withViewAtRight(field, stepper, platform::Stepper::widthForButtons());
}

std::shared_ptr<platform::View> segmentsFor(KRMenuInputController& menu) {
    if (menu.segments()) return unshown(menu.segments());
    std::vector<std::pair<std::string, int32_t>> titles;
    for (const KRMenuEntry& entry : *menu.currentMenuDescription())
        if (!entry.isSeparator()) titles.emplace_back(*entry.title, entry.tag);
    // Without items there is nothing to choose between: the stored choice, as a pop-up shows it.
    if (titles.empty()) return storedChoice(menu);
    std::shared_ptr<platform::SegmentedControl> control = segmentsOf(titles);
    menu.connectSegments(control);
    return control;
}

std::string lineTitle(const std::string& name) {
    std::string title;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
        const bool afterLower = i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z';
        if (upper && afterLower) title += ' ';
        title += lower && i == 0 ? char(c - 'a' + 'A') : c;
    }
    return title;
}

std::shared_ptr<KRFontSample> fontButton() { return std::make_shared<SettingFontButton>(); }

bool addControlMaker(const std::string& className, ControlMaker maker) {
    registeredMakers()[className] = std::move(maker);
    return true;
}

std::shared_ptr<platform::View> choicePopUp(std::function<Choices()> items, std::function<int()> current,
                                            std::function<void(int tag)> choose) {
    return std::make_shared<SettingPopUp>(std::move(current), std::move(choose), std::move(items));
}

}  // namespace KRSettingControls
