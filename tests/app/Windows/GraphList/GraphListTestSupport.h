#pragma once
// A document of named graphs laid out in a strip whose thumbnails render on
// a queue that runs its operations only when the test says so.
#include <deque>
#include <memory>
#include <string>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRThumbnailQueue.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "app/Windows/GraphList/KRViewOfGraphsList.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace graphlist_test {

class ManualQueue : public KRThumbnailQueue {
public:
    void addOperation(Operation operation) override {
        ++added;
        waiting.push_back(std::move(operation));
    }
    // Runs the oldest waiting operation; false when none waits.
    bool runOne() {
        if (waiting.empty()) return false;
        Operation op = std::move(waiting.front());
        waiting.pop_front();
        op();
        return true;
    }
    void runAll() {
        while (runOne()) {
        }
    }
    int added = 0;
    std::deque<Operation> waiting;
};

struct StripFixture : document_test::Fixture {
    StripFixture() {
        KRFloatingAlert::resetForTesting();
        platform::Application::resetForTesting();
        platform::DragSession::resetForTesting();
        platform::EventTracking::resetForTesting();
        queue = std::make_shared<ManualQueue>();
    }
    // A computation left waiting holds its thumbnail, which holds this
    // queue: the waiting ones go first so that none of them outlives the test.
    ~StripFixture() override { queue->waiting.clear(); }
    // Graphs named by the letters, each 400 by 300 points, laid out in the strip.
    void makeDocument(const std::string& names) {
        doc = AmbrelDocument::makeEmpty(false);
        while (doc->numberOfGraphs() < int64_t(names.size())) doc->addNewGraph(false, true);
        for (size_t i = 0; i < names.size(); ++i) {
            doc->setGraphName(int64_t(i), std::string(1, names[i]));
            doc->graphAtLocation(int64_t(i))->setDrawingViewSize(400, 300);
        }
        doc->undoManager()->removeAllActions();
        strip = std::make_shared<KRViewOfGraphsList>();
        strip->setDocument(doc.get());
        strip->setQueueForThumbnails(queue);
        strip->reloadFromDocument();
    }
    // "A B [ C ]": graphs by name, markers as brackets.
    std::string shape() const {
        std::string out;
        for (const auto& e : doc->listOfAllGraphs()) {
            if (&e != &doc->listOfAllGraphs().front()) out += " ";
            if (auto* g = dynamic_cast<KRGraphEntry*>(e.get()))
                out += g->name();
            else
                out += e->entryType() == "Group Open" ? "[" : "]";
        }
        return out;
    }
    std::shared_ptr<KRViewOfGraph> thumbnail(int64_t location) const {
        return strip->thumbnailForSerial(doc->graphAtLocation(location)->serialNumber());
    }
    // A drop on the strip just left of its subview at the index (past the
    // last: right of everything).
    bool dropBefore(size_t subview, platform::View* source, unsigned flags = 0) {
        const auto& subs = strip->subviews();
        const double x = subview < subs.size() ? subs[subview]->frame().x + 1 : strip->width() - 1;
        platform::DraggingInfo info;
        info.source = source;
        info.locationInWindow = {x, 40};
        info.modifierFlags = flags;
        strip->draggingEntered(info);
        strip->draggingUpdated(info);
        return strip->performDragOperation(info);
    }

    std::unique_ptr<AmbrelDocument> doc;
    std::shared_ptr<KRViewOfGraphsList> strip;
    std::shared_ptr<ManualQueue> queue;
};

}  // namespace graphlist_test
