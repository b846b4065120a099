#pragma once
// A stand-in drawing command that says on which axes it is drawn, what it
// spans and what kind of axis it wants, and a document that delivers its
// notices, for the split axis tests.
#include <memory>
#include <string>

#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace split_axis_test {

class StandInCommand : public KRDrawingCommand {
public:
    std::string className() const override { return "StandInCommand"; }
    std::string type() const override { return "Stand In"; }
    int64_t whichXAxis() const override { return onX; }
    int64_t whichYAxis() const override { return onY; }
    bool xUsesDateAxis() const override { return dates; }
    bool yUsesDateAxis() const override { return dates; }
    bool xWantsIntegerAxis() const override { return integer; }
    bool yWantsIntegerAxis() const override { return integer; }
    bool requiresXFloatAxis() const override { return needsFloat; }
    bool requiresYFloatAxis() const override { return needsFloat; }
    bool xIsCategories() const override { return categories; }
    bool yIsCategories() const override { return categories; }
    // Both flags are ignored, so the caller gets the range the test stored whatever scale it asks
    // about.
    VQBoundingRange domainRangeXLinearYLinear(bool, bool) const override { return xDomain; }
    VQBoundingRange valueRangeXLinearYLinear(bool, bool) const override { return yDomain; }

    int64_t onX = 0, onY = 0;
    bool dates = false, integer = false, needsFloat = false, categories = false;
    // Until a test stores a range, the command reports an invalid span in both directions.
    VQBoundingRange xDomain = VQBoundingRangeCreateInvalid(), yDomain = VQBoundingRangeCreateInvalid();
};

class NoticeDocument : public graph_test::GraphDocument {
public:
    void sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) override {
        // The list is copied before the loop, so a listener that registers or unregisters while
        // being told does not disturb the iteration.
        auto list = listeners[notice];
        for (auto* l : list) send(*l);
    }
};

template <class Document>
struct BasicFixture {
    Document doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();

    // Split axes are appended in list order: x axes before y axes.
    KRSingleAxisCommand& addX() { return add(KRSingleAxisCommand::createNewXFor(graph.get())); }
    KRSingleAxisCommand& addY() { return add(KRSingleAxisCommand::createNewYFor(graph.get())); }
    StandInCommand& addStandIn(int64_t x, int64_t y) {
        // The axis numbers are set before the append, so anything the append sets off already
        // finds the command on its axes.
        auto c = DataDrawingCommand::createNewFor<StandInCommand>(graph.get());
        c->onX = x;
        c->onY = y;
        graph->appendCommand(c);
        return *c;
    }

private:
    KRSingleAxisCommand& add(const std::shared_ptr<KRSingleAxisCommand>& axis) {
        graph->appendCommand(axis);
        return *axis;
    }
};
using Fixture = BasicFixture<NoticeDocument>;

inline KRMenuInputController& menuOf(KRSingleAxisCommand& a, const std::string& key) {
    // The key must name an existing setting, as the result is dereferenced unchecked. A setting
    // that is not a menu makes the reference cast throw std::bad_cast, which fails the test at
    // once.
    return dynamic_cast<KRMenuInputController&>(*a.objectWithName(key));
}
inline void setTag(KRSingleAxisCommand& a, const std::string& key, int32_t tag) {
    menuOf(a, key).setTagNoNotification(tag);
}
// Any setting from its stored form (text, number or boolean).
inline void setStored(KRSingleAxisCommand& a, const std::string& key, const platform::PropertyList& value) {
    a.objectWithName(key)->setFromPropertyList(value);
}
inline platform::PropertyList S(const std::string& s) { return platform::PropertyList::string(s); }
inline platform::PropertyList I(int64_t i) { return platform::PropertyList::integer(i); }

}  // namespace split_axis_test
