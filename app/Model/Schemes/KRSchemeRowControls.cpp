/*
 * Builds the controls of a scheme's rows from input controllers and callbacks, and lays them out
 * side by side at one height. ruleControls stacks the fields for value, range and pattern in the
 * same place, and its view reveals the one that fits the rule's kind whenever it draws. Wells,
 * drawing views and buttons hold callbacks, so they ask for the state at the moment they are used.
 * lineOf does the final layout and knows the button holders made by lineButton, because their
 * inner button has to be sized with them.
 */
#include "app/Model/Schemes/KRSchemeRowControls.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/Model/Schemes/KRSchemeRuleLine.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Button.h"
#include "platform/UI/ColorPanel.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {

constexpr double kGap = 4, kKindWidth = 66, kHeight = 20;
// The free right margin keeps a control at the left at its own width, while kStretched lets a
// control absorb changes of the row's width.
constexpr unsigned kFixed = platform::AutoresizingMask::kMaxXMargin;
constexpr unsigned kStretched = platform::AutoresizingMask::kWidthSizable;

// The line's controls side by side; drawn, it shows only the field of the
// line's kind (an undo or a choice in the pop-up may have changed it).
class RuleControls : public platform::View {
public:
    RuleControls(const std::shared_ptr<KRDependencyBase>& line, std::array<std::shared_ptr<platform::View>, 3> fields)
        : line_(line), fields_(std::move(fields)) {}
    void showKind() {
        auto line = std::dynamic_pointer_cast<KRSchemeRuleLine>(line_.lock());
        if (!line) return;
        const int kind = line->kind();
        // The index follows the order value, range, pattern in which ruleControls fills the array.
        // Kind 3, "[a, b)", gives 1, so fields 0 and 2 are hidden.
        const size_t shown = kind == 1 ? 0 : (kind >= 2 && kind <= 5 ? 1 : 2);
        for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->setHidden(i != shown);
    }
    void drawRect(platform::GraphicsContext&, const platform::GraphicsRect&) override { showKind(); }

private:
    // Weak, so that a view still on screen does not keep a removed line alive; showKind then
    // leaves the fields as they are.
    std::weak_ptr<KRDependencyBase> line_;
    std::array<std::shared_ptr<platform::View>, 3> fields_;
};

// A well bound to a colour through two calls rather than holding one.
class BoundColorWell : public KRColorWell {
public:
    BoundColorWell(std::function<VQColor()> current, std::function<void(const VQColor&)> picked)
        : current_(std::move(current)), picked_(std::move(picked)) {}
    platform::GraphicsColor shownColor() const override {
        platform::GraphicsColor shown;
        current_().getColorComponents(shown.red, shown.green, shown.blue, shown.alpha);
        return shown;
    }
    void userPicksColor(const platform::GraphicsColor& c) override {
        // When the panel ignores alpha, the picked colour is made opaque: a colour arriving with
        // alpha 0.5 is passed on with 1.0.
        picked_(VQColor::rgb(c.red, c.green, c.blue, platform::ColorPanel::ignoresAlpha() ? 1.0 : c.alpha));
    }

private:
    std::function<VQColor()> current_;
    std::function<void(const VQColor&)> picked_;
};

class DrawingView : public platform::View {
public:
    explicit DrawingView(KRSchemeRowControls::DrawingMaker drawing) : drawing_(std::move(drawing)) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        VQDrawingGroup::Ptr group = drawing_(width(), height());
        if (!group) return;
        // Declared before the drawing context, so it is destroyed after it and covers the whole
        // drawing.
        platform::GraphicsContextScope current(&context);
        auto drawing = VQDrawingContext::createWithContext(&context);
        group->drawThisObject(*drawing);
    }

private:
    KRSchemeRowControls::DrawingMaker drawing_;
};

