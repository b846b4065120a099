#pragma once
// The command an older anchored image's arrow becomes (the label): once it
// has read the list the image made for it, it takes the image's size to turn
// the held offsets, given as fractions of the image, into lengths.
class KRImageArrowTarget {
public:
    virtual ~KRImageArrowTarget() = default;
    virtual void adjustBecauseOfConversionImageSize(double width, double height) = 0;
};
