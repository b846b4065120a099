// The split views' delegate and the window's resize with the graph's proportions.
#include <algorithm>
#include <cmath>

#include "app/Windows/DocumentWindow/DataDocument.h"

using platform::GraphicsRect;
using platform::GraphicsSize;
using platform::View;

namespace {

// The left panel shares odd growth alternately rounded down and up, so that
// its two panes do not drift apart over many resizes; process-wide, as the
// split views of every window share one toolkit.
bool roundUpNext = false;

// What a pane that fell under its floor takes back from its neighbour: what
// it lost when it was under the floor already, else up to the floor.
double takeBack(double before, double now, double floor) {
    return before < floor ? std::max(0.0, before - now) : floor - now;
}

// Of a growth `grown`, what goes back to a pane now `now` that had `owed`
// before it was squeezed; the debt is settled once the pane has it again.
double repaid(std::optional<double>& owed, double now, double grown) {
    if (!owed || grown <= 0) return 0;
    const double back = std::clamp(*owed - now, 0.0, grown);
    if (now + back >= *owed) owed.reset();
    return back;
}

// A pane squeezed from `before` keeps the most it had as what it is owed.
void owe(std::optional<double>& owed, double before) { owed = std::max(owed.value_or(0), before); }

}  // namespace

void DataDocument::resetRoundingForTesting() { roundUpNext = false; }

double DataDocument::constrainSplitPosition(const DataDocumentSplit& split, double p, int64_t divider) {
    ++interactiveSizeChanges_;
    if (divider != 0) return p;
    const double t = split.view->dividerThickness();
    switch (kindOf(*split.view)) {
    case SplitKind::Left: {
        if (p < kLeftTopMinimum) return kLeftTopMinimum;
        const double H = split.view->height();
        return H - p - t < kLeftBottomMinimum ? H - kLeftBottomMinimum - t : p;
    }
    case SplitKind::Commands:
        return std::min(p, split.view->height() - t - 1);
    case SplitKind::Top:
        return std::min(p, split.view->width() - t - 1);
    case SplitKind::Other:
        return p;
    }
    return p;
}

void DataDocument::resizeSubviewsWithOldSize(DataDocumentSplit& split, GraphicsSize oldSize) {
    if (closingScript_) return;
    platform::SplitView& view = *split.view;
    const double dW = view.width() - oldSize.width, dH = view.height() - oldSize.height;
    if (dW == 0 && dH == 0 && animationStepper_ && animationStepper_()) return;
    ++interactiveSizeChanges_;
    const auto& panes = view.subviews();
    if (panes.size() == 1) {
        panes[0]->setFrame({0, 0, view.width(), view.height()});
        splitViewDidResizeSubviews();
        return;
    }
    if (panes.size() != 2) return;
    View& first = *panes[0];
    View& second = *panes[1];
    switch (kindOf(view)) {
    case SplitKind::Top:
        resizeTop(first, second, dW, dH);
        break;
    case SplitKind::Left:
        resizeLeft(first, second, dH);
        break;
    case SplitKind::Commands:
        resizeCommands(first, second, dW, dH);
        break;
    case SplitKind::Other:
        break;
    }
    split.view->keepPanesWithinLimits();
    // As a split view tells its delegate once its panes are laid out.
    splitViewDidResizeSubviews();
}

void DataDocument::resizeTop(View& first, View& second, double dW, double dH) {
    GraphicsRect a = first.frame(), b = second.frame();
    a.height += dH;
    b.height += dH;
    if (!resizeGraphWithTopSplitView_) {
        // The table takes the change; it keeps at least 40 points.
        a.width += dW;
        b.x += dW;
        if (a.width < 40) {
            const double missing = 40 - a.width;
            a.width = 40;
            b.x += missing;
            b.width -= missing;
        }
    } else {
        // The graph takes the change and keeps 200 points while the table can
        // give them; growing again, the table first gets back what it gave.
        const double before = b.width, tableBefore = a.width;
        const double back = repaid(tableWidthOwed_, a.width, dW);
        a.width += back;
        b.x += back;
        b.width += dW - back;
        if (b.width < 200) {
            const double take = takeBack(before, b.width, 200);
            if (take > 0) owe(tableWidthOwed_, tableBefore);
            a.width -= take;
            b.x -= take;
            b.width += take;
        }
        if (a.width < 10) {
            const double back = 10 - a.width;
            a.width = 10;
            b.x += back;
            b.width -= back;
        }
    }
    first.setFrame(a);
    second.setFrame(b);
}

void DataDocument::resizeLeft(View& first, View& second, double dH) {
    const GraphicsRect a = first.frame(), b = second.frame();
    double s = roundUpNext ? std::ceil(dH / 2) : std::floor(dH / 2);
    roundUpNext = !roundUpNext;
    if (b.height + dH - s < kLeftBottomMinimum) s = b.height + dH - kLeftBottomMinimum;
    if (a.height + s < kLeftTopMinimum) s = kLeftTopMinimum - a.height;
    first.setFrame({0, 0, a.width, a.height + s});
    second.setFrame({0, b.y + s, b.width, b.height + dH - s});
}

void DataDocument::resizeCommands(View& first, View& second, double dW, double dH) {
    GraphicsRect a = first.frame(), b = second.frame();
    a.width += dW;
    b.width += dW;
    if (!graphTakesHeight_) {
        // The command list takes the change and gets back up to 50 points.
        const double before = a.height;
        a.height += dH;
        b.y += dH;
        const double floor = std::min(50.0, before);
        if (a.height < floor) {
            const double back = floor - a.height;
            a.height += back;
            b.y += back;
            b.height -= back;
        }
    } else {
        const double before = b.height, commandsBefore = a.height;
        const double back = repaid(commandsHeightOwed_, a.height, dH);
        a.height += back;
        b.y += back;
        b.height += dH - back;
        if (b.height < 100) {
            // Never more than the command list has.
            const double take = std::min(a.height, takeBack(before, b.height, 100));
            if (take > 0) owe(commandsHeightOwed_, commandsBefore);
            a.height -= take;
            b.y -= take;
            b.height += take;
        }
    }
    first.setFrame(a);
    second.setFrame(b);
}

GraphicsSize DataDocument::windowWillResizeToSize(GraphicsSize proposed, bool optionHeld, const GraphGeometry& graph) {
    const GraphicsSize S = graph.scrollSize;
    if (!graph.sentACallback) {
        // A new gesture: the plot area and margins it keeps.
        ax_ = graph.spaceOnLeft + graph.spaceOnRight;
        ay_ = graph.spaceBelow + graph.spaceAbove;
        ux_ = S.width - ax_;
        uy_ = S.height - ay_;
    }
    if (!optionHeld || closingScript_) return proposed;
    const GraphicsRect F = window_->frame();
    const double dx = proposed.width - F.width + S.width - ax_;
    const double dy = proposed.height - F.height + S.height - ay_;
    const double t = (ux_ * dx + uy_ * dy) / (ux_ * ux_ + uy_ * uy_);
    if (!std::isfinite(t)) return proposed;
    const double nw = std::ceil(ux_ * t + ax_), nh = std::ceil(uy_ * t + ay_);
    if (nw < 200 || nh < 100) return {F.width, F.height};
    return {F.width + nw - S.width, F.height + nh - S.height};
}
