/*
 * Collects editable text fields, moves the keyboard focus and sets the look of popup backgrounds.
 * Focus moves are left to KeyViewLoop, which also supplies the container and the walk for the
 * field search.
 */
#include "shared/Support/Misc/VQWindowAdditions.h"

#include "platform/UI/Application.h"
#include "platform/UI/KeyViewLoop.h"
#include "platform/UI/TextField.h"
#include "platform/UI/VisualEffectView.h"

using platform::KeyViewLoop;

std::vector<platform::TextField*> VQWindowAdditions::VQallEditableViews(platform::Window& window,
                                                                       platform::View& current) {
    std::vector<platform::TextField*> fields;
    // The window serves only for this check; the search itself starts from the container of the
    // current view.
    if (!window.contentView()) return fields;
    KeyViewLoop::visitShown(KeyViewLoop::containerOf(current), [&](platform::View& v) {
        if (auto* field = dynamic_cast<platform::TextField*>(&v); field && field->isEditable() && v.subviews().empty())
            fields.push_back(field);
    });
    return fields;
}

void VQWindowAdditions::VQselectKeyViewFollowingView(platform::Window& window, platform::View& current) {
    KeyViewLoop::selectFollowing(window, current);
}

void VQWindowAdditions::VQselectKeyViewPrecedingView(platform::Window& window, platform::View& current) {
    KeyViewLoop::selectPreceding(window, current);
}

void VQWindowAdditions::setVisualEffectForPopup(platform::View& view) {
    // The climb starts at the view itself; when no visual-effect view is met, nothing changes.
    for (platform::View* v = &view; v; v = v->superview())
        if (auto* effect = dynamic_cast<platform::VisualEffectView*>(v)) {
            effect->setMaterial(platform::VisualEffectView::Material::WindowBackground);
            // The appearance is chosen from the mode at the time of the call.
            effect->setAppearance(platform::Application::usingDarkMode() ? platform::VisualEffectView::Appearance::DarkAqua
                                                                         : platform::VisualEffectView::Appearance::Aqua);
            return;
        }
}
