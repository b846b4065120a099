#pragma once
// The process-wide colour panel setting: whether the colour controls offer an
// opacity. While alpha is ignored a colour the user picks is opaque, as the
// panel shows no opacity to pick.
namespace platform {

class ColorPanel {
public:
    static void setIgnoresAlpha(bool ignores);
    static bool ignoresAlpha();
};

}  // namespace platform
