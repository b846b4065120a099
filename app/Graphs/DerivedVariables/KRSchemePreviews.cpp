/*
 * Registers drawing and menu callbacks with the settings controllers, keyed by scheme or variable
 * type. Each callback receives a general variable link, casts it to the kind it serves and answers
 * null, or an empty name for icons, when the cast fails. Colour schemes and ramps draw themselves,
 * while marker schemes are laid out here by markerTiles. The callbacks capture nothing, so they
 * hold no variable alive between calls.
 */
#include "app/Graphs/DerivedVariables/KRSchemePreviews.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRColorSchemeInputController.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "platform/UI/Menu.h"

namespace {

// The markers in square tiles from the left, each menu picture (12 points)
// scaled to the tile; tiles shrink when they would not fit the width.
VQDrawingGroup::Ptr markerTiles(const std::vector<int32_t>& types, const VQRect& frame) {
    // The group gets its frame first, so the early returns still answer a valid, empty drawing of
    // the requested size.
    auto group = VQDrawingGroup::create();
    group->setGroupFrame(frame);
    if (types.empty() || frame.height <= 0) return group;
    const double n = double(types.size());
    // Tiles are as wide as the frame is high if they all fit. In a frame 100 wide and 20 high, 4
    // markers need 80 and get tiles of 20; 8 would need 160, so each gets floor(100 / 8) = 12.
    const double w = frame.height * n > frame.width ? std::floor(frame.width / n) : frame.height;
    // More markers than points of width round down to 0, for example 120 markers in 100 points;
    // nothing is drawn then.
    if (w <= 0) return group;
    for (size_t i = 0; i < types.size(); ++i) {
        auto picture = KRPointsMarkers::menuImageForType(types[i]);
        // A marker without a picture leaves its tile empty, as the position comes from the index
        // and not from the number of tiles drawn.
        if (!picture || !picture->light) continue;
        // A copy is moved and scaled, so the menu's own picture keeps its place and size.
        auto tile = VQDrawingGroup::createWithDrawingObject(picture->light->copy());
        // With tiles of 18 points the scale is 18 / 12 = 1.5, and the third tile starts 36 points
        // from the frame's left edge.
        tile->shiftByAndScale(_Point2D{frame.x + double(i) * w, frame.y}, w / 12);
        group->addObject(tile);
    }
    return group;
}

}  // namespace

namespace KRSchemePreviews {

// Colour schemes are registered with two controllers, the scheme input and the variable selector,
// because each keeps its own drawers. A new kind of scheme needs an entry in each place that
// should preview it.
void install() {
    KRSchemeInputController::setPreviewDrawer(KRColorSchemeInputController::kSchemeType,
                                              [](KRVariableLink& v, const VQRect& frame) -> VQDrawingGroup::Ptr {
                                                  auto* scheme = dynamic_cast<KRColorScheme*>(&v);
                                                  return scheme ? KRColorScheme::tileGroup(scheme->colors(), frame)
                                                                : nullptr;
                                              });
    // A colour scheme's well opens its palettes: the scheme's picker fills the
    // menu under its title, and a pick recolours the scheme.
    KRVariableSelectorController::setPickerMakerForType(KRColorScheme::kType,
                                            [](KRVariableLink& v) -> std::shared_ptr<platform::Menu> {
                                                auto* scheme = dynamic_cast<KRColorScheme*>(&v);
                                                if (!scheme) return nullptr;
                                                auto menu = std::make_shared<platform::Menu>("Palettes");
                                                auto title = platform::MenuItem::create("Palettes");
                                                title->setEnabled(false);
                                                menu->addItem(title);
                                                // Automatic enabling is switched off so that the
                                                // title stays disabled as set above and cannot be
                                                // picked.
                                                menu->setAutoenablesItems(false);
                                                menu->setDelegate(&scheme->colorSchemePicker());
                                                return menu;
                                            });
    KRSchemeInputController::setPreviewDrawer(KRMarkerSchemeInputController::kSchemeType,
                                              [](KRVariableLink& v, const VQRect& frame) -> VQDrawingGroup::Ptr {
                                                  auto* scheme = dynamic_cast<KRMarkerScheme*>(&v);
                                                  return scheme ? markerTiles(scheme->markerList(), frame) : nullptr;
                                              });
    // Variable settings show each variable's icon and preview the schemes and ramps they point at.
    KRVariableSelectorController::setIconNamer([](KRVariableLink& v) {
        auto* variable = dynamic_cast<KRVariable*>(&v);
        return variable ? variable->imageName() : std::string();
    });
    KRVariableSelectorController::setPreviewDrawerForType(
        KRColorScheme::kType, [](KRVariableLink& v, const VQRect& frame) -> VQDrawingGroup::Ptr {
            auto* scheme = dynamic_cast<KRColorScheme*>(&v);
            return scheme ? KRColorScheme::tileGroup(scheme->colors(), frame) : nullptr;
        });
    KRVariableSelectorController::setPreviewDrawerForType(
        KRColorRampVariable::kType, [](KRVariableLink& v, const VQRect& frame) -> VQDrawingGroup::Ptr {
            auto* ramp = dynamic_cast<KRColorRampVariable*>(&v);
            VQDrawingGroup::Ptr drawing = ramp ? ramp->previewForSize(frame.width, frame.height) : nullptr;
            // The ramp is drawn for a size only, so it is moved to the frame's origin here at
            // unchanged scale; the tile drawings take the whole frame themselves.
            if (drawing) drawing->shiftByAndScale(_Point2D{frame.x, frame.y}, 1);
            return drawing;
        });
}

}  // namespace KRSchemePreviews
