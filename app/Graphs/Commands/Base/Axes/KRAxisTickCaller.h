#pragma once
// The axis on whose behalf the main axis command computes a tick set: it
// gives the computed labels its own automatic number format and names the
// column that labels a "Categories" tick choice. The main axis answers for
// its own axes; a split axis hands itself in for its one axis.
class KRColumnLink;
class VQAxis;

class KRAxisTickCaller {
public:
    virtual ~KRAxisTickCaller() = default;
    virtual void setAutomaticFormatForXAxis(VQAxis& axis) const = 0;
    virtual void setAutomaticFormatForYAxis(VQAxis& axis) const = 0;
    // None when no category column is chosen.
    virtual KRColumnLink* categoryLabelColumn(bool xAxis) const = 0;
};
