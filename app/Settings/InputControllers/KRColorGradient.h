#pragma once
// An immutable linear gradient: its colour stops in a named colour space, in
// exactly the form the drawing tree's gradient leaf takes. The colour list is
// m x n: column j is stop j (increasing location), row 0 the location along
// the gradient axis (0 at the start point, 1 at the end), rows 1 to m - 1 the
// channels, each 0 to 1. The space fixes m: "NSDeviceWhiteColorSpace" 3
// (white, alpha), "NSDeviceRGBColorSpace" and "NSCalibratedRGBColorSpace" 5
// (red, green, blue, alpha), "NSDeviceCMYKColorSpace" 6 (cyan, magenta,
// yellow, black, alpha).
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

class KRColorGradient {
public:
    using Ptr = std::shared_ptr<const KRColorGradient>;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;

    // Keeps both, with no check.
    KRColorGradient(ArrayPtr gradient, std::string colorSpaceName)
        : gradientColors_(std::move(gradient)), colorSpaceName_(std::move(colorSpaceName)) {}

    // None for a missing list, a space outside the table or a row count
    // that is not the space's.
    static Ptr createGradient(const ArrayPtr& gradient, const std::string& colorSpaceName);
    // Two stops at 0 and 1 in the space both colours share (below).
    static Ptr createFrom(const VQColor& a, const VQColor& b);
    // Three stops at 0, t (stored unclamped) and 1.
    static Ptr createFromMiddleAtTo(const VQColor& a, const VQColor& m, double t, const VQColor& c);
    // The row count of a space's list; none for a space not in the table.
    static std::optional<long> rowsForSpace(const std::string& colorSpaceName);

    const ArrayPtr& gradientArray() const { return gradientColors_; }
    const std::string& colorSpaceName() const { return colorSpaceName_; }

private:
    ArrayPtr gradientColors_;
    std::string colorSpaceName_;
};
