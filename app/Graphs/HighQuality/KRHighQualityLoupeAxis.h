#pragma once
// What the loupe axes share: the mapping from the graph's drawing to the
// loupe, the square inscribed in the loupe circle the axes are pinned to,
// and the texts of their number labels.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/Graphs/HighQuality/KRHighQualityXLabels.h"
#include "shared/Quartz/VQDrawingGroup.h"

class VQNumberFormatter;

// A drawing point (X, Y) lands in the loupe at (X·sx + ox, Y·sy + oy).
struct KRLoupeMapping {
    double sx, ox, sy, oy;
    KRLoupeMapping(const VQDrawHighQuality2D& object, double s, _Point2D a, _Point2D c)
        : sx(object.scaleX() * s),
          ox((object.shiftX() - a.x) * s + c.x),
          sy(object.scaleY() * s),
          oy((object.shiftY() - a.y) * s + c.y) {}
    double x(double X) const { return X * sx + ox; }
    double y(double Y) const { return Y * sy + oy; }
};

// The loupe rectangle K: half its width, its centre and half the side of
// the square inside the circle of that radius.
struct KRLoupeSquare {
    double hw, cx, cy, d;
    explicit KRLoupeSquare(const VQRect& K)
        : hw(K.width / 2), cx(K.x + K.width / 2), cy(K.y + K.height / 2), d(K.width / 2 / std::sqrt(2.0)) {}
};

// The number labels of a recomputed tick set, written with the style
// sheet's separators after scaling by a factor; as powers of ten when the
// tick set asks for them and the visible values are not all between 0.0001
// and 10000.
class KRLoupeNumberLabels {
public:
    KRLoupeNumberLabels(const VQAxis& ticks, double lowestVisible, double highestVisible, double factor,
                        const KRLoupeAxisSettings& settings);
    size_t count() const { return positions_.size(); }
    double position(size_t i) const { return positions_[i]; }
    bool powersOfTen() const { return powersOfTen_; }
    std::string text(size_t i) const;
    // "10" and, in a font of 0.8 the size, the exponent of the value.
    void addPowerOfTen(VQDrawingGroup& group, double value, _Point2D tenAt, int64_t tenAlignment, int32_t tenV,
                       _Point2D exponentAt, int64_t exponentAlignment, int32_t exponentV) const;

private:
    VQAxis::List positions_;
    std::optional<VQAxis::Labels> labels_;
    double factor_;
    bool powersOfTen_;
    std::shared_ptr<VQNumberFormatter> formatter_;
    VQDrawingStyleFont::Ptr font_;
};
