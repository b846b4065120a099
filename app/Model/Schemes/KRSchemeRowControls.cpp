#include "app/Model/Schemes/KRSchemeRowControls.h"

#include <array>

#include "app/Model/Schemes/KRSchemeRuleLine.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"

namespace {

constexpr double kGap = 4, kKindWidth = 66, kHeight = 20;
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
        const size_t shown = kind == 1 ? 0 : (kind >= 2 && kind <= 5 ? 1 : 2);
        for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->setHidden(i != shown);
    }
    void drawRect(platform::GraphicsContext&, const platform::GraphicsRect&) override { showKind(); }

private:
    std::weak_ptr<KRDependencyBase> line_;
    std::array<std::shared_ptr<platform::View>, 3> fields_;
};

}  // namespace

namespace KRSchemeRowControls {

std::string lineName(const std::string& title, int number) {
    return title.empty() ? "Line " + std::to_string(number) : title;
}

KRMenuDescription ruleKindMenu() {
    static const KRMenuDescription kinds = KRMenuOf(
        {{"Value", 1}, {"(a, b)", 2}, {"[a, b)", 3}, {"(a, b]", 4}, {"[a, b]", 5}, {"Pattern", 6}});
    return kinds;
}

KRMenuDescription markerMenu() {
    static const KRMenuDescription markers = KRMenuOf(
        {{"No Point", 1}, KRMenuEntry::separator(), {"Circle", 2}, {"Solid Circle", 3}, {"Triangle", 4},
         {"Solid Triangle", 5}, {"Triangle Down", 16}, {"Solid Triangle Down", 17}, {"Triangle Left", 18},
         {"Solid Triangle Left", 19}, {"Triangle Right", 20}, {"Solid Triangle Right", 21}, {"Box", 6},
         {"Solid Box", 7}, {"Left Box", 12}, {"Right Box", 13}, {"Up Box", 14}, {"Down Box", 15}, {"Diamond", 8},
         {"Solid Diamond", 9}, {"Star", 22}, {"Filled Star", 23}, {"Plus", 10}, {"Cross", 11}, {"Horizontal", 24},
         {"Vertical", 25}, {"Pentagon", 35}, {"Hexagon", 36}, {"Asterisk", 38}});
    return markers;
}

std::shared_ptr<platform::PopUpButton> choicePopUp(KRMenuInputController& menu, KRMenuDescription items) {
    menu.setMenuDescription(std::move(items));
    auto popUp = std::make_shared<platform::PopUpButton>();
    menu.copyMenuItemsInto(*popUp->menu());
    popUp->selectItemWithTag(menu.whichTagSelected());
    menu.setPopUpMenu(popUp);
    return popUp;
}

std::shared_ptr<platform::TextField> settingField(KRTextFieldInputController& input) {
    auto field = std::make_shared<platform::TextField>();
    if (auto* range = dynamic_cast<KRRangeInputController*>(&input))
        range->setField(field);
    else
        input.connectField(field);
    return field;
}

std::shared_ptr<platform::View> ruleControls(KRSchemeRuleLine& line, const std::shared_ptr<platform::View>& first,
                                             double firstWidth) {
    // Laid out at a nominal width; the row's line gives them theirs.
    constexpr double kWidth = 160;
    double x = 0;
    std::array<std::shared_ptr<platform::View>, 3> fields{settingField(line.value()), settingField(line.range()),
                                                          settingField(line.match())};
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
        field->setFrame({x, 0, kWidth - x, kHeight});
        field->setAutoresizingMask(kStretched);
        controls->addSubview(field);
    }
    controls->showKind();
    return controls;
}

}  // namespace KRSchemeRowControls
