#pragma once
// The view behind a pop-up's content that gives it the translucent material
// of the current appearance; headless, it keeps its material and appearance.
#include "platform/UI/View.h"

namespace platform {

class VisualEffectView : public View {
public:
    enum class Material { AppearanceBased, Popover, WindowBackground };
    enum class Appearance { None, Aqua, DarkAqua };

    Material material() const { return material_; }
    void setMaterial(Material material) { material_ = material; }
    Appearance appearance() const { return appearance_; }
    void setAppearance(Appearance appearance) { appearance_ = appearance; }

private:
    Material material_ = Material::AppearanceBased;
    Appearance appearance_ = Appearance::None;
};

}  // namespace platform
