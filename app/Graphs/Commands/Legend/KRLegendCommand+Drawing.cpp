// The automatic legend's frame: row spacing from the font, sample and frame
// sizes, the frame's place in a corner of the plot, and the drawing of the
// background, border, samples, entry texts and title.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Shared/KRLineSpacing.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

using Layout = KRLegendFrameLayout::Size;

// A missing, infinite or NaN number counts as 0, which keeps one unreadable offset from spoiling
// the sums that place the frame.
double KRLegendCommand::finiteOr0(const std::optional<double>& v) { return v && std::isfinite(*v) ? *v : 0; }

KRLegendSpacing KRLegendCommand::spacingInformation() const {
    const VQDrawingStyleFont::Ptr font = fontStyle_->drawingStyle();
    if (!font) return {};
    // The pixel count falls back to 20 when it cannot be read and is rounded to a whole number
    // before it is used.
    const KRLineSpacing line = KRLineSpacing::spacingInformationSpacingTagExact(
        *font, lineSpacing_->whichTagSelected(), std::round(lineSpacingPixels_->number().value_or(20)));
    return KRLegendFrameLayout::spacing(line.lineSpace, line.capHeight, line.spaceBelow);
}

Layout KRLegendCommand::sizeOfIcon(double s) const {
    return KRLegendFrameLayout::sizeOfIcon(spacingInformation(), legendSize_->whichTagSelected(), s);
}

Layout KRLegendCommand::sizeOfFrame(double s) const { return sizeOfFrameFor(controllersByColumn(), s); }

// Works on its own copy of the columns and shortens the longest one entry by entry until the frame
// fits. A single column of ten one-line entries with room for six rows loses four in the loop and
// a fifth to make way for the row that counts them, which then reports five.
std::vector<KRLegendCommand::Column> KRLegendCommand::entriesWithin(std::vector<Column> columns, double height,
                                                                    double s) const {
    // A height of zero, below zero or NaN sets no limit. An empty list has an empty frame and also
    // leaves here or at the loop's guard, so nothing below has to deal with a list without
    // columns.
    if (!(height > 0) || sizeOfFrameFor(columns, s).height <= height) return columns;
    int64_t leftOut = 0;
    auto longest = [&] {
        return std::max_element(columns.begin(), columns.end(),
                                [](const Column& a, const Column& b) { return a.size() < b.size(); });
    };
    // A row that already counts entries left out counts them again when it goes.
    auto dropLast = [&] {
        // The reference points into the column, so the entry has to be counted before pop_back
        // destroys it.
        const Element& last = longest()->back();
        leftOut += last.empty() || !last.front() ? 1 : last.front()->entriesCounted();
        longest()->pop_back();
    };
    // Room for the entries that stay and the row that counts the others.
    while (longest()->size() > 1 && sizeOfFrameFor(columns, s).height > height) dropLast();
    // Still zero when no column had more than one entry to give up: the list then stays as it is,
    // even though it is too tall.
    if (leftOut == 0) return columns;
    dropLast();
    longest()->push_back({std::make_shared<KRLegendEntriesLeftOut>(leftOut)});
    return columns;
}

Layout KRLegendCommand::sizeOfFrameFor(const std::vector<Column>& columns, double s) const {
    if (columns.empty()) return {};
    const std::string title = legendTitle_->stringValueWithConstants(nullptr);
    // An empty title takes no lines, so the frame keeps no band for it.
    const int64_t titleLines = title.empty() ? 0 : VQDrawingExpressionText::howManyLines(title);
    return KRLegendFrameLayout::sizeOfFrame(spacingInformation(), columnWidthFor(columns, s),
                                            static_cast<int64_t>(columns.size()), rowCount(columns), titleLines, s);
}

