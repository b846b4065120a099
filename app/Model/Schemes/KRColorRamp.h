#pragma once
// A colour ramp turns numbers into colours. A ramp is made for one value
// range and never changes after it is made (only its signature is filled in
// on first request); holders replace it when their settings change. Every
// ramp answers the colour of one number, and most the colours of a list and
// a bitmap of a two-dimensional array of numbers (scalar fields, legends and
// previews draw from it).
//
// Kinds: value intervals interpolated in RGB, the rainbow formula, a grey
// ramp, n discrete colours separated by n - 1 values, and the six published
// perceptual maps read from tables. A range whose minimum lies above its
// maximum gives the same ramp reversed. A logarithmic interval ramp holds
// its interval ends as natural logarithms: whoever looks values up converts
// them first; a ramp never takes logarithms itself.
//
// Values that are not numbers get the ramp's "no value" colour: the default
// colour of an interval ramp, transparent black for the formula ramps and
// the maps (black samples in their bitmaps), the first colour of discrete
// colours. A zero-width interval or range gives a single colour and never
// divides by zero.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class BitmapImage;
}  // namespace platform
class VQDoubleArrayContainer;
class VQDrawingGroup;
class VQFloatArrayContainer;
struct VQRect;

class KRColorRamp {
public:
    using Ptr = std::shared_ptr<KRColorRamp>;
    using Bitmap = std::shared_ptr<platform::BitmapImage>;

    KRColorRamp(double minV, double maxV) : minV_(minV), maxV_(maxV) {}  // initWithMin:max:
    virtual ~KRColorRamp() = default;
    KRColorRamp(const KRColorRamp&) = delete;
    KRColorRamp& operator=(const KRColorRamp&) = delete;

    virtual std::string className() const { return "KRColorRamp"; }
    double minV() const { return minV_; }
    double maxV() const { return maxV_; }
    bool logarithmic() const { return isLogarithmic_; }
    // The text computeSignature gives, made on first request and kept.
    const std::string& signature() const;
    // "<class> [<minV>,<maxV>]": equal texts stand for equal ramps.
    std::string computeSignature() const;

    // The base answers none of these: the first two report "Not implemented
    // for <class>" (white and none), the last two make a bare report (none, NO).
    virtual VQColor colorForValue(double value) const;
    virtual std::shared_ptr<VQFloatArrayContainer> colorsForList(const VQDoubleArrayContainer* list) const;
    // Width m and height n of an m x n array, the array's second index
    // growing upward; none for no array, no values, or (but for discrete
    // colours) an opacity that is not a finite number above 0. The opacity
    // is limited to 1; at 1 the forms without alpha, below 1 those with
    // alpha. Alpha is kept straight, as BitmapImage keeps it.
    virtual Bitmap colorBitmapFromArray(const VQDoubleArrayContainer* values, double opacity) const;
    virtual bool isEqualToRamp(const KRColorRamp* other) const;

    // An interval ramp (10-row form) from the first colour at 0 to the
    // second at 1, no default colour (transparent black), linear.
    static Ptr fromTo(const VQColor& start, const VQColor& end);

    // The ramp drawn across the rectangle, its minimum at the left and its
    // maximum at the right, in the samples given (0: a sample a point of
    // the width): a group of the rectangle as its frame, empty where there
    // is nothing to draw. What previews, rows and menus show of a ramp.
    std::shared_ptr<VQDrawingGroup> swatch(const VQRect& frame, int64_t samples = 0) const;

protected:
    // Same kind and both ends equal as numbers (NaN is never equal).
    bool sameKindAndRange(const KRColorRamp* other) const;
    // The position of a value in the range, limited to 0..1; a reversed
    // range reverses it. NaN for a value that is not a number.
    double position(double value) const;
    // Checks the array and opacity every formula ramp needs; false: no bitmap.
    static bool usableBitmapInput(const VQDoubleArrayContainer* values, double& opacity);
    void setLogarithmic(bool flag) { isLogarithmic_ = flag; }
    void setRange(double minV, double maxV) {
        minV_ = minV;
        maxV_ = maxV;
    }

private:
    double minV_ = 0, maxV_ = 0;
    bool isLogarithmic_ = false;
    mutable std::once_flag signatureOnce_;
    mutable std::string signature_;
};

// The rainbow: blue through cyan, green and yellow to red.
class KRColorRampHot : public KRColorRamp {
public:
    using KRColorRamp::KRColorRamp;
    static Ptr createMinMax(double minV, double maxV) { return std::make_shared<KRColorRampHot>(minV, maxV); }
    std::string className() const override { return "KRColorRampHot"; }
    // Red, green and blue of the formula at a position 0..1.
    static void componentsAt(double t, double rgb[3]);
    VQColor colorForValue(double value) const override;
    Bitmap colorBitmapFromArray(const VQDoubleArrayContainer* values, double opacity) const override;
    bool isEqualToRamp(const KRColorRamp* other) const override { return sameKindAndRange(other); }
};

// White at minV to black at maxV (the bitmap runs the other way: black at minV).
class KRColorRampGray : public KRColorRamp {
public:
    using KRColorRamp::KRColorRamp;
    static Ptr createMinMax(double minV, double maxV) { return std::make_shared<KRColorRampGray>(minV, maxV); }
    std::string className() const override { return "KRColorRampGray"; }
    VQColor colorForValue(double value) const override;
    Bitmap colorBitmapFromArray(const VQDoubleArrayContainer* values, double opacity) const override;
    bool isEqualToRamp(const KRColorRamp* other) const override { return sameKindAndRange(other); }
};

