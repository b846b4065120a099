#include "platform/UI/FontPanel.h"

#include <utility>

#include "platform/UI/Presenter.h"

namespace platform {

FontPanel& FontPanel::shared() {
    static FontPanel panel;
    return panel;
}

void FontPanel::setTarget(const void* owner, ChangeFont target) {
    owner_ = target ? owner : nullptr;
    target_ = std::move(target);
}

void FontPanel::releaseTarget(const void* owner) {
    if (owner != owner_) return;
    owner_ = nullptr;
    target_ = nullptr;
}

void FontPanel::orderFront() {
    visible_ = true;
    // A presenter runs the panel until the user leaves it.
    if (Presenter* presenter = Presenter::current(); presenter && presenter->runFontPanel(*this)) visible_ = false;
}

bool FontPanel::userChoseFont(const std::string& family, const std::string& face, double size) {
    GraphicsFont::Ptr chosen;
    // The face by its full name first ("Liberation Serif Bold"), else the family's regular face.
    if (!face.empty() && face != "Regular") chosen = GraphicsFont::named(family + " " + face, size);
    if (!chosen) chosen = GraphicsFont::named(family, size);
    if (!chosen) return false;
    font_ = chosen;
    // The target may let go of the panel while it takes the font.
    if (ChangeFont target = target_) target(chosen);
    return true;
}

}  // namespace platform
