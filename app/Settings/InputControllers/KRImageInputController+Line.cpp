// The picture setting's line in a settings area: its well at the left
// (the picture's thumbnail; a picture dropped on it is taken, Delete clears
// it, a double click opens the crop sheet, or the open panel while it is
// empty), the button that opens the open panel, the crop sheet's button
// (enabled while there is a picture) and the gear button with the image
// menu. Every part reaches the input's own actions, as the panels' do.
#include "app/Settings/InputControllers/KRImageInputController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/View.h"

namespace {

// The line's parts side by side, laid out to the width the line is given:
// their own widths where they fit; in a narrower line the well and the
// gaps narrow and the two buttons share what is left, so that every part
// stays whole in sight.
class PictureLine : public platform::View {
public:
    static constexpr double kHeight = 18, kWell = 40, kGap = 4, kSelect = 70, kCrop = 56, kGear = 20;
    static constexpr double kNatural = kWell + kSelect + kCrop + kGear + 3 * kGap;

    void add(const std::shared_ptr<platform::View>& part) {
        addSubview(part);
        parts_.push_back(part);
        layOut();
    }
    void frameDidChange(const platform::GraphicsRect&) override { layOut(); }

private:
    void layOut() {
        const double w = width();
        double widths[] = {kWell, kSelect, kCrop, kGear};
        double gap = kGap;
        if (w < kNatural) {
            gap = 2;
            widths[0] = 24;
            widths[3] = 18;
            const double buttons = std::max(0.0, w - widths[0] - widths[3] - 3 * gap);
            widths[1] = std::floor(buttons * kSelect / (kSelect + kCrop));
            widths[2] = buttons - widths[1];
        }
        double x = 0;
        for (size_t i = 0; i < parts_.size() && i < 4; ++i) {
            parts_[i]->setFrame({x, 0, widths[i], height()});
            x += widths[i] + gap;
        }
    }

    std::vector<std::shared_ptr<platform::View>> parts_;
};

}  // namespace

double KRImageInputController::settingLineWidth() { return PictureLine::kNatural; }

std::shared_ptr<platform::View> KRImageInputController::settingLine() {
    auto line = std::make_shared<PictureLine>();
    line->setAutoresizesSubviews(false);
    line->setFrame({0, 0, PictureLine::kNatural, PictureLine::kHeight});
    auto well = std::make_shared<KRImageView>();
    well->setAccessibilityLabel("Picture");
    line->add(well);
    setImageWell(well);
    auto select = std::make_shared<platform::Button>();
    select->setTitle("Select…");
    select->setAccessibilityLabel("Select picture");
    select->setTarget(this);
    select->setAction("openImage:");
    line->add(select);
    auto crop = std::make_shared<platform::Button>();
    crop->setTitle("Crop…");
    crop->setAccessibilityLabel("Crop picture");
    line->add(crop);
    setCropButton(crop);
    auto gear = std::make_shared<KRGearButton>();
    gear->setImageName("Gear");
    gear->setBordered(false);
    gear->setAccessibilityLabel("Picture menu");
    line->add(gear);
    setGearButton(gear);
    updateImageView();
    return line;
}
