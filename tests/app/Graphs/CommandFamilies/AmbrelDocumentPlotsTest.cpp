// A multi-column plot with its rows, a lines command and a connection command
// survive a save and a reopening in both file forms, and compute the same
// ranges afterwards.
#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// The stored form without the column serial numbers, which a reopened document gives anew.
platform::PropertyList withoutColumnSerials(const platform::PropertyList& list) {
    // Rebuilds the list instead of changing it, since the argument is const. Items of an array go
    // through the same function, so a column reference nested at any depth loses its serial.
    if (list.isArray()) {
        platform::PropertyList out = platform::PropertyList::array();
        for (const platform::PropertyList& item : list.asArray()) out.push(withoutColumnSerials(item));
        return out;
    }
    // Numbers, texts and other plain values end the recursion and are returned as they are.
    if (!list.isDictionary()) return list;
    platform::PropertyList out = platform::PropertyList::dictionary();
    // A dictionary counts as a column reference when it has a "Column Name" key. Only there is
    // "Serial" dropped; a "Serial" in any other dictionary stays and still takes part in the
    // comparison.
    const bool column = list.contains("Column Name");
    for (const std::string& key : list.keys())
        if (!(column && key == "Serial")) out.set(key, withoutColumnSerials(*list.get(key)));
    return out;
}

struct PlotsFiles : document_test::Fixture {
    // Returns the first plots command of the entry at position 0, or null when there is none. The
    // static_cast requires that entry to be a graph and not a group marker. The pointer belongs to
    // the document's graph, so the document has to outlive its use.
    static KRPlotsCommand* plotsIn(AmbrelDocument& doc) {
        DataDocumentDrawing* graph = static_cast<KRGraphEntry*>(doc.graphNumber(0))->drawing();
        for (const auto& c : graph->commandList())
            if (auto* p = dynamic_cast<KRPlotsCommand*>(c.get())) return p;
        return nullptr;
    }
};

// The whole sequence runs once for each file form with a new document, so neither pass sees the
// columns or commands of the other.
TEST_F(PlotsFiles, RowsAndSettingsReopenInPackagesAndSingleFiles) {
    for (const char* name : {"plots.ambrl", "plots.ambrls"}) {
        SCOPED_TRACE(name);
        auto doc = AmbrelDocument::makeEmpty(false);
        auto x = numbers(*doc, "x", {"1", "2", "3"});
        auto a = numbers(*doc, "a", {"4", "5", "6"});
        auto b = numbers(*doc, "b", {"7", "8", "9"});
        DataDocumentDrawing* graph = static_cast<KRGraphEntry*>(doc->graphNumber(0))->drawing();
        auto plots = DataDrawingCommand::createNewFor<KRPlotsCommand>(graph);
        graph->appendCommand(plots);
        KRDataTableLink* table = doc->table();
        // Selections are stored by location, so each column is first looked up in the table. The
        // result is dereferenced at once, which requires the column to be in this document's table
        // already.
        plots->domainColumn().setSelectionRecordUndo(*table->locationOfColumn(x.get()), false);
        // A new plots command already has one row, so a goes into rows()[0] and only b needs an
        // added row. This is why two rows are expected after reopening.
        plots->rows()[0]->column().setSelectionRecordUndo(*table->locationOfColumn(a.get()), false);
        auto second = plots->addLineAfter(*plots->rows()[0]);
        second->column().setSelectionRecordUndo(*table->locationOfColumn(b.get()), false);
        second->lineColorController().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
        plots->connections().setTagRecordUndo(3, false);
        plots->yOffset().setNumberStringRecordUndo("2", false);
        // Captured before the save, so the reopened command is compared with the settings as they
        // stood in memory.
        const platform::PropertyList before = plots->propertyList();

        const std::string path = (folder / name).string();
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
        auto back = AmbrelDocument::openDocument(path, &error);
        ASSERT_TRUE(back) << error;
        KRPlotsCommand* read = plotsIn(*back);
        ASSERT_TRUE(read);
        // Compared as XML text, so a mismatch in a nested setting shows up readably. Serials are
        // removed from both sides, otherwise equal settings would differ.
        EXPECT_EQ(platform::PropertyListCodec::toXML(withoutColumnSerials(read->propertyList())),
                  platform::PropertyListCodec::toXML(withoutColumnSerials(before)));
        // Has to stop the test on failure, because the next checks index row 1.
        ASSERT_EQ(read->numberOfRows(), 2);
        EXPECT_EQ(read->rows()[1]->column().selectedColumn()->name(), "b");
        EXPECT_EQ(read->rows()[1]->lineColor(), VQColor::rgb(1, 0, 0));
        // The cache is updated from the reopened columns before the range is asked for, so the
        // range below comes from the data read and not from the first document.
        read->updateCacheXLinearYLinear(true, true);
        const VQBoundingRange v = read->valueRangeXLinearYLinear(true, true);
        // Row a stays at 4 to 6. Row b holds 7 to 9 and the offset of 2 moves it to 9 to 11, so
        // the union is 4 to 11. Without the offset the maximum would be 9.
        EXPECT_EQ(std::pair(v.minR, v.maxR), std::pair(4.0, 11.0)) << "row b shifted by 2";
    }
}

