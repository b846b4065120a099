// The picture setting's line in a settings area: its well at the left
// (the picture's thumbnail; a picture dropped on it is taken, Delete clears
// it, a double click opens the crop sheet, or the open panel while it is
// empty), the button that opens the open panel, the crop sheet's button
// (enabled while there is a picture) and the gear button with the image
// menu. Every part reaches the input's own actions, as the panels' do.
#include "app/Settings/InputControllers/KRImageInputController.h"

#include "platform/UI/Button.h"
#include "platform/UI/PlacedSubview.h"
#include "platform/UI/View.h"

std::shared_ptr<platform::View> KRImageInputController::settingLine() {
    using Mask = platform::AutoresizingMask;
    constexpr double kHeight = 18, kWell = 40, kGap = 4, kSelect = 70, kCrop = 56, kGear = 20;
    auto line = std::make_shared<platform::View>();
    line->setFrame({0, 0, kWell + kSelect + kCrop + kGear + 3 * kGap, kHeight});
    double x = 0;
    auto place = [&](const std::shared_ptr<platform::View>& view, double width) {
        view->setFrame({x, 0, width, kHeight});
        view->setAutoresizingMask(Mask::kMaxXMargin | Mask::kHeightSizable);
        line->addSubview(view);
        x += width + kGap;
    };
    auto well = std::make_shared<KRImageView>();
    well->setAccessibilityLabel("Picture");
    place(well, kWell);
    setImageWell(well);
    auto select = std::make_shared<platform::Button>();
    select->setTitle("Select…");
    select->setAccessibilityLabel("Select picture");
    select->setTarget(this);
    select->setAction("openImage:");
    place(select, kSelect);
    auto crop = std::make_shared<platform::Button>();
    crop->setTitle("Crop…");
    crop->setAccessibilityLabel("Crop picture");
    place(crop, kCrop);
    setCropButton(crop);
    auto gear = std::make_shared<KRGearButton>();
    gear->setImageName("Gear");
    gear->setBordered(false);
    gear->setAccessibilityLabel("Picture menu");
    place(gear, kGear);
    setGearButton(gear);
    updateImageView();
    return line;
}
