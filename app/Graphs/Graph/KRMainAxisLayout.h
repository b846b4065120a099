#pragma once
// The main axis of a Cartesian graph as the layout sees it, once for x and
// once for y: the main axis command answers for both directions, so each
// direction gets one of these over it. The command is looked up at every
// question, so the adapter stays valid when the graph's list is replaced.
#include "app/Graphs/Commands/KRLayoutAxis.h"

class DataDocumentDrawingGraph;
class KRAxisSettings;

class KRMainAxisLayout : public KRLayoutAxis {
public:
    KRMainAxisLayout(const DataDocumentDrawingGraph& graph, bool xDirection) : graph_(graph), x_(xDirection) {}

    bool isXAxis() const override { return x_; }
    bool axisLinear() const override;
    bool axisReversed() const override;
    VQBoundingRange includeRange() const override;
    VQBoundingRange padIfNeeded(const VQBoundingRange& range, bool isDateAxis) const override;
    VQBoundingRange cropRange(const VQBoundingRange& range) const override;
    bool datesCanUseTwoLines() const override;
    bool isDateAxis() const override;
    bool shouldDrawLabels() const override;
    // Tick marks are drawn unless the style sheet gives them no length.
    bool shouldDrawTickMarks() const override;
    bool hasTitle() const override;
    int64_t numberOfLinesInTitle() const override;
    double spaceForXNumbers(bool twoLines) const override;
    double spaceForYNumbers() const override;
    VQAxis::Ptr computeTicksForRange(const VQBoundingRange& range, bool allowMultipleLines, double length) override;
    VQAxis::Ptr computeTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines, double length,
                                             double fontSize) override;
    void updateViews() override;

    // The least room on the left and below, and the padding below the x titles.
    double minimumSpaceOnLeft() const;
    double minimumSpaceBelow() const;
    double paddingSpaceBelow() const;

private:
    KRAxisSettings* axis() const;
    std::string title() const;

    const DataDocumentDrawingGraph& graph_;
    bool x_;
};
