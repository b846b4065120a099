/*
 * Holds the state of the one preview panel and tells the current presenter, if there is one, after
 * each change.
 */
#include "platform/UI/MenuPreview.h"

#include <utility>

#include "platform/UI/Presenter.h"

namespace platform {

MenuPreview& MenuPreview::shared() {
    static MenuPreview panel;
    return panel;
}

void MenuPreview::show(const Menu& menu, std::shared_ptr<const BitmapImage> picture) {
    menu_ = &menu;
    picture_ = std::move(picture);
    if (Presenter* presenter = Presenter::current()) presenter->menuPreviewChanged(*this);
}

void MenuPreview::close() {
    // Closing twice is harmless: the presenter hears only of the first.
    if (!menu_) return;
    menu_ = nullptr;
    picture_.reset();
    if (Presenter* presenter = Presenter::current()) presenter->menuPreviewChanged(*this);
}

// Unlike close(), this does not tell the presenter.
void MenuPreview::resetForTesting() {
    shared().menu_ = nullptr;
    shared().picture_.reset();
}

}  // namespace platform
