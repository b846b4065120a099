#pragma once
// What every node of a drawing tree is handed when it draws: the graphics
// context it draws into, and the few pieces of drawing state the nodes
// consult while a tree is drawn: smoothing, the minimum visible line width,
// the scale the enclosing groups have recorded, the group opacity in force,
// and whether the output is a screen, PostScript or a cached layer.
//
// A context lives for one drawing pass on one thread and does not own the
// graphics context it wraps.
#include <memory>
#include <optional>

#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class GraphicsContext;
}  // namespace platform

class VQDrawingContext {
public:
    // A context on the calling thread's current graphics context; none when there is none.
    static std::unique_ptr<VQDrawingContext> createWithCurrentContext();
    // A context that takes the screen and PostScript answers and the image
    // interpolation from the graphics context.
    static std::unique_ptr<VQDrawingContext> createWithContext(platform::GraphicsContext* context);
    // A context on a bare graphics port: not to the screen, not PostScript,
    // interpolation 0 (callers that draw to the screen say so themselves).
    static std::unique_ptr<VQDrawingContext> createWithGraphicsPort(platform::GraphicsContext* port);

    VQDrawingContext(platform::GraphicsContext* context, bool bare);

    // The wrapped context as the windowing layer sees it (none for a bare port).
    platform::GraphicsContext* currentContext() const { return bare_ ? nullptr : port_; }
    // The context every node draws into; the serious message "nil context" when there is none.
    platform::GraphicsContext* graphicsPort() const;
    platform::GraphicsContext* CGContext() const { return port_; }

    void saveGraphicsState();
    void restoreGraphicsState();
    void setImageInterpolation(int quality);
    int currentImageInterpolation() const { return interpolation_; }
    void setFontSettings() {}

    // Turning smoothing off switches antialiasing off for the rest of the
    // pass; turning it on again does not switch it back on.
    void setSmoothing(bool flag);
    bool smoothingTurnedOn() const { return smoothing_; }
    // In device units (pixels).
    void setMinimumLineWidth(double width) { minimumLineWidth_ = width; }
    double theMinimumLineWidth() const { return minimumLineWidth_; }
    // In drawing units: 0 without smoothing, else the device value divided
    // by the larger recorded scale.
    double minimumLineWidth() const;
    // A backing scale factor of exactly 2 makes the minimum line width 0.5.
    void setLineWidthForWindow(std::optional<double> backingScaleFactor);

    void addScaling(double factor);
    void undoScaling(double factor);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    bool drawingToScreen() const { return toScreen_; }
    void setDrawingToScreen(bool flag) { toScreen_ = flag; }
    bool createdForLayer() const { return forLayer_; }
    void setCreatedForLayer(bool flag) { forLayer_ = flag; }
    // A drawing made just before the screen's, its pixels let go: groups
    // that the screen shows from a layer make their layer in it, so the
    // screen's drawing takes the layer as it is.
    bool drawnAheadOfTheScreen() const { return ahead_; }
    void setDrawnAheadOfTheScreen(bool flag) { ahead_ = flag; }
    bool printingToPS() const { return printingToPS_; }

    // Device CMYK (0, 0, 0, 1): black as PostScript output prints it.
    static const VQColor& trueBlack();

private:
    platform::GraphicsContext* port_;
    bool bare_;
    bool smoothing_ = true;
    double minimumLineWidth_ = 1.0;
    int interpolation_ = 0;
    bool toScreen_ = false;
    double scaleX_ = 1, scaleY_ = 1;
    double alpha_ = 1;
    bool forLayer_ = false;
    bool ahead_ = false;
    bool printingToPS_ = false;
};
