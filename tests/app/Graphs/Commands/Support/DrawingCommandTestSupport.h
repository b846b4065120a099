#pragma once
// A graph command that counts its computations, for the tests of the
// command base: it draws one rectangle, keeps a counter as its cached
// content, adds one click region of each kind, offers a rectangular
// cropping path (a new object per computation) and snapping points.
#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace graph_test {

class CountingCommand : public KRDrawingCommand {
public:
    std::string className() const override { return "CountingCommand"; }
    std::string type() const override { return "Plot"; }
    void createForCommandLine() override {
        KRDrawingCommand::createForCommandLine();
        magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
        cropWithCommand_ = std::make_shared<KRDrawingCommandSelector>();
    }
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override {
        ++computations;
        askedFromMagnifyCommand = scratch.fromMagnifyCommand;
        if (fail) throw std::runtime_error("broken data");
        const int* kept = std::any_cast<int>(&scratch.cachedContent);
        contentSeen = kept ? std::optional<int>(*kept) : std::nullopt;
        scratch.cachedContent = computations;
        scratch.regions.doubleClick.push_back({VQRect{1, 1, 2, 2}, "", this});
        scratch.regions.hitRects.push_back({VQRect{1, 1, 2, 2}, "Test", this});
        if (drawNothing) return nullptr;
        auto group = VQDrawingGroup::createWithCapacity(1);
        group->addObject(VQDrawingPathRectangle::createWithRect(VQRect{10, 10, 5, 5}));
        return group;
    }
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr&) override {
        ++pathComputations;
        return VQDrawingPathRectangle::createWithRect(cropRect);
    }
    void pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo&, _Point2D& snapTo,
                      const platform::PropertyList&) const override {
        if (offers) snapTo = *offers;
    }
    bool xUsesDateAxis() const override { return usesDates; }
    bool drawingFollowsFinalScale() const override { return followsFinalScale; }
    void setMagnifyOption(int32_t tag) { magnificationChoice_->setTagRecordUndo(tag, false); }

    int computations = 0;
    int pathComputations = 0;
    bool fail = false;
    bool drawNothing = false;
    bool usesDates = false;
    bool followsFinalScale = true;
    bool askedFromMagnifyCommand = false;
    std::optional<int> contentSeen;
    VQRect cropRect{0, 0, 50, 50};
    std::optional<_Point2D> offers;
};

// Screen information: x and y drawn at (v + shift)·scale inside a 100 × 100 region.
inline std::shared_ptr<VQ1DAdezDrawingInfo> screenInfo(double scale = 2, double shift = 0) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(shift, scale);
    info->setYLinearShiftScale(shift, scale);
    info->setGraphRegion(VQRect{0, 0, 100, 100});
    info->setDrawingToScreen(true);
    info->setFinalScale(1);
    return info;
}

// The same mapping for a PDF, EPS or print destination.
inline std::shared_ptr<VQ1DAdezDrawingInfo> pdfInfo(double scale = 2) {
    auto info = screenInfo(scale);
    info->setDrawingToScreen(false);
    info->setDestinationIsResolutionIndependentResolutionScale(true, 4);
    return info;
}

struct CommandFixture {
    GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();

    std::shared_ptr<CountingCommand> add() {
        auto c = DataDrawingCommand::createNewFor<CountingCommand>(graph.get());
        graph->appendCommand(c);
        return c;
    }
};

// The graph read from the style sheet, canvas and main axis followed by `commands`.
inline void readGraph(DataDocumentDrawingGraph& graph, std::initializer_list<platform::PropertyList> commands) {
    platform::PropertyList list = platform::PropertyList::array();
    for (const char* head : {"Style Settings", "Canvas Settings", "Main Axis"})
        list.push(platform::PropertyList::dictionary({{"Type", platform::PropertyList::string(head)}}));
    for (const platform::PropertyList& c : commands) list.push(c);
    graph.fillFromPropertyList(platform::PropertyList::dictionary({{"Command", list}}), std::nullopt);
}

// The first command of the kind in the graph.
template <class T>
std::shared_ptr<T> firstOf(const DataDocumentDrawingGraph& graph) {
    for (const auto& c : graph.commandList())
        if (auto found = std::dynamic_pointer_cast<T>(c)) return found;
    return nullptr;
}

}  // namespace graph_test
