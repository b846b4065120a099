#pragma once
// What an automatic legend asks of each thing it lists: a drawing command,
// or a row object that a command lists in its place (a bar series, a pie
// slice, one line of a multi-line plot). Items are compared by identity.
#include <cstdint>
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
    // The legend rows the item stands for: more than one for the row that
    // counts the entries left out ("and 81 more").
    virtual int64_t entriesCounted() const { return 1; }
    // The sample drawn inside the rectangle; none: no sample.
    virtual std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                           const platform::PropertyList& information) {
        return nullptr;
    }
};

// The last row of a list cut short: how many entries it leaves out.
class KRLegendEntriesLeftOut : public KRLegendItem {
public:
    explicit KRLegendEntriesLeftOut(int64_t n) : n_(n) {}
    std::string legendName() const override { return "and " + std::to_string(n_) + " more"; }
    // The count alone, for a column too narrow for the whole text.
    std::string shortName() const { return "+" + std::to_string(n_); }
    int64_t entriesCounted() const override { return n_; }

private:
    int64_t n_;
};