// Gives the width of one column, the same for all of them. No value means that the legend cannot
// be drawn: the typed width is unreadable, or there is no font or sample to measure with.
std::optional<double> KRLegendCommand::columnWidthFor(const std::vector<Column>& columns, double s) const {
    // An empty field asks for a width fitted to the texts, while a field with unreadable content
    // is a failure and must not fall through to the fitted width. A typed 2 is raised to 4.
    if (!width_->isEmpty()) {
        const std::optional<double> W = width_->number();
        if (!W || !std::isfinite(*W)) return std::nullopt;
        return std::max(4.0, *W);
    }
    const VQDrawingStyleFont::Ptr font = fontStyle_->drawingStyle();
    const Layout icon = sizeOfIcon(s);
    if (!font || icon.width == 0) return std::nullopt;
    // m is the margin left of the samples and q the gap between sample and text. drawEntries
    // derives both in the same way; if one place changes and the other does not, the texts no
    // longer fit the measured column. With a sample of 30 by 12 and a widest text of 60, the
    // column is 2 * 4 + 30 + 10 + 60 = 108.
    const double m = KRLegendFrameLayout::onPixels(icon.height / 3, s);
    const double q = KRLegendFrameLayout::onPixels(icon.width / 3, s);
    // Text that is empty or cannot be laid out measures 0 and so does not widen the column.
    auto textWidth = [&](const std::string& text) {
        auto drawn = text.empty() ? nullptr : VQDrawingExpressionText::multiLineString(text, {0, 0}, font, 0, 0, 2);
        return drawn ? drawn->boundingRectangle().width : 0.0;
    };
    double widest = 0;
    // Only the first item of an element gives the row its name, here as in drawEntries; the other
    // items just add to its sample.
    for (const Column& column : columns)
        for (const Element& element : column)
            if (!element.empty() && element.front())
                widest = std::max(widest, icon.width + q + textWidth(element.front()->legendName()));
    // The title is measured against a single column, so a long title widens each column even when
    // the legend has several.
    widest = std::max(widest, textWidth(legendTitle_->stringValueWithConstants(nullptr)));
    // The same margin right of the widest text as left of the samples.
    return std::max(4.0, KRLegendFrameLayout::onPixels(std::ceil(2 * m + widest), s));
}

// Room to keep free below the plot, zero unless the legend stands there. It is the frame at scale
// 1, a gap of a third of a sample's height, and the y offset: a sample 12 high, a frame of 50 and
// an offset of 5 give 59.
double KRLegendCommand::spaceForXAxis() const {
    if (graphPosition_->whichTagSelected() != 2) return 0;
    const Layout frame = sizeOfFrame(1);
    return frame.width == 0 ? 0 : sizeOfIcon(1).height / 3 + frame.height + finiteOr0(horizontalYOffset_->number());
}

// The counterpart for a legend above the plot, with the same gap and the same y offset that
// frameOrigin adds to the title's position.
double KRLegendCommand::spaceForPlotTitle() const {
    if (graphPosition_->whichTagSelected() != 3) return 0;
    const Layout frame = sizeOfFrame(1);
    return frame.width == 0 ? 0 : sizeOfIcon(1).height / 3 + frame.height + finiteOr0(horizontalYOffset_->number());
}

// Uses the frame's natural width, before frameWithin narrows it to the page.
double KRLegendCommand::spaceToTheRight() const {
    if (graphPosition_->whichTagSelected() != 4) return 0;
    return sizeOfFrame(1).width + finiteOr0(verticalXOffset_->number());
}

// Narrows a frame that was sized to its texts when its place has less room. A typed width is kept
// as it is, and the height does not change. With a sample 30 wide, a frame of 200 becomes 140 in a
// room of 140.6, but 90 in a room of 60.
Layout KRLegendCommand::frameWithin(const VQ1DAdezDrawingInfo& info, Layout frame) const {
    if (!width_->isEmpty() || frame.width == 0) return frame;
    const VQRect G = info.graphRegion(), D = info.drawRegion();
    double room = INFINITY;
    switch (graphPosition_->whichTagSelected()) {
        // The offset is taken off on both sides, so the frame keeps the same distance from the far
        // side of the plot. An unreadable offset leaves the room unlimited.
        case 1:
            if (const std::shared_ptr<VQContainerPoint2D> offset = offset_->point())
                room = G.width - 2 * finiteOr0(offset->point2d().x);
            break;
        case 2:
        case 3: room = G.width; break;
        case 4:
            // A few points short of the page's side, so that the border shows whole.
            if (D.width > 0)
                room = D.x + D.width - 4 - info.startOfAreaToTheRight() - finiteOr0(verticalXOffset_->number());
            break;
        default: break;
    }
    // Never narrower than a sample and a few letters.
    const double least = 3 * sizeOfIcon(1).width;
    if (std::isfinite(room) && frame.width > room) frame.width = std::max(least, std::floor(room));
    return frame;
}

