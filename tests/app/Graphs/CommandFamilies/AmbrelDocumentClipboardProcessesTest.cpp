// Commands and graphs copied in one running copy of the program and pasted
// in another: the clipboard carries the pasteboard whole, marked with the
// process that wrote it, and a paste of another process's lists reads them
// as foreign (their serial numbers name nothing here). Copy Graph pastes as
// a graph into the list of graphs and as a picture into a graph.
#include <functional>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/SerialRemap/KRForeignListScope.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Pasteboard/PasteboardTransfer.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;
using platform::Pasteboard;
using platform::PropertyList;

namespace {

struct Processes : Fixture {
    Processes() {
        Pasteboard::resetForTesting();
        platform::Application::resetForTesting();
        // Each plot made tells whether it was read as another process's list.
        made = KRCommandRegistry::shared().replaceKind("Plot", [this](DataDocumentDrawing* graph) {
            foreign.push_back(KRForeignListScope::active());
            return made(graph);
        });
    }
    ~Processes() override { KRCommandRegistry::shared().replaceKind("Plot", made); }

    // A document with two columns and a plot of them in its graph.
    std::unique_ptr<AmbrelDocument> withPlot(const std::string& graphName) {
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "time", {"1", "2", "3"});
        numbers(*doc, "level", {"4", "1", "9"});
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        EXPECT_NE(graph, nullptr);
        plot = graph ? graph->addCommandWithType("plot") : nullptr;
        EXPECT_NE(plot, nullptr);
        if (KRGraphEntry* entry = doc->currentGraphEntry()) entry->setName(graphName);
        doc->undoManager()->removeAllActions();
        return doc;
    }

    // The general pasteboard as another running copy finds it on the
    // display's clipboard: written by `writer` (this process when empty).
    static void passToAnotherCopy(const std::string& writer) {
        auto pasteboard = Pasteboard::generalPasteboard();
        auto archived = platform::PasteboardTransfer::archive(*pasteboard);
        ASSERT_TRUE(archived);
        PropertyList list = *platform::PropertyListCodec::fromBinary(*archived);
        if (!writer.empty()) list.set("Writer", PropertyList::string(writer));
        pasteboard->declareTypes({"something copied since"});
        ASSERT_TRUE(platform::PasteboardTransfer::unarchiveInto(*pasteboard, platform::PropertyListCodec::toBinary(list)));
    }

    static std::vector<std::string> typesIn(AmbrelDocument& doc) {
        std::vector<std::string> types;
        for (const auto& command : doc.currentGraph()->commandList()) types.push_back(command->type());
        return types;
    }

    KRCommandRegistry::Factory made;
    std::vector<bool> foreign;
    std::shared_ptr<DataDrawingCommand> plot;
};

}  // namespace

TEST_F(Processes, CommandsOfAnotherProcessAreReadAsForeignListsAndOwnOnesAsToday) {
    auto from = withPlot("source");
    from->currentGraph()->selectCommandWithEvent(plot.get());
    from->copySelection();
    ASSERT_TRUE(Pasteboard::generalPasteboard()->hasPayloadForType(AmbrelDocument::kCommandClipboardType));
    struct Case {
        const char* what;
        std::string writer;
        bool foreign;
    };
    for (const Case& c : {Case{"this process", "", false}, Case{"another process", "4242-17", true}}) {
        SCOPED_TRACE(c.what);
        passToAnotherCopy(c.writer);
        EXPECT_EQ(Pasteboard::generalPasteboard()->writtenByAnotherProcess(), c.foreign);
        auto to = withPlot("target");
        const size_t before = to->currentGraph()->commandList().size();
        foreign.clear();
        to->paste();
        ASSERT_EQ(to->currentGraph()->commandList().size(), before + 1);
        EXPECT_EQ(to->currentGraph()->commandList().back()->type(), plot->type());
        EXPECT_EQ(foreign, std::vector<bool>{c.foreign});
        EXPECT_FALSE(KRForeignListScope::active());  // closed with the paste
        EXPECT_EQ(to->undoManager()->undoActionName(), "Paste");
        EXPECT_EQ(platform::Application::beepCount(), 0);
    }
}

TEST_F(Processes, ACopiedGraphPastesAsAGraphIntoTheListAndAsAPictureIntoAGraph) {
    auto from = withPlot("copied graph");
    KRGraphEntry* source = from->currentGraphEntry();
    ASSERT_NE(source, nullptr);
    // What Copy Graph puts on the pasteboard: the pictures, then the graph.
    ASSERT_TRUE(from->copyImageFromGraph(*source));
    ASSERT_TRUE(from->addCurrentGraphToClipboard());
    const std::vector<std::string> copiedCommands = typesIn(*from);
    passToAnotherCopy("4242-17");

    auto to = withPlot("first");
    const std::vector<std::string> targetCommands = typesIn(*to);
    foreign.clear();
    to->paste(true);
    ASSERT_EQ(to->numberOfGraphs(), 2);
    KRGraphEntry* pasted = to->currentGraphEntry();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted, to->listOfAllGraphs()[1].get());  // after the current one, and made current
    EXPECT_EQ(pasted->name(), "copied graph");
    EXPECT_EQ(typesIn(*to), copiedCommands);
    EXPECT_EQ(foreign, std::vector<bool>{true});
    EXPECT_EQ(to->undoManager()->undoActionName(), "Paste Graph");
    to->undo();
    EXPECT_EQ(to->numberOfGraphs(), 1);

    // Elsewhere the same clipboard is the graph's picture.
    to->paste(false);
    EXPECT_EQ(to->numberOfGraphs(), 1);
    std::vector<std::string> withPicture = targetCommands;
    withPicture.push_back("Anchored Image");
    EXPECT_EQ(typesIn(*to), withPicture);

    // A graph form that holds no graph changes nothing and beeps.
    auto pasteboard = Pasteboard::generalPasteboard();
    pasteboard->declareTypes({AmbrelDocument::kGraphClipboardType});
    pasteboard->setPropertyListForType(PropertyList::dictionary({{"Graph", PropertyList::string("no graph")}}),
                                       AmbrelDocument::kGraphClipboardType);
    to->paste(true);
    EXPECT_EQ(to->numberOfGraphs(), 1);
    EXPECT_EQ(platform::Application::beepCount(), 1);
}
