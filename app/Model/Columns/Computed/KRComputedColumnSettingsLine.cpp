/*
 * Lays out label and control pairs for a column's settings, as a single formula line or as a stack
 * of lines. Both forms share the same constants, so labels and controls align between them, and
 * both let the control stretch with the view.
 */
#include "app/Model/Columns/Computed/KRComputedColumnSettingsLine.h"

#include "app/Model/Columns/KRDataObjectSettingsView.h"
#include "app/Model/CommandBase/KRSettingControls.h"

namespace krcomputed {

namespace {
// The least width of the column list, the label's, and the margins; the line takes the list's width.
constexpr double kWidth = 200, kLabelWidth = 70, kMargin = 6, kHeight = krdataobject::kLineHeight + kMargin;
}  // namespace

// Writes through control in every case, so the pointer must not be null. Without a control the
// empty line is still returned at full size. At the base width of 200 the control starts at 76 and
// is 118 wide, which leaves the margin of 6 on the right.
std::shared_ptr<platform::View> formulaLine(const std::string& label, KRInputController* input,
                                            std::shared_ptr<platform::View>* control) {
    auto line = std::make_shared<platform::View>();
    line->setFrameSize(kWidth, kHeight);
    line->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
    const double y = kMargin;
    *control = krdataobject::controlFor(input, {kMargin + kLabelWidth, y, kWidth - 2 * kMargin - kLabelWidth, 20});
    if (!*control) return line;
    (*control)->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
    line->addSubview(krdataobject::label(label, {kMargin, y + 1, kLabelWidth - 4, 18}));
    line->addSubview(*control);
    return line;
}

// Works in two passes, because the height depends on how many settings really have a control.
std::shared_ptr<platform::View> settingLines(const std::vector<SettingLine>& lines) {
    std::vector<std::pair<std::shared_ptr<platform::View>, std::shared_ptr<platform::View>>> shown;
    for (const SettingLine& line : lines) {
        std::shared_ptr<platform::View> control = KRSettingControls::controlFor(line.input);
        if (!control) continue;
        control->setAccessibilityLabel(line.name);
        control->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
        shown.emplace_back(krdataobject::label(line.label, {0, 0, kLabelWidth - 4, 18}), control);
    }
    auto view = std::make_shared<platform::View>();
    // With no line shown, only the margin of 6 remains.
    const double height = double(shown.size()) * kHeight + kMargin;
    view->setFrameSize(kWidth, height);
    view->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
    double y = height;
    // y counts upward from the bottom, so the first setting starts at the full height and ends on
    // top. With two lines the first has y = kHeight + 6 and the second y = 6.
    for (const auto& [label, control] : shown) {
        y -= kHeight;
        label->setFrame({kMargin, y + kMargin + 1, kLabelWidth - 4, 18});
        control->setFrame({kMargin + kLabelWidth, y + kMargin, kWidth - 2 * kMargin - kLabelWidth, 20});
        view->addSubview(label);
        view->addSubview(control);
    }
    return view;
}

}  // namespace krcomputed
