#pragma once
// What the embedding interface asks of a range of x or y: its two intervals
// and whether its edges are rounded to whole pixels. The command answers it,
// so the interface reaches it without linking the family.
class KRRangeInputController;

class KRRangeCommandLink {
public:
    virtual ~KRRangeCommandLink() = default;
    virtual KRRangeInputController& xminmax() const = 0;
    virtual KRRangeInputController& yminmax() const = 0;
    virtual void setRoundToNearestPixelBdry(bool flag) = 0;
};
