// The graphs of a document as it opens: exactly those it stores (no graph
// of an empty document made first and left behind), its current graph, and
// nothing to undo, in both file forms and through every way in; references
// to the commands of a later graph, read before the graphs are, find them.
// A new empty document, a file without a graph list and a work ticket
// without a template get the one graph of an empty document.
#include <filesystem>
#include <fstream>

#include "app/Document/KRGraphListEntry.h"
#include "app/Foundation/Shell/KRWorkTicket.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Model/Columns/Computed/KRDataColumnFromCommand.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/Variables/Kinds/KRParameterNumberFromCommand.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;
using document_test::Fixture;

namespace {

struct OpenGraphs : Fixture {
    static std::string shape(AmbrelDocument& doc) { return document_test::graphListShape(doc); }
    static std::string currentName(AmbrelDocument& doc) {
        KRGraphEntry* entry = doc.currentGraphEntry();
        return entry ? entry->name() : "(none)";
    }
    static KRPointsCommand* points(AmbrelDocument& doc, int64_t at) {
        auto* entry = dynamic_cast<KRGraphEntry*>(doc.graphNumber(at));
        if (!entry || !entry->drawing()) return nullptr;
        for (const auto& c : entry->drawing()->commandList())
            if (auto* p = dynamic_cast<KRPointsCommand*>(c.get())) return p;
        return nullptr;
    }
    // Graphs A, B and C (C in a group, current), a points command in B that
    // a column and a definition of the document read.
    std::unique_ptr<AmbrelDocument> stored() {
        auto doc = AmbrelDocument::makeEmpty(false);
        while (doc->numberOfGraphs() < 3) doc->addNewGraph(false, true);
        for (int64_t i = 0; i < 3; ++i) doc->setGraphName(i, std::string(1, char('A' + i)));
        doc->groupGraphs(2, 2, "G");
        auto* second = dynamic_cast<KRGraphEntry*>(doc->graphNumber(1));
        EXPECT_TRUE(second && second->drawing());
        auto command = DataDrawingCommand::createNewFor<KRPointsCommand>(second->drawing());
        second->drawing()->appendCommand(command);
        auto column = KRDataColumnFromCommand::createEmptyFor(doc.get());
        column->setName("from B");
        doc->dataTable().appendColumnRecordUndo(column, false);
        column->selectCommandProperty(command.get(), "Mask");
        auto value = KRParameterNumberFromCommand::createValueFor(doc.get());
        value->setName("fromB");
        value->selectCommandParameter(command.get(), "count");
        doc->addDefinition(value);
        doc->selectGraphNumber(3, true);
        doc->undoManager()->removeAllActions();
        return doc;
    }
    // The opened document as stored: the graphs, the current one, the
    // references into B, nothing to undo.
    void expectAsStored(AmbrelDocument& doc, const std::string& how) {
        EXPECT_EQ(shape(doc), "A B [ C ]") << how;
        EXPECT_EQ(currentName(doc), "C") << how;
        EXPECT_FALSE(doc.canUndo()) << how;
        EXPECT_FALSE(doc.canRedo()) << how;
        for (const auto& e : doc.listOfAllGraphs()) {
            auto* g = dynamic_cast<KRGraphEntry*>(e.get());
            if (g && g->drawing()) {
                EXPECT_EQ(g->drawing()->document(), static_cast<KRDocumentLink*>(&doc)) << how << ": graph " << g->name();
            }
        }
        KRPointsCommand* command = points(doc, 1);
        ASSERT_TRUE(command) << how;
        auto* column = dynamic_cast<KRDataColumnFromCommand*>(doc.dataTable().columnWithName("from B"));
        ASSERT_TRUE(column) << how;
        EXPECT_EQ(column->command(), command) << how;
        EXPECT_EQ(column->propertyName(), "Mask") << how;
        KRParameterNumberFromCommand* value = nullptr;
        for (const auto& v : doc.definitions())
            if (v->name() == "fromB") value = dynamic_cast<KRParameterNumberFromCommand*>(v.get());
        ASSERT_TRUE(value) << how;
        EXPECT_EQ(value->selectedCommand(), static_cast<KRCommandLink*>(command)) << how;
    }
};

TEST_F(OpenGraphs, AnOpenedDocumentHasExactlyItsStoredGraphsCurrentGraphAndReferencesAndNothingToUndo) {
    auto doc = stored();
    expectAsStored(*doc, "before the save");
    for (const char* name : {"three.ambrl", "three.ambrls"}) {
        const std::string path = (folder / name).string();
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;

        auto opened = AmbrelDocument::openDocument(path, &error);
        ASSERT_TRUE(opened) << error;
        expectAsStored(*opened, std::string("opened ") + name);
        opened->disconnectBeforeClosing();

        // The batch mode's way in (no undo at all).
        auto batch = KRBatchOpenTemplate(path, &error);
        ASSERT_TRUE(batch) << error;
        EXPECT_EQ(shape(*batch), "A B [ C ]") << name;
        EXPECT_EQ(currentName(*batch), "C") << name;
        batch->disconnectBeforeClosing();

        // Reverting reads the file again in place of the document's own graphs.
        auto reverted = AmbrelDocument::openDocument(path, &error);
        ASSERT_TRUE(reverted) << error;
        reverted->setGraphName(0, "changed");
        ASSERT_TRUE(reverted->revertToContentsOfPath(path, &error)) << error;
        expectAsStored(*reverted, std::string("reverted ") + name);
        reverted->disconnectBeforeClosing();
    }
    auto commandLine = AmbrelDocument::createCommandLineFrom((folder / "three.ambrl").string());
    ASSERT_TRUE(commandLine);
    EXPECT_EQ(shape(*commandLine), "A B [ C ]");
    EXPECT_EQ(currentName(*commandLine), "C");
    doc->disconnectBeforeClosing();
}

TEST_F(OpenGraphs, NewDocumentsAndReadsWithoutGraphsGetTheGraphOfAnEmptyDocument) {
    auto expectOneEmptyGraph = [](AmbrelDocument& doc, const std::string& how) {
        ASSERT_EQ(doc.numberOfGraphs(), 1) << how;
        auto* entry = dynamic_cast<KRGraphEntry*>(doc.graphNumber(0));
        ASSERT_TRUE(entry && entry->drawing()) << how;
        EXPECT_EQ(doc.currentGraph(), entry->drawing()) << how;
        EXPECT_EQ(entry->drawing()->document(), static_cast<KRDocumentLink*>(&doc)) << how;
        // The head commands: style, canvas and axis settings.
        EXPECT_EQ(entry->drawing()->commandList().size(), 3u) << how;
    };
    for (bool ignoreChanges : {false, true}) {
        auto empty = AmbrelDocument::makeEmpty(ignoreChanges);
        expectOneEmptyGraph(*empty, "a new document");
        EXPECT_EQ(empty->dataTable().rowNumberColumn().name().value_or(""), "#");
    }
    auto commandLine = AmbrelDocument::createCommandLineFrom(std::nullopt);
    ASSERT_TRUE(commandLine);
    expectOneEmptyGraph(*commandLine, "the command line's empty document");

    // A single file whose content has no graph list (an empty one, or none).
    auto source = AmbrelDocument::makeEmpty(false);
    numbers(*source, "x", {"1", "2"});
    const fs::path written = folder / "written.ambrls";
    std::string error;
    ASSERT_TRUE(source->writeToPath(written.string(), &error)) << error;
    auto file = VQDataFile::openFileName(written.string());
    ASSERT_TRUE(file);
    auto block = file->readDataBlock("plist");
    ASSERT_TRUE(block);
    auto content = platform::PropertyListCodec::fromData(block->data(), block->size());
    ASSERT_TRUE(content && content->isDictionary());
    file.reset();
    for (bool emptyList : {false, true}) {
        platform::PropertyList without = *content;
        if (emptyList)
            without.set("Graphs", platform::PropertyList::array());
        else
            without.remove("Graphs");
        const fs::path path = folder / (emptyList ? "empty list.ambrls" : "no list.ambrls");
        auto out = VQDataFile::openNewFileWithName(path.string());
        ASSERT_TRUE(out);
        const std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(without);
        ASSERT_TRUE(out->writeDataBlock(VQData(bytes.data(), bytes.size()), "plist"));
        out->addIndexBlock();
        out->closeFile();
        auto opened = AmbrelDocument::openDocument(path.string(), &error);
        ASSERT_TRUE(opened) << error;
        expectOneEmptyGraph(*opened, path.filename().string());
        EXPECT_FALSE(opened->canUndo());
        EXPECT_EQ(columnNames(*opened), std::vector<std::string>{"x"});
    }

    // A work ticket without a template fills a new document.
    std::ofstream(folder / "data.csv") << "p\n5\n7\n";
    platform::PropertyList ticket =
        KRWorkTicket::content(std::nullopt, {}, {(folder / "data.csv").string()}, {}, {}, folder.string());
    const fs::path ticketPath = folder / "job.ambrlticket";
    std::ofstream(ticketPath) << platform::PropertyListCodec::toXML(ticket);
    auto filled = AmbrelDocument::openDocument(ticketPath.string(), &error);
    ASSERT_TRUE(filled) << error;
    expectOneEmptyGraph(*filled, "a ticket without a template");
    EXPECT_EQ(columnNames(*filled), std::vector<std::string>{"p"});

    // A read that fails leaves no document.
    EXPECT_FALSE(AmbrelDocument::openDocument((folder / "missing.ambrls").string(), &error));
}

}  // namespace
