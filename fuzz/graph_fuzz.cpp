// Reads arbitrary bytes as a stored graph (the way a document's list of
// graphs reaches a graph: a reference to a graph file, an inline dictionary
// or a bare array of command lists), builds the commands through the
// command registry, asks the filters, runs the data step of a drawing pass
// (every command brings its data up to date: columns read, functions
// sampled), asks the ranges, the main axis's padding and ticks, and writes
// the graph's property list again. The graph is then laid out and drawn
// once, so that the commands draw what they read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

#include "fuzz/FuzzFonts.h"
#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"

AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH("graph_fuzz")

// Text is measured on these paths: the fonts are loaded before the first
// input, and fontconfig's own allocations stay out of the leak checks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    return 0;
}

// A stored graph with the polar mark, read as the documents read it: the
// polar graph's registry, its r range (which brings the plots' data up to
// date), the axis's ticks, the property list again and one drawing.
static void readPolar(const platform::PropertyList& stored) {
    auto graph = std::make_shared<DataDocumentDrawingPolar>();
    graph->fillFromPropertyList(stored);
    (void)graph->commandsThatAreNotExcluded();
    const VQBoundingRange r = graph->rRange();
    if (KRAxisSettingsPolar* axis = graph->axisController()) {
        (void)axis->computeRAxisTicks(r, 150);
        (void)axis->computeThetaAxisTicksRadius(150, 150);
    }
    (void)graph->inlinePropertyList(platform::PropertyList());
    (void)graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr);
    graph->removeAllDrawingCommands();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto plist = platform::PropertyListCodec::fromData(data, size);
    if (!plist) return 0;
    if (DataDocumentDrawingPolar::isStoredPolarGraph(*plist)) {
        readPolar(*plist);
        ambrel_fuzz::forgetMessages();
        return 0;
    }
    auto graph = std::make_shared<DataDocumentDrawingGraph>();
    // No package: a reference to a graph file counts as missing.
    graph->fillFromPropertyList(*plist, std::nullopt);
    (void)graph->commandsThatAreNotExcluded();
    (void)graph->commandsForRange();
    (void)graph->commandsThatAreExcluded();
    (void)graph->commandsThatAreNotHiddenOrExcluded();
    graph->updateCommandData();
    (void)graph->xRangeForAxis(0);
    (void)graph->yRangeForAxis(0);
    if (KRAxisSettings* axis = graph->mainAxisCommand()) {
        VQBoundingRange range = axis->padXIfNeeded(VQBoundingRangeCreate(-3, 7), false);
        (void)axis->computeXAxisTicksForRange(axis->cropXRange(range), true, 300);
        (void)axis->computeYAxisTicksForRange(axis->padYIfNeeded(VQBoundingRangeCreate(1, 1000), false), true, 200);
    }
    (void)graph->inlinePropertyList(platform::PropertyList());
    (void)graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr);
    graph->removeAllDrawingCommands();
    ambrel_fuzz::forgetMessages();
    return 0;
}
