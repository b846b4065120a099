#pragma once
// The magnified redraw of stock marks: the cached records drawn again at the
// magnified scale, so that line widths, tick lengths and the gaps between
// boxes stay the same number of points while positions follow the
// magnified axes. It keeps the records it was made with.
#include <cstdint>
#include <memory>
#include <string>

#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

struct KRStockRecords;
class VQ1DAdezDrawingInfo;

class KRStockCommand_HighQuality : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRStockCommand_HighQuality>;
    struct Settings {
        std::shared_ptr<const KRStockRecords> records;
        VQDrawingStyleCurve::Ptr lineStyle, positiveStyle, negativeStyle;
        std::shared_ptr<const VQ1DAdezDrawingInfo> info;
        double lengthOfTick = 4, widthOfTick = 86400;
        int32_t widthForMarkerType = 1, drawingType = 1;
    };
    // None, after "No stocks to magnify", for no records.
    static Ptr createWith(Settings settings);
    explicit KRStockCommand_HighQuality(Settings settings) : s_(std::move(settings)) {}
    std::string description() const override { return "KRStockCommand_HighQuality"; }
    const Settings& settings() const { return s_; }
    // The marks for the factor s around a moved to c, within R; never none.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D a, _Point2D c, const VQRect& R) const override;

private:
    Settings s_;
};
