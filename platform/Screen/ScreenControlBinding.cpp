#include "platform/Screen/ScreenControlBinding.h"

#include <unordered_map>
#include <vector>

#include "platform/UI/View.h"

namespace platform {

namespace {

// Every kind the display knows. The model classes are siblings, so that at
// most one binding accepts a view.
const std::vector<const ScreenControlBinding*>& bindings() {
    static const std::vector<const ScreenControlBinding*> all{
        &screenButtonBinding(),
        &screenColorWellBinding(),
        &screenDatePickerBinding(),
        &screenGradientStopsBinding(),
        &screenPathControlBinding(),
        &screenPopUpButtonBinding(),
        &screenProgressIndicatorBinding(),
        &screenRotationDialBinding(),
        &screenRotationDialPopUpBinding(),
        &screenSegmentedControlBinding(),
        &screenSliderBinding(),
        &screenTabViewBinding(),
        &screenTextFieldBinding(),
        &screenTextViewBinding(),
        &screenTokenFieldBinding(),
    };
    return all;
}

// The binding by the view's own class: the models' classes as registered,
// a class derived from one (or from none) the first time a view of it is seen.
std::unordered_map<std::type_index, const ScreenControlBinding*>& table() {
    static std::unordered_map<std::type_index, const ScreenControlBinding*> byType = [] {
        std::unordered_map<std::type_index, const ScreenControlBinding*> registered;
        for (const ScreenControlBinding* binding : bindings()) registered.emplace(binding->modelType(), binding);
        return registered;
    }();
    return byType;
}

}  // namespace

GraphicsRect ScreenControlBinding::partUnderWidget(const View& view) const { return view.bounds(); }

const ScreenControlBinding* screenControlBinding(const View& view) {
    auto& byType = table();
    const std::type_index type(typeid(view));
    if (auto found = byType.find(type); found != byType.end()) return found->second;
    const ScreenControlBinding* binding = nullptr;
    for (const ScreenControlBinding* candidate : bindings())
        if (candidate->accepts(view)) {
            binding = candidate;
            break;
        }
    byType.emplace(type, binding);
    return binding;
}

namespace {

// What a new kind provides, as a binding that does nothing (it is in no
// table): copy it into Screen<Model>.cpp, keep what the kind has, add its
// accessor to ScreenControlBinding.h and its line to bindings() above.
class ScreenDoNothingBinding final : public ScreenControlBindingOf<View> {
protected:
    // The widget kind that shows the model now (a ScreenControlKind of its
    // own); None while the canvas alone shows it (a subclass that draws its
    // own face, a state the widget cannot show).
    ScreenControlKind kindOf(const View&) const override { return ScreenControlKind::None; }
    // Makes shown.widget for shown.kind, connects its signals with &shown as
    // their data, and lets the user's work on it reach the model through
    // shown.owner->runWork() (the model's own user calls: click(),
    // userSelects(), userSets()), never by setting the model directly.
    void make(ScreenControlWidgets::Shown&, View&) const override {}
    // Shows what the model holds now, touching the widget only where it
    // changed (the last shown is kept in Shown), its signal handler blocked
    // while the model's state is shown, and its sensitivity from isEnabled().
    void show(ScreenControlWidgets::Shown&, View&) const override {}
    // The face on the canvas inside the box where the widget is cut, in the
    // look in force (ScreenControlFaces.h).
    void face(GraphicsContext&, View&, const GraphicsRect&) const override {}
    // A press on that face: true when worked here (the model's own user
    // calls), false when the model takes it as an event.
    bool pressed(View&, const ScreenPressAt&) const override { return false; }
    // And, where the kind has them: forgetWidget() (disconnect what the
    // widget calls back into), widgetTakesKeys() (a text or a list the keys
    // go to), widgetPlace() (a widget narrower than the control's bounds).
};

}  // namespace

}  // namespace platform
