#pragma once
// Stand-ins for a Cartesian graph's commands: a drawing command with fixed
// domain and value ranges, and a split axis of either direction with the
// room and stacking answers a test sets. The split axis kinds can be
// registered for the length of a test. Both keep a "Tag" in their stored
// form, so that a test can tell copies apart.
#include <memory>
#include <string>
#include <utility>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace cartesian_test {

// Writes and reads a "Tag" besides the command's own stored form.
template <class Base>
class Tagged : public Base {
public:
    using Base::Base;
    platform::PropertyList propertyList(const platform::PropertyList& info) override {
        platform::PropertyList list = Base::propertyList(info);
        list.set("Tag", platform::PropertyList::string(tag));
        return list;
    }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override {
        Base::fillFromPropertyListDataFile(list, file);
        if (const platform::PropertyList* t = list.get("Tag")) tag = t->asString();
    }
    std::string tag;
};

class StandInCommandBase : public KRDrawingCommand {
public:
    std::string className() const override { return "StandInCommand"; }
    std::string type() const override { return "StandIn"; }
    VQBoundingRange domainRangeXLinearYLinear(bool, bool) const override { return xRange; }
    VQBoundingRange valueRangeXLinearYLinear(bool, bool) const override { return yRange; }
    bool xUsesDateAxis() const override { return xDates; }
    bool yUsesDateAxis() const override { return yDates; }
    double spaceToTheRight() const override { return right; }
    void setAxisWithXCountYCount(int64_t x, int64_t y) override {
        KRDrawingCommand::setAxisWithXCountYCount(x, y);
        lastCounts = {x, y};
    }
    void skippingThisDrawingCommandYLinear(bool, bool) override { ++skipped; }

    VQBoundingRange xRange = VQBoundingRangeCreateInvalid();
    VQBoundingRange yRange = VQBoundingRangeCreateInvalid();
    bool xDates = false, yDates = false;
    double right = 0;
    std::pair<int64_t, int64_t> lastCounts{-1, -1};
    int skipped = 0;
};
using StandInCommand = Tagged<StandInCommandBase>;

class StandInSplitAxisBase : public KRDrawingCommand, public KRLayoutAxis {
public:
    explicit StandInSplitAxisBase(bool x = true) : x_(x) {}
    std::string className() const override { return "StandInSplitAxis"; }
    std::string type() const override { return x_ ? "X Axis" : "Y Axis"; }
    bool allowAxisSelector() const override { return false; }

    bool isXAxis() const override { return x_; }
    bool axisLinear() const override { return linear; }
    bool axisReversed() const override { return false; }
    VQBoundingRange includeRange() const override { return VQBoundingRangeCreateInvalid(); }
    VQBoundingRange padIfNeeded(const VQBoundingRange& r, bool) const override { return r; }
    VQBoundingRange cropRange(const VQBoundingRange& r) const override { return r; }
    bool datesCanUseTwoLines() const override { return false; }
    bool isDateAxis() const override { return false; }
    bool shouldDrawLabels() const override { return labels; }
    bool shouldDrawTickMarks() const override { return labels; }
    bool hasTitle() const override { return false; }
    int64_t numberOfLinesInTitle() const override { return 0; }
    double spaceForXNumbers(bool) const override { return numbers; }
    double spaceForYNumbers() const override { return numbers; }
    double relativeToMain() const override { return relative; }
    double spaceBeforeAxis() const override { return before; }
    bool yAxisOnRightForStacked(bool) const override { return onRight; }
    double numberSpaceOnRightForStacked(bool) const override { return onRight ? numbers : 0; }
    VQAxis::Ptr computeTicksForRange(const VQBoundingRange&, bool, double) override {
        return VQAxis::createEmpty();
    }
    VQAxis::Ptr computeTicksForRangeFontSize(const VQBoundingRange&, bool, double, double) override {
        return VQAxis::createEmpty();
    }

    bool linear = true, labels = false, onRight = false;
    double numbers = 0, relative = 1, before = 0;

private:
    bool x_;
};
using StandInSplitAxis = Tagged<StandInSplitAxisBase>;

// Registers the stand-in split axes as "X Axis" and "Y Axis" while it lives.
class ScopedSplitAxisKinds {
public:
    ScopedSplitAxisKinds() {
        auto& r = KRCommandRegistry::shared();
        oldX_ = r.replaceKind("X Axis", [](DataDocumentDrawing* g) { return make(g, true); });
        oldY_ = r.replaceKind("Y Axis", [](DataDocumentDrawing* g) { return make(g, false); });
    }
    ~ScopedSplitAxisKinds() {
        auto& r = KRCommandRegistry::shared();
        r.replaceKind("X Axis", oldX_);
        r.replaceKind("Y Axis", oldY_);
    }
    static std::shared_ptr<DataDrawingCommand> make(DataDocumentDrawing* graph, bool x) {
        auto axis = std::make_shared<StandInSplitAxis>(x);
        axis->setDrawing(graph);
        axis->createForCommandLine();
        axis->finishConnections();
        return axis;
    }

private:
    KRCommandRegistry::Factory oldX_, oldY_;
};

// A graph of a test document with helpers that build its command list.
struct GraphFixture {
    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();

    std::shared_ptr<StandInSplitAxis> splitAxis(bool x) {
        auto axis = std::static_pointer_cast<StandInSplitAxis>(ScopedSplitAxisKinds::make(graph.get(), x));
        graph->appendCommand(axis);
        return axis;
    }
    std::shared_ptr<StandInCommand> command(VQBoundingRange x = VQBoundingRangeCreateInvalid(),
                                            VQBoundingRange y = VQBoundingRangeCreateInvalid()) {
        auto c = DataDrawingCommand::createNewFor<StandInCommand>(graph.get());
        c->xRange = x;
        c->yRange = y;
        graph->appendCommand(c);
        return c;
    }
};

// The last hover region of the view whose record has the "Type" (1: an x
// axis band, 2: a y axis band); none without one.
inline const KRTrackingArea* trackingAreaOfType(const KRDrawingView& view, int64_t type) {
    const KRTrackingArea* found = nullptr;
    for (const auto& area : view.trackingAreas())
        if (area.info.get("Type") && area.info.get("Type")->asInteger() == type) found = &area;
    return found;
}

// A kind taken out of the registry while the object lives.
class ScopedMissingKind {
public:
    explicit ScopedMissingKind(std::string type)
        : type_(std::move(type)), old_(KRCommandRegistry::shared().replaceKind(type_, nullptr)) {}
    ~ScopedMissingKind() { KRCommandRegistry::shared().replaceKind(type_, old_); }

private:
    std::string type_;
    KRCommandRegistry::Factory old_;
};

}  // namespace cartesian_test
