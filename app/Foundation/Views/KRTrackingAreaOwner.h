#pragma once
// Told when the pointer enters one of a graph view's tracking areas, with
// the information record the area was added with.
#include "platform/PropertyList/PropertyList.h"

class KRTrackingAreaOwner {
public:
    virtual ~KRTrackingAreaOwner() = default;
    virtual void mouseEnteredTrackingRectangle(const platform::PropertyList& info) = 0;
};
