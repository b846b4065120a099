#include "app/Settings/InputControllers/KRMenuPictures.h"

#include <utility>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Application.h"
#include "platform/UI/MenuPictures.h"
#include "shared/Quartz/VQDrawingGroup.h"

void KRAddMenuPicture(const std::string& name, double width, double height, std::shared_ptr<const VQDrawingGroup> light,
                      std::shared_ptr<const VQDrawingGroup> dark) {
    if (!light || width <= 0 || height <= 0) return;
    platform::MenuPictures::add(
        name, {width, height},
        [width, height, light = std::move(light), dark = std::move(dark)](platform::GraphicsContext& context,
                                                                          const platform::GraphicsRect& box) {
            const std::shared_ptr<const VQDrawingGroup>& shown =
                dark && platform::Application::usingDarkMode() ? dark : light;
            context.saveGState();
            context.translateCTM(box.x, box.y);
            context.scaleCTM(box.width / width, box.height / height);
            shown->drawIntoGraphicsContext(context, 0, true);
            context.restoreGState();
        });
}