// Finds the frame's lower left corner, with y growing upward. No value means an unreadable corner
// offset or a tag without a case, and the callers then treat the legend as having no frame. The
// offsets of the other places count as 0 when unreadable.
std::optional<_Point2D> KRLegendCommand::frameOrigin(const VQ1DAdezDrawingInfo& info, Layout f) const {
    const VQRect G = info.graphRegion(), A = info.axisRegion();
    switch (graphPosition_->whichTagSelected()) {
        case 1: {
            const std::shared_ptr<VQContainerPoint2D> offset = offset_->point();
            if (!offset) return std::nullopt;
            const _Point2D o = offset->point2d();
            if (!std::isfinite(o.x) || !std::isfinite(o.y)) return std::nullopt;
            return KRLegendFrameLayout::cornerPlacement(G, position_->whichTagSelected(), o, f);
        }
        case 2:
        case 3: {
            const double hx = finiteOr0(horizontalXOffset_->number()), hy = finiteOr0(horizontalYOffset_->number());
            // A positive y offset moves the legend away from the plot in both places: down when it
            // is below, up when it is above. With the x titles starting at 40, a frame 30 high and
            // an offset of 5, the frame below starts at y = 5.
            const double y = graphPosition_->whichTagSelected() == 2 ? info.startOfXTitles() - f.height - hy
                                                                      : info.yValueForOverallTitle() + hy;
            // At the right end a positive x offset moves the frame left, into the plot's width; in
            // the other cases it moves it right. mouseMovedFirstEvent uses the same signs and has
            // to change with them. Tag 5 centres on the axis region instead of the graph region.
            switch (horizontalPosition_->whichTagSelected()) {
                case 1: return _Point2D{G.x + hx, y};
                case 2: return _Point2D{G.x + (G.width - f.width) / 2 + hx, y};
                case 3: return _Point2D{G.x + G.width - f.width - hx, y};
                case 5: return _Point2D{A.x + (A.width - f.width) / 2 + hx, y};
                default: return std::nullopt;
            }
        }
        case 4: {
            const double vx = finiteOr0(verticalXOffset_->number()), vy = finiteOr0(verticalYOffset_->number());
            const double x = info.startOfAreaToTheRight() + vx;
            // Only the top position subtracts the y offset, so that a positive one moves the frame
            // down from the plot's top. The drag code depends on this sign too.
            switch (verticalPosition_->whichTagSelected()) {
                case 1: return _Point2D{x, G.y + G.height - f.height - vy};
                case 2: return _Point2D{x, G.y + (G.height - f.height) / 2 + vy};
                case 3: return _Point2D{x, G.y + vy};
                case 5: return _Point2D{x, A.y + (A.height - f.height) / 2 + vy};
                default: return std::nullopt;
            }
        }
        default: return std::nullopt;
    }
}

void KRLegendCommand::addBorder(VQDrawingGroup& into, const VQRect& box, const VQDrawingStyleCurve::Ptr& style) {
    // A box of no finite size (a width of a huge number) makes no path: no border.
    if (style->dashPattern().empty()) {
        auto border = VQDrawingPathRectangle::createWithRect(box);
        if (!border) return;
        border->setLineStyle(style);
        into.addObject(border);
        return;
    }
    // A dash pattern is fitted to each side's length, so every side starts and ends on a dash.
    const VQDrawingStyleCurve::Ptr vertical = style->adjustPatternToMatchStart(0, 0, box.height);
    const VQDrawingStyleCurve::Ptr horizontal = vertical->adjustPatternToMatchStart(0, 0, box.width);
    // Opposite sides have the same length, so one path holds both and a single fitted pattern
    // serves the pair.
    platform::GraphicsPath across, upright;
    across.moveTo(box.x, box.y);
    across.lineTo(box.x + box.width, box.y);
    across.moveTo(box.x, box.y + box.height);
    across.lineTo(box.x + box.width, box.y + box.height);
    upright.moveTo(box.x, box.y);
    upright.lineTo(box.x, box.y + box.height);
    upright.moveTo(box.x + box.width, box.y);
    upright.lineTo(box.x + box.width, box.y + box.height);
    for (const auto& [path, side] : {std::pair{&across, horizontal}, std::pair{&upright, vertical}}) {
        auto node = VQDrawingPathFromCGPath::createWithCGPath(*path);
        if (!node || !side) continue;
        node->setLineStyle(side);
        into.addObject(node);
    }
}

