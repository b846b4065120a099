#include "app/Model/Columns/Computed/KRComputedColumnSettingsLine.h"

#include "app/Model/Columns/KRDataObjectSettingsView.h"

namespace krcomputed {

namespace {
// The least width of the column list, the label's, and the margins; the line takes the list's width.
constexpr double kWidth = 200, kLabelWidth = 70, kMargin = 6, kHeight = krdataobject::kLineHeight + kMargin;
}  // namespace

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

}  // namespace krcomputed
