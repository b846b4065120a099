#pragma once
// What a host may answer for one command wrapper. The protocol is informal:
// every callback is optional, and a wrapper sends one only when the delegate
// says it answers it (answers() with the callback's name, asked each time).
// A delegate that answers nothing keeps the defaults of each question.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "shared/Classes/PointRecords.h"

class MBCommand;
class MBDataColumn;

class MBCommandDelegate {
public:
    virtual ~MBCommandDelegate() = default;
    // Whether the callback of that name ("allowInteractiveChange:", …) is answered.
    virtual bool answers(const std::string& callback) const = 0;

    // ---- every command ----
    virtual bool allowInteractiveChange(MBCommand&) { return true; }
    // The older form of the question; a delegate that answers it refuses by default.
    virtual bool allowInteractiveChangeFor(MBCommand&) { return false; }

    // ---- axes ----
    virtual void croppingRangeChanged(MBCommand&) {}
    virtual void axisTypeChanged(MBCommand&) {}
    virtual bool allowInteractiveChangeInXCroppingRangeEdge(MBCommand&) { return true; }
    virtual bool allowInteractiveChangeInXCroppingRangeCenter(MBCommand&) { return true; }
    virtual bool allowInteractiveChangeInYCroppingRangeEdge(MBCommand&) { return true; }
    virtual bool allowInteractiveChangeInYCroppingRangeCenter(MBCommand&) { return true; }

    // ---- ranges ----
    virtual void xIntervalChanged(MBCommand&) {}
    virtual void yIntervalChanged(MBCommand&) {}

    // ---- plots and points ----
    virtual void clickedInPlotRowIndicies(MBCommand&, const std::set<int64_t>& rows) {}
    virtual void clickedInPlotLineSegmentFromTo(MBCommand&, int64_t from, int64_t to) {}
    virtual void clickedInPointsCoordinatePointClosestRow(MBCommand&, _Point2D click, _Point2D closest, int64_t row) {}

    // ---- simple bars ----
    virtual void barsCommandTypeChanged(MBCommand&, int32_t barType) {}
    // The bar's value column (none when the row has none), the bar number and the category row.
    virtual void clickedInBarsColumnBarRow(MBCommand&, const std::shared_ptr<MBDataColumn>& column, int64_t bar,
                                           int64_t row) {}
};