// Trims the entries, measures, narrows and places the frame, then draws into it. A step that
// yields nothing ends the work with null, which means no legend.
std::shared_ptr<VQDrawingGroup> KRLegendCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                             KRDrawingScratch& scratch) {
    if (!info) return nullptr;
    // Kept before the early returns below, since the mouse handling computes the frame from this
    // information.
    setLastInfo(info);
    const double s = info->prepareForScale() > 0 ? info->prepareForScale() : 1;
    // A legend taller than the drawing below the plot's top lists what fits and counts the rest.
    const VQRect plot = info->graphRegion();
    // The limit is the height from y = 0 to the plot's top: a plot at y = 60 that is 300 high
    // allows 360.
    const std::vector<Column> columns = entriesWithin(controllersByColumn(), plot.y + plot.height, s);
    if (columns.empty()) return nullptr;
    // A width or an offset that cannot be read leaves the legend out; the
    // offsets of the place chosen and a line spacing typed stand at their
    // defaults when they cannot be read.
    const int32_t place = graphPosition_->whichTagSelected();
    const bool across = place == 2 || place == 3, upright = place == 4;
    // Set before the width and the offsets are tested, so the explanation is in place even when
    // the legend is then left out. Only the offsets of the chosen place are passed, and the line
    // spacing only when it is typed.
    setErrorExplanation(KRSettingProblem({{width_.get(), "width of the legend"},
                                          {offset_.get(), "offset of the legend"},
                                          {across ? horizontalXOffset_.get() : nullptr, "x offset of the legend"},
                                          {across ? horizontalYOffset_.get() : nullptr, "y offset of the legend"},
                                          {upright ? verticalXOffset_.get() : nullptr, "x offset of the legend"},
                                          {upright ? verticalYOffset_.get() : nullptr, "y offset of the legend"},
                                          {lineSpacing_->whichTagSelected() == 4 ? lineSpacingPixels_.get() : nullptr,
                                           "line spacing"}}));
    const std::optional<double> columnWidth = columnWidthFor(columns, s);
    if (!columnWidth) return nullptr;
    const Layout icon = sizeOfIcon(s);
    if (icon.width == 0) return nullptr;
    const Layout natural = sizeOfFrameFor(columns, s);
    const Layout frame = frameWithin(*info, natural);
    // The corner offset has to be readable for every place, including those where frameOrigin does
    // not use it.
    if (frame.width == 0 || !offset_->point()) return nullptr;
    const std::optional<_Point2D> placed = frameOrigin(*info, frame);
    if (!placed) return nullptr;
    const _Point2D origin = *placed;
    const VQRect box{origin.x, origin.y, frame.width, frame.height};
    const KRLegendSpacing spacing = spacingInformation();

    auto outer = VQDrawingGroup::createWithCapacity(3);
    if (background_->fillSpecified())
        if (auto fill = background_->graphicForRectangle(box, box, true, true, info->destinationIsResolutionIndependent()))
            outer->addObject(fill);
    // A narrowed frame is shared evenly: three columns in a frame cut from 300 to 240 get 80 each.
    // Otherwise the measured or typed width applies.
    const double cw = frame.width < natural.width ? frame.width / static_cast<double>(columns.size()) : *columnWidth;
    auto content = drawEntries(columns, info, origin, spacing, icon, rowCount(columns), cw, s, scratch);
    // The border goes in before the entries, so samples and texts come after it in the group. A
    // border also turns on the crop below, even when the frame was not narrowed, because a typed
    // width can be smaller than its texts.
    if (borderStyle_->lineStyleSpecified())
        if (VQDrawingStyleCurve::Ptr style = borderStyle_->lineStyle()) addBorder(*outer, box, style->changeLineJoin(0));
    // Texts longer than a narrowed frame end at its side.
    if (borderStyle_->lineStyleSpecified() || frame.width < natural.width)
        content->setCrop(VQDrawingPathRectangle::createWithRect(box));
    outer->addObject(content);
    return outer;
}

