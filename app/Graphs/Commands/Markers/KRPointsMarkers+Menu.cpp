// The marker-type flags and the marker menu pictures.
#include <map>
#include <mutex>

#include "app/Settings/InputControllers/KRMarkerMenus.h"
#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQMarkerTypes.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// The pictures live for the process; built on the main thread only, the
// lock keeps a stray caller from another thread safe all the same.
std::mutex gCacheLock;
// Created on first use and never deleted, so no static destructor runs on it. It takes no lock
// itself: the caller must hold gCacheLock for as long as it uses the map.
std::map<int64_t, std::shared_ptr<const KRMarkerMenuImage>>& cachedImages() {
    static auto* cache = new std::map<int64_t, std::shared_ptr<const KRMarkerMenuImage>>();
    return *cache;
}

// The symbols reach past their circle: drawn smaller, with a finer line.
bool isSymbol(int64_t type) { return vqmarkers::outlineOf(type) == vqmarkers::Outline::Symbol; }

// Draws a single marker in a 12 by 12 square, the area that render and the menu pictures also use.
// When createPoints gives null, a new group takes its place, so callers need no check.
KRPointsMarkers::Group drawingFor(int64_t type, const VQColor& stroke, double width, const VQColor& fill) {
    const bool symbol = isSymbol(type);
    // The female symbol's stem hangs below its circle.
    auto at = VQContainerPointCollection2D::createWithOnePoint({6, type == vqmarkers::kFemale ? 8.0 : 6.0});
    auto g = KRPointsMarkers::createPoints(at, type, symbol ? 5 : 10, nullptr, 1, true, true,
                                           VQDrawingStyleCurve::createWithColor(stroke, width),
                                           VQDrawingStyleCurve::fillWithColor(fill), VQRect{0, 0, 12, 12}, 1, nullptr);
    return g ? g->stripHighQuality() : VQDrawingGroup::create();
}

// Every menu filled from a marker menu's description shows the markers.
bool substituteInMarkerMenus() {
    for (vqmarkers::Menu menu : {vqmarkers::kPointsMenu, vqmarkers::kPlotMenu, vqmarkers::kLegendMenu})
        KRAddMenuPictureSubstitution(KRMarkerMenu(menu),
                                     [](platform::Menu& items) { KRPointsMarkers::substituteItemsInPointMenu(&items); });
    return true;
}
// The initialiser is run for its effect, during static initialisation. The order between source
// files is not fixed there, so the functions it calls must not depend on globals that another file
// has yet to construct.
[[maybe_unused]] const bool kMarkerMenusShowMarkers = substituteInMarkerMenus();

} // namespace

bool KRPointsMarkers::typeHasFill(int64_t t) { return vqmarkers::hasFillType(t); }

bool KRPointsMarkers::typeHasLine(int64_t t) { return vqmarkers::hasLineType(t); }

// A type that is not in the table gives an empty title.
std::string KRPointsMarkers::titleForType(int64_t t) {
    const vqmarkers::MarkerType* type = vqmarkers::markerType(t);
    return type ? type->title : std::string();
}

// The picture is registered and looked up under this name, so both uses must build it alike; type
// 7 gives "KRPointsMarker-7".
std::string KRPointsMarkers::menuImageName(int64_t type) { return "KRPointsMarker-" + std::to_string(type); }

// The lock is held while the picture is drawn, so a type is drawn only once. Nothing called from
// here may ask for a menu image again, as std::mutex is not recursive.
std::shared_ptr<const KRMarkerMenuImage> KRPointsMarkers::menuImageForType(int64_t type) {
    std::lock_guard<std::mutex> hold(gCacheLock);
    auto& cache = cachedImages();
    auto found = cache.find(type);
    if (found != cache.end()) return found->second;
    const bool symbol = isSymbol(type);
    auto image = std::make_shared<KRMarkerMenuImage>();
    image->light = drawingFor(type, VQColor::grey(0), symbol ? 1 : 2, VQColor::grey(1));
    image->dark = drawingFor(type, VQColor::grey(1), 1, VQColor::grey(0));
    cache[type] = image;
    return image;
}

// The context keeps 12 by 12 drawing units whatever the pixel count: 2 pixels per point give a 24
// by 24 bitmap. Null means that no context could be made.
std::shared_ptr<platform::BitmapImage> KRMarkerMenuImage::render(bool darkMode, int pixelsPerPoint) const {
    auto context = platform::GraphicsContext::createBitmap(12 * pixelsPerPoint, 12 * pixelsPerPoint, 12, 12);
    if (!context) return nullptr;
    const auto& drawing = darkMode ? dark : light;
    if (drawing) drawing->drawIntoGraphicsContext(*context, 1, true);
    return context->bitmapImage();
}

// Items with a tag of 1 or less keep their titles. For the others the picture is registered before
// the item is given its name, and the title is emptied so that the picture stands in its place.
void KRPointsMarkers::substituteItemsInPointMenu(platform::Menu* menu) {
    if (!menu) return;
    for (const auto& item : menu->items()) {
        if (!item || item->tag() <= 1) continue;
        const std::shared_ptr<const KRMarkerMenuImage> image = menuImageForType(item->tag());
        KRAddMenuPicture(menuImageName(item->tag()), 12, 12, image->light, image->dark);
        item->setImageName(menuImageName(item->tag()));
        item->setTitle("");
    }
}