TEST_F(PlotsFiles, LinesAndConnectionsReopenInPackagesAndSingleFiles) {
    for (const char* name : {"lines.ambrl", "lines.ambrls"}) {
        SCOPED_TRACE(name);
        auto doc = AmbrelDocument::makeEmpty(false);
        auto at = numbers(*doc, "at", {"1", "4", "9"});
        auto to = numbers(*doc, "to", {"2", "8", "18"});
        DataDocumentDrawing* graph = static_cast<KRGraphEntry*>(doc->graphNumber(0))->drawing();
        KRDataTableLink* table = doc->table();
        auto lines = DataDrawingCommand::createNewFor<KRLinesCommand>(graph);
        graph->appendCommand(lines);
        lines->values().setSelectionRecordUndo(*table->locationOfColumn(at.get()), false);
        lines->lineType().setTagRecordUndo(2, false);
        lines->extent().setTagRecordUndo(3, false);
        lines->to().setSelectionRecordUndo(*table->locationOfColumn(to.get()), false);
        auto connection = DataDrawingCommand::createNewFor<KRConnectionCommand>(graph);
        graph->appendCommand(connection);
        // Only coordinates 0 and 3 get a column; 1 and 2 keep the state of a new command and have
        // to survive the save in that state too.
        connection->coordinate(0).setSelectionRecordUndo(*table->locationOfColumn(at.get()), false);
        connection->coordinate(3).setSelectionRecordUndo(*table->locationOfColumn(to.get()), false);
        connection->endCaps().setTagRecordUndo(3, false);
        const platform::PropertyList lineList = lines->propertyList(platform::PropertyList());
        const platform::PropertyList connectionList = connection->propertyList(platform::PropertyList());

        const std::string path = (folder / name).string();
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
        auto back = AmbrelDocument::openDocument(path, &error);
        ASSERT_TRUE(back) << error;
        KRLinesCommand* readLines = nullptr;
        KRConnectionCommand* readConnection = nullptr;
        // One pass finds both commands. The graph also holds its head commands, which fail both
        // casts and are skipped. Were there several of a kind, the last would win.
        for (const auto& c : static_cast<KRGraphEntry*>(back->graphNumber(0))->drawing()->commandList()) {
            if (auto* l = dynamic_cast<KRLinesCommand*>(c.get())) readLines = l;
            if (auto* k = dynamic_cast<KRConnectionCommand*>(c.get())) readConnection = k;
        }
        ASSERT_TRUE(readLines && readConnection);
        EXPECT_EQ(platform::PropertyListCodec::toXML(withoutColumnSerials(readLines->propertyList(platform::PropertyList()))),
                  platform::PropertyListCodec::toXML(withoutColumnSerials(lineList)));
        EXPECT_EQ(platform::PropertyListCodec::toXML(
                      withoutColumnSerials(readConnection->propertyList(platform::PropertyList()))),
                  platform::PropertyListCodec::toXML(withoutColumnSerials(connectionList)));
        readLines->updateCacheXLinearYLinear(true, true);
        const VQBoundingRange x = readLines->domainRangeXLinearYLinear(true, true);
        // The column to holds 2, 8 and 18, giving 2 to 18. The column at starts at 1, so a minimum
        // of 2 shows that its values do not enter this range.
        EXPECT_EQ(std::pair(x.minR, x.maxR), std::pair(2.0, 18.0)) << "the To ends, from -inf";
        readConnection->updateCacheXLinearYLinear(true, true);
        ASSERT_TRUE(readConnection->rowTable());
        // Both chosen columns have three rows, and the table has one entry for each.
        EXPECT_EQ(readConnection->rowTable()->size(), 3u);
    }
}

}  // namespace