std::shared_ptr<VQDrawingGroup> KRLegendCommand::drawEntries(const std::vector<Column>& columns, const InfoPtr& info,
                                                             _Point2D origin, const KRLegendSpacing& spacing,
                                                             Layout icon, int64_t R, double cw, double s,
                                                             KRDrawingScratch& scratch) {
    auto content = VQDrawingGroup::create();
    const VQDrawingStyleFont::Ptr font = fontStyle_->drawingStyle();
    const double L = spacing.betweenLines, b = spacing.belowLastGraphic, l = spacing.belowLastLine;
    const double m = KRLegendFrameLayout::onPixels(icon.height / 3, s);
    const double q = KRLegendFrameLayout::onPixels(icon.width / 3, s);
    for (size_t c = 0; c < columns.size(); ++c) {
        // Rows are counted from the top while y grows upward, hence R - 1 - r below. With three
        // rows 20 apart and b = 5, the first sample lies 45 above the frame's origin and the last
        // one 5.
        int64_t r = 0;
        const double left = origin.x + m + static_cast<double>(c) * cw;
        for (const Element& element : columns[c]) {
            // A skipped element does not advance r, so the next entry takes its row.
            if (element.empty() || !element.front()) continue;
            const std::string name = element.front()->legendName();
            const double rowBottom = static_cast<double>(R - 1 - r);
            const VQRect sample{left, origin.y + b + rowBottom * L, icon.width, spacing.heightOfGraphic};
            const platform::PropertyList information = platform::PropertyList::dictionary();
            // The items of an element share one rectangle, so their samples lie over each other,
            // in the element's order.
            for (const std::shared_ptr<KRLegendItem>& item : element)
                if (auto drawn = item ? item->drawLegendInto(sample, info.get(), s, information) : nullptr)
                    content->addObject(drawn);
            const std::optional<std::vector<std::string>> broken = VQDrawingExpressionText::breakIntoLines(name);
            const std::vector<std::string> lines = broken ? *broken : std::vector<std::string>{name};
            // A row shared by several items has no single controller to open, so its text gets no
            // double click region.
            KRDependencyBase* controller = element.size() == 1 ? element.front()->legendDoubleClickController() : nullptr;
            for (size_t j = 0; j < lines.size(); ++j) {
                // An empty line draws nothing but keeps its row, because j still advances.
                if (lines[j].empty()) continue;
                const double y = origin.y + l + static_cast<double>(R - 1 - r - static_cast<int64_t>(j)) * L;
                auto text = VQDrawingExpressionText::stringAtPoint(lines[j], {left + icon.width + q, y}, font, 0, 2);
                if (!text) continue;
                // A narrowed frame ends long texts at its side: the row that counts
                // the entries left out gives its count whole instead, alone.
                const auto* leftOut = dynamic_cast<const KRLegendEntriesLeftOut*>(element.front().get());
                const VQRect at = text->boundingRectangle();
                // left - m + cw is the right side of this column.
                if (leftOut && at.x + at.width > left - m + cw)
                    if (auto shorter = VQDrawingExpressionText::stringAtPoint(leftOut->shortName(),
                                                                              {left + icon.width + q, y}, font, 0, 2))
                        text = shorter;
                // Recorded after a possible change to the short name, so that the region matches
                // the text that is drawn.
                if (controller) scratch.regions.doubleClick.push_back({text->boundingRectangle(), "", controller});
                content->addObject(text);
            }
            // A name of two lines takes two rows, and an entry takes at least one. R must have
            // been counted in the same way, or the last rows fall below the frame.
            r += std::max<int64_t>(1, static_cast<int64_t>(lines.size()));
        }
    }
    const std::string title = legendTitle_->stringValueWithConstants(nullptr);
    if (!title.empty()) {
        // Row R is the one above the top entry row, which has the index R - 1.
        auto placed = VQDrawingExpressionText::multiLineString(title, {origin.x + m, origin.y + l + static_cast<double>(R) * L},
                                                              font, 0, 0, 2);
        scratch.regions.doubleClick.push_back({placed ? placed->boundingRectangle() : VQRect{}, "", legendTitle_.get()});
        if (placed) content->addObject(placed);
    }
    return content;
}
