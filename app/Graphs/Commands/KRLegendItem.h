#pragma once
// What an automatic legend asks of each thing it lists: a drawing command,
// or a row object that a command lists in its place (a bar series, a pie
// slice, one line of a multi-line plot). Items are compared by identity.
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/VQRect.h"

class KRDependencyBase;
class VQDrawingGroup;
class VQDrawingInfo;
namespace platform {
class PropertyList;
}  // namespace platform

class KRLegendItem {
public:
    virtual ~KRLegendItem() = default;
    // The entry's text with tokens and constants resolved; it may hold line
    // breaks. An empty text still takes one (empty) legend row.
    virtual std::string legendName() const { return {}; }
    // Items with equal keys share one legend row; none: never merged.
    virtual std::optional<std::string> legendNameWithStructure() { return std::nullopt; }
    // What a double click on the entry's text opens; none: nothing.
    virtual KRDependencyBase* legendDoubleClickController() const { return nullptr; }
    // The sample drawn inside the rectangle; none: no sample.
    virtual std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                           const platform::PropertyList& information) {
        return nullptr;
    }
};
