#pragma once
// A document with a list of graphs, so that command undo records find their
// graph by position, and a graph of it with its head commands.
#include <memory>
#include <vector>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "tests/app/AppTestSupport.h"

namespace graph_test {

class GraphDocument : public app_test::TestDocument {
public:
    std::optional<int64_t> locationOfGraph(const KRGraphLink* graph) override {
        for (size_t i = 0; i < graphs.size(); ++i)
            if (graphs[i].get() == graph) return static_cast<int64_t>(i);
        return std::nullopt;
    }
    DataDocumentDrawing* graphAtLocation(int64_t location) override {
        return location >= 0 && location < static_cast<int64_t>(graphs.size()) ? graphs[location].get() : nullptr;
    }
    void graphChanged(KRGraphLink*) override { ++graphChanges; }
    // A new graph with its head commands, appended to the list.
    std::shared_ptr<DataDocumentDrawingGraph> addGraph() {
        auto g = DataDocumentDrawingGraph::createWithDocument(this);
        graphs.push_back(g);
        return g;
    }
    // Runs a change inside one undo stream.
    template <class F>
    void inStream(F f) {
        startingAnUndoStream();
        f();
        endingAnUndoStream();
    }

    std::vector<std::shared_ptr<DataDocumentDrawing>> graphs;
    int graphChanges = 0;
};

}  // namespace graph_test
