/*
 * Wraps a graphics context together with the drawing state that nodes ask for. Three factories
 * feed one constructor, and its bare flag decides whether quality, screen and PostScript answers
 * are read from the context or keep their defaults. The recorded scale feeds minimumLineWidth, and
 * saving or restoring the graphics state does not touch it, so addScaling and undoScaling must be
 * paired with equal factors.
 */
#include "shared/Quartz/VQDrawingContext.h"

#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::unique_ptr<VQDrawingContext> VQDrawingContext::createWithCurrentContext() {
    platform::GraphicsContext* current = platform::GraphicsContext::current();
    if (!current) return nullptr;
    return createWithContext(current);
}

std::unique_ptr<VQDrawingContext> VQDrawingContext::createWithContext(platform::GraphicsContext* context) {
    // A null context is reported but still wrapped, so the caller gets an object whose port_ is
    // null.
    if (!context) VQMessageCenter::addMessage(std::nullopt);
    return std::make_unique<VQDrawingContext>(context, false);
}

std::unique_ptr<VQDrawingContext> VQDrawingContext::createWithGraphicsPort(platform::GraphicsContext* port) {
    if (!port) VQMessageCenter::addMessage(std::nullopt);
    return std::make_unique<VQDrawingContext>(port, true);
}

VQDrawingContext::VQDrawingContext(platform::GraphicsContext* context, bool bare) : port_(context), bare_(bare) {
    if (context && !bare) {
        interpolation_ = context->interpolationQuality();
        toScreen_ = context->isDrawingToScreen();
        printingToPS_ = context->isPostScript();
    }
}

platform::GraphicsContext* VQDrawingContext::graphicsPort() const {
    if (!port_) VQMessageCenter::seriousErrorMessage("nil context");
    return port_;
}

void VQDrawingContext::saveGraphicsState() {
    if (port_) port_->saveGState();
}

void VQDrawingContext::restoreGraphicsState() {
    if (port_) port_->restoreGState();
}

void VQDrawingContext::setImageInterpolation(int quality) {
    if (port_)
        port_->setInterpolationQuality(quality);
    else
        VQMessageCenter::addMessage(std::nullopt);
    // Recorded even without a port, so currentImageInterpolation answers the last request.
    interpolation_ = quality;
}

void VQDrawingContext::setSmoothing(bool flag) {
    if (flag == smoothing_) return;
    smoothing_ = flag;
    if (!flag && port_) {
        port_->setShouldAntialias(false);
        port_->setAllowsAntialiasing(false);
    }
}

double VQDrawingContext::minimumLineWidth() const {
    if (!smoothing_) return 0;
    // With a device width of 1.0 and recorded scales 2 and 4 this gives 0.25 drawing units.
    return minimumLineWidth_ / std::max(scaleX_, scaleY_);
}

void VQDrawingContext::setLineWidthForWindow(std::optional<double> backingScaleFactor) {
    if (backingScaleFactor && *backingScaleFactor == 2) minimumLineWidth_ = 0.5;
}

void VQDrawingContext::addScaling(double factor) {
    scaleX_ *= factor;
    scaleY_ *= factor;
}

void VQDrawingContext::undoScaling(double factor) {
    scaleX_ /= factor;
    scaleY_ /= factor;
    // Dividing back leaves rounding residue; snapping to 1 keeps it from building up over nested
    // groups.
    if (std::fabs(scaleX_ - 1) < 1e-5) scaleX_ = 1;
    if (std::fabs(scaleY_ - 1) < 1e-5) scaleY_ = 1;
}

const VQColor& VQDrawingContext::trueBlack() {
    static const VQColor black = VQColor::cmyk(0, 0, 0, 1, 1);
    return black;
}
