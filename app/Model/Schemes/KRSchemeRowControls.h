#pragma once
// The controls a scheme's row shows for its settings, each connected through
// the setting's own hooks, so that a change made in one is the setting's
// step (one undo step, the scheme's clients told): a pop-up of a choice, a
// text field, and a rule line's controls on one line: what comes first (a
// colour well, a marker pop-up), the pop-up of the rule's kind and the
// field of the kind's input (the value, the range or the pattern; the
// others' fields stay hidden until the kind is theirs).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/View.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColorWell;
class VQDrawingGroup;
class KRSchemeRuleLine;
class KRSliderPopUp;
class KRSliderPopUpDelegate;
class KRTextFieldInputController;
class KRTokenInputController;
namespace platform {
class Button;
class PopUpButton;
class TextField;
class TokenField;
class View;
}  // namespace platform

namespace KRSchemeRowControls {
// A rule line's name on the row: its title, or "Line n".
std::string lineName(const std::string& title, int number);
// The kinds of a rule, by their tags: a value, the four ranges, a pattern.
KRMenuDescription ruleKindMenu();
// The choice's pop-up with the items given (they become the setting's).
std::shared_ptr<platform::PopUpButton> choicePopUp(KRMenuInputController& menu, KRMenuDescription items);
// The setting's field.
std::shared_ptr<platform::TextField> settingField(KRTextFieldInputController& input);
// The rule line's controls, `first` (none for nothing) as wide as given at their left.
std::shared_ptr<platform::View> ruleControls(KRSchemeRuleLine& line, const std::shared_ptr<platform::View>& first,
                                             double firstWidth);

// ---- the controls of a line of a list inside a row ----
// A colour well that shows what `current` answers whenever it is drawn (so an
// undo shows at once); a colour the user picks goes to `picked`.
std::shared_ptr<KRColorWell> colorWell(std::function<VQColor()> current, std::function<void(const VQColor&)> picked);
// What a drawing view draws, made for its width and height (none: nothing).
using DrawingMaker = std::function<std::shared_ptr<VQDrawingGroup>(double, double)>;
// A view drawing what `drawing` makes for its size, made again at every draw.
std::shared_ptr<platform::View> drawingView(DrawingMaker drawing);
// A button showing the picture ("Plus", "Minus") that calls `pressed`, in
// a view of its own that it fills.
std::shared_ptr<platform::View> lineButton(const std::string& picture, std::function<void()> pressed,
                                           bool enabled = true);
// The token field of a title.
std::shared_ptr<platform::TokenField> titleField(KRTokenInputController& title);
// A static text, as a line's caption.
std::shared_ptr<platform::TextField> caption(const std::string& text);
// The end slider's icon: pressed, it shows the floating slider (a window of
// its own) until the release; dragged up or down, it moves the value the
// delegate (kept by the slider) gives it, one undo step per drag.
std::shared_ptr<KRSliderPopUp> endSlider(std::unique_ptr<KRSliderPopUpDelegate> delegate);
// A scheme line's controls followed by its minus and plus buttons, which
// remove the line and add one after it (the minus off while it is the only
// line); `Line` answers removeLine(), addLine() and minusButtonEnabled().
template <class Line>
std::shared_ptr<platform::View> withLineButtons(const std::shared_ptr<platform::View>& controls,
                                                const std::shared_ptr<Line>& line);
// Controls side by side on one line, each as wide as given; the one at
// `stretched` takes what is left of `width` and follows the line's width.
struct Part {
    std::shared_ptr<platform::View> view;
    double width;
};
std::shared_ptr<platform::View> lineOf(const std::vector<Part>& parts, size_t stretched, double width);
// The width a line's controls are laid out at before the row gives them
// theirs (a row's width less 8 points at either side).
constexpr double kLineWidth = 232;

template <class Line>
std::shared_ptr<platform::View> withLineButtons(const std::shared_ptr<platform::View>& controls,
                                                const std::shared_ptr<Line>& line) {
    constexpr double kButton = 18;
    const std::weak_ptr<Line> self = line;
    auto minus = lineButton(
        "Minus",
        [self] {
            if (auto l = self.lock()) l->removeLine();
        },
        line->minusButtonEnabled());
    auto plus = lineButton("Plus", [self] {
        if (auto l = self.lock()) l->addLine();
    });
    return lineOf({{controls, 0}, {minus, kButton}, {plus, kButton}}, 0, controls->width() + 2 * (kButton + 4));
}
}  // namespace KRSchemeRowControls
