#pragma once
// The font panel of the process: the font it shows (the selection's, set
// by whoever takes its changes), the target that takes the font the user
// chooses there ("changeFont:"), and whether it is up. Ordered front, a
// presenter shows it (the desktop's font chooser) and hands the user's
// choice back through userChoseFont; headless it only keeps its state.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/GraphicsContext/GraphicsFont.h"

namespace platform {

class FontPanel {
public:
    // Takes the font chosen (never none).
    using ChangeFont = std::function<void(const GraphicsFont::Ptr& chosen)>;

    static FontPanel& shared();

    const GraphicsFont::Ptr& panelFont() const { return font_; }
    void setPanelFont(GraphicsFont::Ptr font) { font_ = std::move(font); }
    // The target that takes the choices, for the owner that set it (not
    // owned: an owner that goes releases it). None: a choice changes
    // nothing but the panel's font.
    void setTarget(const void* owner, ChangeFont target);
    // Drops the target when the owner set it.
    void releaseTarget(const void* owner);
    bool hasTarget() const { return bool(target_); }
    const void* targetOwner() const { return owner_; }

    // Shows the panel (a presenter runs it; headless it is only marked up).
    void orderFront();
    bool isVisible() const { return visible_; }
    void close() { visible_ = false; }

    // The user chose a face of a family at a size: the font found for them
    // becomes the panel's and goes to the target. False when no installed
    // font answers (nothing changes).
    bool userChoseFont(const std::string& family, const std::string& face, double size);

private:
    GraphicsFont::Ptr font_;
    ChangeFont target_;
    const void* owner_ = nullptr;
    bool visible_ = false;
};

}  // namespace platform