// A plain button (the screen shows those as the desktop's buttons) in a
// holder that fills it and owns the button's target.
class ButtonHolder : public platform::View, public platform::ControlTarget {
public:
    explicit ButtonHolder(std::function<void()> pressed) : pressed_(std::move(pressed)) {
        button_->setTarget(this);
        button_->setAction("pressed:");
        button_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable |
                                     platform::AutoresizingMask::kHeightSizable);
        addSubview(button_);
    }
    // The button is shared and may outlive the holder, so its plain pointer back to the holder has
    // to be cleared here.
    ~ButtonHolder() override { button_->setTarget(nullptr); }
    const std::shared_ptr<platform::Button>& button() const { return button_; }
    void setFrameAndButton(const platform::GraphicsRect& frame) {
        setFrame(frame);
        // The button's frame is in the holder's own coordinates, hence the zero origin: a holder
        // at x 104 with width 18 still has its button at 0.
        button_->setFrame({0, 0, frame.width, frame.height});
    }
    // The action may lay the row out again and let go of this holder: it
    // stays alive, and its call whole, until the action is done.
    void performAction(const std::string&, platform::ActionSender&) override {
        const std::shared_ptr<platform::View> alive = superview() ? superview()->sharedSubview(this) : nullptr;
        const std::function<void()> pressed = pressed_;
        // No member is touched after this call, since the action may have removed the holder from
        // its row.
        pressed();
    }

private:
    std::shared_ptr<platform::Button> button_ = std::make_shared<platform::Button>();
    std::function<void()> pressed_;
};

// The end slider of a row, which keeps the delegate it works for.
class EndSlider : public KRSliderPopUp {
public:
    explicit EndSlider(std::unique_ptr<KRSliderPopUpDelegate> delegate) : delegate_(std::move(delegate)) {
        // Taken from the member, because the parameter is null once it has been moved from.
        setDelegate(delegate_.get());
    }

private:
    std::unique_ptr<KRSliderPopUpDelegate> delegate_;
};

}  // namespace