// The base of the published maps: a table of 257 colours, interpolated.
class KRColorMapTable : public KRColorRamp {
public:
    KRColorMapTable(double minV, double maxV, const float (*table)[3]) : KRColorRamp(minV, maxV), table_(table) {}
    VQColor colorForValue(double value) const override;
    Bitmap colorBitmapFromArray(const VQDoubleArrayContainer* values, double opacity) const override;
    bool isEqualToRamp(const KRColorRamp* other) const override { return sameKindAndRange(other); }
    const float (*table() const)[3] { return table_; }

private:
    const float (*table_)[3];
};

#define KR_COLOR_MAP_KIND(Name)                                                               \
    class KRColorMap##Name : public KRColorMapTable {                                         \
    public:                                                                                   \
        KRColorMap##Name(double minV, double maxV);                                           \
        static Ptr createMinMax(double minV, double maxV) {                                   \
            return std::make_shared<KRColorMap##Name>(minV, maxV);                            \
        }                                                                                     \
        std::string className() const override { return "KRColorMap" #Name; }                 \
    };
KR_COLOR_MAP_KIND(Viridis)
KR_COLOR_MAP_KIND(Turbo)
KR_COLOR_MAP_KIND(Inferno)
KR_COLOR_MAP_KIND(Plasma)
KR_COLOR_MAP_KIND(Magma)
KR_COLOR_MAP_KIND(Cividis)
#undef KR_COLOR_MAP_KIND

// Ordered value intervals, each from a start colour to an end colour; a
// colour below, a colour above and a default colour. The array has one
// column per interval and 10 rows (start value, start RGBA, end value, end
// RGBA) or 8 rows (the same without the alphas, which count as 1).
class KRColorRampRGBIntervals : public KRColorRamp {
public:
    struct Interval {
        double start, end;
        double from[4], to[4];
    };

    // None for no array or one with neither 8 nor 10 rows.
    static std::shared_ptr<KRColorRampRGBIntervals> initWithValues(
        const std::shared_ptr<VQDoubleArrayContainer>& valuesAndColors, const std::optional<VQColor>& defaultColor,
        bool logarithmic);
    KRColorRampRGBIntervals(std::shared_ptr<VQDoubleArrayContainer> valuesAndColors, bool tenRows,
                            const double defaultColor[4], bool logarithmic);
    std::string className() const override { return "KRColorRampRGBIntervals"; }

    const std::shared_ptr<VQDoubleArrayContainer>& valuesAndColors() const { return valuesAndColors_; }
    bool hasAlphaRows() const { return tenRows_; }
    const std::vector<Interval>& intervals() const { return intervals_; }

    VQColor colorForValue(double value) const override;
    // 4 rows (10-row form) or 3 rows (8-row form), one column per value.
    std::shared_ptr<VQFloatArrayContainer> colorsForList(const VQDoubleArrayContainer* list) const override;
    Bitmap colorBitmapFromArray(const VQDoubleArrayContainer* values, double opacity) const override;
    // Only the very same ramp.
    bool isEqualToRamp(const KRColorRamp* other) const override { return other == this; }

private:
    // The colour before the intervals are applied: below, above or default.
    const double* baseColor(double value) const;
    // The interval's weight of its end colour for a value it holds (closed
    // ends), 0 for a zero-width interval; none when it does not hold it.
    static std::optional<double> weightInside(const Interval& interval, double value);
    void mix(const Interval& interval, double t, double out[4]) const;

    std::shared_ptr<VQDoubleArrayContainer> valuesAndColors_;
    bool tenRows_;
    std::vector<Interval> intervals_;
    double defaultColor_[4];
    double below_[4];
    double above_[4];
};

// n colours separated by n - 1 increasing values, no interpolation: colour
// 0 for v <= values[0], colour k for values[k-1] < v <= values[k], the last
// above the last value; a value that is not a number takes colour 0.
class KRColorMapDiscreteColors : public KRColorRamp {
public:
    // None (after a bare report) unless there is one colour more than values.
    static std::shared_ptr<KRColorMapDiscreteColors> createWithColors(
        const std::vector<VQColor>& colors, const std::shared_ptr<VQDoubleArrayContainer>& values);
    KRColorMapDiscreteColors(std::vector<VQColor> colors, std::shared_ptr<VQDoubleArrayContainer> values);
    std::string className() const override { return "KRColorMapDiscreteColors"; }

    const std::vector<VQColor>& colors() const { return colors_; }
    const std::shared_ptr<VQDoubleArrayContainer>& values() const { return values_; }
    int64_t colorIndexForValue(double value) const;

    VQColor colorForValue(double value) const override;
    // Takes any opacity: values outside 0..1 are limited, NaN counts as 1.
    Bitmap colorBitmapFromArray(const VQDoubleArrayContainer* values, double opacity) const override;
    bool isEqualToRamp(const KRColorRamp* other) const override;

private:
    std::vector<VQColor> colors_;
    std::shared_ptr<VQDoubleArrayContainer> values_;
};
