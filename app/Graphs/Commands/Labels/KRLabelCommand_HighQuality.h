#pragma once
// The magnifier's redraw of a label: only the annotated point moves with the
// magnification; the text and the arrow keep their sizes in points, so a
// label stays as legible in the loupe as in the graph. It keeps everything
// its drawing was made with.
#include <cstdint>
#include <memory>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRLabelCommand_HighQuality : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRLabelCommand_HighQuality>;

    struct Settings {
        std::string text;
        _Point2D tip{0, 0};          // P
        _Point2D offset{0, 0};       // Q - P
        _Point2D textOffset{0, 0};   // T - Q
        VQDrawingStyleFont::Ptr style;
        int64_t alignment = 0;
        int32_t vAlignment = 1;
        VQColor arrowColor;
        double arrowWidth = 2;
        int64_t arrowType = 3;
        double arrowSize = 2;
        int64_t lineStyle = 1;
        int64_t arrowStyle = 2;
        double rotation = 0;  // radians
    };

    static Ptr create(Settings settings) { return std::make_shared<KRLabelCommand_HighQuality>(std::move(settings)); }
    explicit KRLabelCommand_HighQuality(Settings settings) : s_(std::move(settings)) {}
    std::string description() const override { return "KRLabelCommand_HighQuality"; }
    const Settings& settings() const { return s_; }

    // The text at the moved text point and the arrow to the moved tip; the
    // crop rectangle is not used.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D c, _Point2D t, const VQRect& K) const override;

private:
    Settings s_;
};
