#pragma once
// The base of the drawing styles: how a path is painted (VQDrawingStyleCurve)
// or how text is drawn (VQDrawingStyleFont). Styles are built, then shared
// by many nodes and no longer changed: their change operations answer a new
// style, or the style itself when nothing changes.
#include <memory>
#include <optional>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class VQDrawingContext;

class VQDrawingStyle : public std::enable_shared_from_this<VQDrawingStyle> {
public:
    virtual ~VQDrawingStyle() = default;

    virtual void applyStyle(VQDrawingContext& context) const;
    virtual std::optional<platform::PropertyList> qxgDescription() const;
    virtual bool containsTransparency() const;
    virtual std::string description() const { return "VQDrawingStyle"; }
};
