/*
 * Registers drawings as named menu pictures, and keeps a table that leads from a shared menu
 * description to the code that gives its menus their pictures. Fixed and live pictures both end in
 * one helper that scales a drawing into the display's box. A substitution is looked up when a menu
 * is handed over, so it has to be added before that call.
 */
#include "app/Settings/InputControllers/KRMenuPictures.h"

#include <map>
#include <utility>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Application.h"
#include "platform/UI/MenuPictures.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {
// The drawing's rectangle of width x height at the origin, into the display's box.
void drawInto(platform::GraphicsContext& context, const platform::GraphicsRect& box, double width, double height,
              const VQDrawingGroup& shown) {
    context.saveGState();
    context.translateCTM(box.x, box.y);
    // Each axis has its own factor, so proportions can change: 32 x 24 into a 16 x 16 box scales
    // by 0.5 and 0.67. Both callers refuse sizes of zero or less, which keeps the divisors
    // positive.
    context.scaleCTM(box.width / width, box.height / height);
    shown.drawIntoGraphicsContext(context, 0, true);
    context.restoreGState();
}
}  // namespace

void KRAddMenuPicture(const std::string& name, double width, double height, std::shared_ptr<const VQDrawingGroup> light,
                      std::shared_ptr<const VQDrawingGroup> dark) {
    // The light drawing is required because it also stands in when there is no dark one.
    if (!light || width <= 0 || height <= 0) return;
    platform::MenuPictures::add(
        name, {width, height},
        [width, height, light = std::move(light), dark = std::move(dark)](platform::GraphicsContext& context,
                                                                          const platform::GraphicsRect& box) {
            // The look is asked for at each drawing, not when the picture is added.
            drawInto(context, box, width, height, dark && platform::Application::usingDarkMode() ? *dark : *light);
        });
}

void KRAddLiveMenuPicture(const std::string& name, double width, double height, KRMenuPictureDrawing drawing) {
    if (!drawing || width <= 0 || height <= 0) return;
    platform::MenuPictures::add(name, {width, height},
                                [width, height, drawing = std::move(drawing)](platform::GraphicsContext& context,
                                                                              const platform::GraphicsRect& box) {
                                    if (std::shared_ptr<const VQDrawingGroup> shown = drawing())
                                        drawInto(context, box, width, height, *shown);
                                });
}

namespace {
// Keyed by the description's entries: a shared description lives for the process.
std::map<const void*, KRMenuPictureSubstitution>& substitutions() {
    // Never deleted, so it stays usable while other statics are destroyed.
    static auto* all = new std::map<const void*, KRMenuPictureSubstitution>();
    return *all;
}
}  // namespace

bool KRAddMenuPictureSubstitution(const KRMenuDescription& description, KRMenuPictureSubstitution substitute) {
    if (!description || !substitute) return false;
    substitutions()[description.get()] = std::move(substitute);
    return true;
}

void KRSubstituteMenuPictures(const KRMenuDescription& description, platform::Menu& menu) {
    if (!description) return;
    auto found = substitutions().find(description.get());
    if (found != substitutions().end()) found->second(menu);
}
