#pragma once
// What the floating cropping window asks of a graph about one of its axes
// (x or y, by axis number). The graph answers through its axis commands.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"

class VQAxis;
struct _Point2D;
namespace platform {
class Menu;
}

// A label of a date axis: its text at its instant.
struct KRCroppingDatedLabel {
    std::string text;
    double time = 0;
};

class KRCroppingAxisSource {
public:
    virtual ~KRCroppingAxisSource() = default;
    // The axis's data with its include values, before padding and cropping.
    virtual VQBoundingRange croppingDataRange(bool x, int64_t axis) = 0;
    // The part of that range the crop keeps.
    virtual VQBoundingRange croppedDataRange(bool x, int64_t axis, const VQBoundingRange& range) = 0;
    virtual bool croppingAxisLogarithmic(bool x, int64_t axis) = 0;
    virtual bool croppingAxisReversed(bool x, int64_t axis) = 0;
    // Whether the pointer may move the crop's ends (width) or the crop as a
    // whole; NO on a read-only document or when the document refuses.
    virtual bool allowCropChange(bool x, int64_t axis, bool width) = 0;
    // Sets the crop to [low, high], rounded outward to readable values at
    // the resolution of the last drawing; the first change of a gesture is
    // one undo step, later ones run as change events. NO when the axis was
    // never drawn to a view (nothing changes then).
    virtual bool setCropFromWindow(bool x, int64_t axis, double low, double high, bool firstOfGesture) = 0;
    virtual int64_t numberOfSplitAxes(bool x) = 0;
    // The axis's ticks and labels for the range over a slider of the given
    // length, as the axis itself would place them; none without an axis.
    virtual std::shared_ptr<VQAxis> croppingAxisTicks(bool x, int64_t axis, const VQBoundingRange& range,
                                                      double length) {
        return nullptr;
    }
    // The first line of labels when the ticks are those of a date axis; none for any other axis.
    virtual std::optional<std::vector<KRCroppingDatedLabel>> croppingAxisDatedLabels(const VQAxis& ticks) {
        return std::nullopt;
    }
    // The window's "don't crop" button: the axis shows all its data again,
    // as one undo step.
    virtual void uncropAxis(bool x, int64_t axis) {}
    // A right or Control press in the window: the graph's context menu for
    // that place of its view (view coordinates); none when it has none.
    virtual std::shared_ptr<platform::Menu> contextMenuForViewPoint(const _Point2D& viewPoint) { return nullptr; }
    // The window closed over this screen rectangle: the hover area under it
    // must not open it again before the pointer has left.
    virtual void croppingWindowClosedOver(const VQRect& screenFrame) {}
};