namespace KRSchemeRowControls {

std::string lineName(const std::string& title, int number) {
    return title.empty() ? "Line " + std::to_string(number) : title;
}

KRMenuDescription ruleKindMenu() {
    // These tags are the numbers KRSchemeRuleLine::kind() returns. showKind, rule(),
    // applySuggestionEntry and entryChangedAlreadySentFor all test them as 1, 2 to 5 and 6, so
    // renumbering an item means changing those too.
    static const KRMenuDescription kinds = KRMenuOf(
        {{"Value", 1}, {"(a, b)", 2}, {"[a, b)", 3}, {"(a, b]", 4}, {"[a, b]", 5}, {"Pattern", 6}});
    return kinds;
}

std::shared_ptr<platform::PopUpButton> choicePopUp(KRMenuInputController& menu, KRMenuDescription items) {
    // The order matters: the setting gets its items first, the pop-up copies them, and only then
    // is there an item with the current tag to select.
    menu.setMenuDescription(std::move(items));
    auto popUp = std::make_shared<platform::PopUpButton>();
    menu.copyMenuItemsInto(*popUp->menu());
    popUp->selectItemWithTag(menu.whichTagSelected());
    menu.setPopUpMenu(popUp);
    return popUp;
}

std::shared_ptr<platform::TextField> settingField(KRTextFieldInputController& input) {
    auto field = std::make_shared<platform::TextField>();
    if (auto* range = dynamic_cast<KRRangeInputController*>(&input)) {
        // The range takes its text from the field it is given.
        field->setStringValue(range->currentString());
        range->setField(field);
    } else
        input.connectField(field);
    return field;
}

// Places the parts from left to right, with x as the running left edge. With a first view 20 wide,
// the kind pop-up starts at 24 and the fields at 94, leaving them 66 of the nominal 160; without
// one they start at 70 and get 90.
std::shared_ptr<platform::View> ruleControls(KRSchemeRuleLine& line, const std::shared_ptr<platform::View>& first,
                                             double firstWidth) {
    // Laid out at a nominal width; the row's line gives them theirs.
    constexpr double kWidth = 160;
    double x = 0;
    std::array<std::shared_ptr<platform::View>, 3> fields{settingField(line.value()), settingField(line.range()),
                                                          settingField(line.match())};
    // shared_from_this needs the line to be held by a shared pointer already, so a line built on
    // the stack cannot be used here.
    auto controls = std::make_shared<RuleControls>(line.shared_from_this(), fields);
    controls->setFrame({0, 0, kWidth, kHeight});
    if (first) {
        first->setFrame({0, 0, firstWidth, kHeight});
        first->setAutoresizingMask(kFixed);
        controls->addSubview(first);
        x = firstWidth + kGap;
    }
    std::shared_ptr<platform::PopUpButton> kind = choicePopUp(line.type(), ruleKindMenu());
    kind->setFrame({x, 0, kKindWidth, kHeight});
    kind->setAutoresizingMask(kFixed);
    controls->addSubview(kind);
    x += kKindWidth + kGap;
    for (const auto& field : fields) {
        // The three fields get the same frame on purpose, as one at a time is visible.
        field->setFrame({x, 0, kWidth - x, kHeight});
        field->setAutoresizingMask(kStretched);
        controls->addSubview(field);
    }
    // Hides the two unused fields at once instead of leaving them stacked until the first draw.
    controls->showKind();
    return controls;
}

std::shared_ptr<KRColorWell> colorWell(std::function<VQColor()> current, std::function<void(const VQColor&)> picked) {
    return std::make_shared<BoundColorWell>(std::move(current), std::move(picked));
}

std::shared_ptr<platform::View> drawingView(DrawingMaker drawing) {
    return std::make_shared<DrawingView>(std::move(drawing));
}

std::shared_ptr<platform::View> lineButton(const std::string& picture, std::function<void()> pressed,
                                           bool enabled) {
    // The holder is returned without a frame; lineOf sizes it together with its button.
    auto holder = std::make_shared<ButtonHolder>(std::move(pressed));
    holder->button()->setImageName(picture);
    holder->button()->setEnabled(enabled);
    return holder;
}

std::shared_ptr<platform::TokenField> titleField(KRTokenInputController& title) {
    auto field = std::make_shared<platform::TokenField>();
    title.connectField(field);
    return field;
}

std::shared_ptr<platform::TextField> caption(const std::string& text) {
    auto label = std::make_shared<platform::TextField>();
    label->setEditable(false);
    label->setStringValue(text);
    return label;
}

std::shared_ptr<KRSliderPopUp> endSlider(std::unique_ptr<KRSliderPopUpDelegate> delegate) {
    return std::make_shared<EndSlider>(std::move(delegate));
}

// The stretched part's own width is ignored. For controls of 100 with two buttons of 18,
// withLineButtons passes a width of 144: fixed is 36, gaps are 8, and the controls get 100 again,
// with the buttons at 104 and 126. An index past the last part stretches nothing and keeps the
// parts at the left.
std::shared_ptr<platform::View> lineOf(const std::vector<Part>& parts, size_t stretched, double width) {
    auto line = std::make_shared<platform::View>();
    line->setFrame({0, 0, width, kHeight});
    double fixed = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (i != stretched) fixed += parts[i].width;
    // The empty case is split off because size() is unsigned and subtracting 1 from zero would
    // wrap to a huge number.
    const double gaps = parts.empty() ? 0 : kGap * double(parts.size() - 1);
    double x = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Held at zero when the fixed parts need more than the width; the later parts then run
        // past the right edge.
        const double w = i == stretched ? std::max(0.0, width - fixed - gaps) : parts[i].width;
        if (auto* holder = dynamic_cast<ButtonHolder*>(parts[i].view.get()))
            holder->setFrameAndButton({x, 0, w, kHeight});
        else
            parts[i].view->setFrame({x, 0, w, kHeight});
        // Parts before the stretched one stay by the left edge, and those after it get a free left
        // margin so that they follow the right edge.
        parts[i].view->setAutoresizingMask(i == stretched ? kStretched
                                                          : i < stretched ? kFixed
                                                                          : platform::AutoresizingMask::kMinXMargin);
        line->addSubview(parts[i].view);
        x += w + kGap;
    }
    return line;
}

}  // namespace KRSchemeRowControls
