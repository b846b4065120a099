/*
 * Redraws a label for a magnified view: the tip goes through the magnification, and the text and
 * arrow are then placed from it by unscaled offsets.
 */
#include "app/Graphs/Commands/Labels/KRLabelCommand_HighQuality.h"

#include <cmath>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"

VQDrawingBasic::Ptr KRLabelCommand_HighQuality::scaleBy(double s, _Point2D c, _Point2D t, const VQRect&) const {
    auto group = VQDrawingGroup::createWithCapacity(2);
    // A tip lying at c lands on t: with scale 1, shift 0, s 2, c.x 10 and t.x 50, a tip at 10
    // gives 20 - 20 + 50 = 50.
    const _Point2D P{s_.tip.x * scaleX() * s + (shiftX() - c.x) * s + t.x,
                     s_.tip.y * scaleY() * s + (shiftY() - c.y) * s + t.y};
    const _Point2D Q{P.x + s_.offset.x, P.y + s_.offset.y};
    if (std::isfinite(Q.x) && std::isfinite(Q.y) && !s_.text.empty()) {
        const _Point2D T{Q.x + s_.textOffset.x, Q.y + s_.textOffset.y};
        if (auto text = VQDrawingExpressionText::multiLineString(s_.text, T, s_.style, s_.alignment, 0, s_.vAlignment,
                                                                 s_.rotation))
            group->addObject(text);
    }
    // Points within 0.1 of each other on both axes get no arrow.
    if (std::fabs(P.x - Q.x) > 0.1 || std::fabs(P.y - Q.y) > 0.1)
        group->addObject(KRLabelCommand::arrowFrom(P, Q, s_.arrowColor, s_.arrowWidth, s_.arrowType, s_.arrowSize,
                                                   s_.arrowStyle, s_.lineStyle));
    return group;
}
