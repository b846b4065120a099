#pragma once
// An empty document's graph whose new commands are added as the Commands
// menu adds them and opened in the command list, their settings' lines made.
#include <memory>
#include <string>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace command_base_test {

struct OpenCommandFixture : document_test::Fixture {
    OpenCommandFixture() {
        doc = AmbrelDocument::makeEmpty(false);
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    }
    std::shared_ptr<DataDrawingCommand> add(const std::string& action) {
        auto command = graph->addCommandForAction(action);
        if (command) {
            command->containingListView();
            command->setOpen(true);
        }
        return command;
    }
    std::unique_ptr<AmbrelDocument> doc;
    DataDocumentDrawingGraph* graph = nullptr;
};

}  // namespace command_base_test
