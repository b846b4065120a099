// The table of the display's control kinds: a view of each model class, and
// of a class derived from it, finds that kind's binding (the first look-up
// of a derived class and the ones after it alike), and exactly one binding
// accepts it; a view that is no control of a known kind finds none.
#include "platform/Screen/ScreenControlBinding.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PathControl.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TextView.h"
#include "platform/UI/TokenField.h"
#include "platform/UI/View.h"

namespace ScreenControlBindingTest {

using platform::ScreenControlBinding;

template <class Model>
struct Derived : Model {};

// The well's model class is abstract: the least a well is.
struct Well : platform::ColorWell {
    platform::GraphicsColor shownColor() const override { return {0, 0, 1, 1}; }
    void userPicksColor(const platform::GraphicsColor&) override {}
};

struct Case {
    std::string name;
    std::function<std::shared_ptr<platform::View>()> model, derived;
    const ScreenControlBinding& binding;
};

template <class Model>
Case kind(const std::string& name, const ScreenControlBinding& binding) {
    return {name, [] { return std::make_shared<Model>(); }, [] { return std::make_shared<Derived<Model>>(); }, binding};
}

std::vector<Case> kinds() {
    return {
        kind<platform::Button>("button", platform::screenButtonBinding()),
        kind<Well>("colour well", platform::screenColorWellBinding()),
        kind<platform::DatePicker>("date picker", platform::screenDatePickerBinding()),
        kind<platform::PathControl>("path control", platform::screenPathControlBinding()),
        kind<platform::PopUpButton>("pop-up button", platform::screenPopUpButtonBinding()),
        kind<platform::ProgressIndicator>("progress indicator", platform::screenProgressIndicatorBinding()),
        kind<platform::SegmentedControl>("segmented control", platform::screenSegmentedControlBinding()),
        kind<platform::Slider>("slider", platform::screenSliderBinding()),
        kind<platform::TextField>("text field", platform::screenTextFieldBinding()),
        kind<platform::TextView>("text view", platform::screenTextViewBinding()),
        kind<platform::TokenField>("token field", platform::screenTokenFieldBinding()),
    };
}

TEST(ScreenControlBinding, EachKindAndItsSubclassesFindTheirBindingWhichAloneAcceptsThem) {
    const std::vector<Case> all = kinds();
    for (const Case& each : all) {
        SCOPED_TRACE(each.name);
        for (int lookUp = 0; lookUp < 2; ++lookUp) {
            EXPECT_EQ(platform::screenControlBinding(*each.model()), &each.binding);
            EXPECT_EQ(platform::screenControlBinding(*each.derived()), &each.binding);
        }
        const auto view = each.derived();
        int accepting = 0;
        for (const Case& other : all) accepting += other.binding.accepts(*view) ? 1 : 0;
        EXPECT_EQ(accepting, 1);
    }
}

TEST(ScreenControlBinding, AViewOfNoKnownKindFindsNone) {
    const std::vector<std::shared_ptr<platform::View>> views{
        std::make_shared<platform::View>(), std::make_shared<platform::ClipView>(),
        std::make_shared<platform::ScrollView>(), std::make_shared<Derived<platform::View>>()};
    for (int lookUp = 0; lookUp < 2; ++lookUp)
        for (const auto& view : views) EXPECT_EQ(platform::screenControlBinding(*view), nullptr);
}

}  // namespace ScreenControlBindingTest
