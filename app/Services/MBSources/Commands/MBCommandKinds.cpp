/*
 * Fills the wrapper factory's tables, pairing the name of a command type with a function that
 * builds the wrapper class for it. The factory() template yields one such function per wrapper
 * class, and registerStandardWrappers hands them to MBCommand row by row. No wrapper is built
 * while registering; one comes into being only when a stored function is called with a controller
 * and a drawing command. Most rows leave the table argument at its default, and one names the
 * graph table instead.
 */
#include "app/Services/MBSources/Commands/MBCommandKinds.h"

#include "app/Services/MBSources/Commands/MBAxisCommand.h"
#include "app/Services/MBSources/Commands/MBBarCommand.h"
#include "app/Services/MBSources/Commands/MBBarsCommand.h"
#include "app/Services/MBSources/Commands/MBBoxCommand.h"
#include "app/Services/MBSources/Commands/MBCanvasCommand.h"
#include "app/Services/MBSources/Commands/MBFitCommand.h"
#include "app/Services/MBSources/Commands/MBFunctionCommand.h"
#include "app/Services/MBSources/Commands/MBGraphicCommand.h"
#include "app/Services/MBSources/Commands/MBHistogramCommand.h"
#include "app/Services/MBSources/Commands/MBLabelCommand.h"
#include "app/Services/MBSources/Commands/MBLegendCommand.h"
#include "app/Services/MBSources/Commands/MBLinesCommand.h"
#include "app/Services/MBSources/Commands/MBMagnifyCommand.h"
#include "app/Services/MBSources/Commands/MBPlotCommand.h"
#include "app/Services/MBSources/Commands/MBPlotsCommand.h"
#include "app/Services/MBSources/Commands/MBPointsCommand.h"
#include "app/Services/MBSources/Commands/MBRangeCommand.h"
#include "app/Services/MBSources/Commands/MBScalarFieldCommand.h"
#include "app/Services/MBSources/Commands/MBStockCommand.h"
#include "app/Services/MBSources/Commands/MBStylesCommand.h"
#include "app/Services/MBSources/Commands/MBTextCommand.h"

namespace {

// Builds the creation function for one wrapper class. The lambda captures nothing, so it depends
// on no object that could go away before it is called. Wrapper must be constructible from the two
// weak pointers in this order, controller first; a class without such a constructor fails to
// compile once a row below asks for it.
template <class Wrapper>
MBCommand::Factory factory() {
    return [](std::weak_ptr<MBControllerLink> controller, std::weak_ptr<DataDrawingCommand> command) {
        // Moving passes the weak references on, so this function takes no share in owning the
        // controller or the drawing command.
        return std::make_shared<Wrapper>(std::move(controller), std::move(command));
    };
}

}  // namespace

void MBCommandKinds::registerStandardWrappers() {
    MBCommand::registerWrapperForType("Style Settings", factory<MBStylesCommand>());
    MBCommand::registerWrapperForType("Canvas Settings", factory<MBCanvasCommand>());
    MBCommand::registerWrapperForType("Main Axis", factory<MBAxisCommand>());
    // Type names and class names do not always run parallel: "Multiple Lines" gets the text
    // wrapper, while "Lines" further down gets MBLinesCommand.
    MBCommand::registerWrapperForType("Multiple Lines", factory<MBTextCommand>());
    MBCommand::registerWrapperForType("Scatter", factory<MBPointsCommand>());
    MBCommand::registerWrapperForType("Plot", factory<MBPlotCommand>());
    // "Bars" pairs with the singular MBBarCommand and "Simple Bars" with the plural MBBarsCommand,
    // so take care not to swap the two.
    MBCommand::registerWrapperForType("Bars", factory<MBBarCommand>());
    MBCommand::registerWrapperForType("Label", factory<MBLabelCommand>());
    MBCommand::registerWrapperForType("Histogram", factory<MBHistogramCommand>());
    MBCommand::registerWrapperForType("Fit", factory<MBFitCommand>());
    MBCommand::registerWrapperForType("Function", factory<MBFunctionCommand>());
    MBCommand::registerWrapperForType("Range", factory<MBRangeCommand>());
    // No row of the interface's table leads to the box wrapper; it is given
    // here so that a box command gets its own accessors.
    MBCommand::registerWrapperForType("Box", factory<MBBoxCommand>());
    MBCommand::registerWrapperForType("Legend", factory<MBLegendCommand>());
    MBCommand::registerWrapperForType("Plots", factory<MBPlotsCommand>());
    MBCommand::registerWrapperForType("Lines", factory<MBLinesCommand>());
    MBCommand::registerWrapperForType("Simple Bars", factory<MBBarsCommand>());
    MBCommand::registerWrapperForType("Stock", factory<MBStockCommand>());
    // A zoom box goes by either name.
    MBCommand::registerWrapperForType("Magnify", factory<MBMagnifyCommand>());
    MBCommand::registerWrapperForType("Zoom", factory<MBMagnifyCommand>());
    // Scalar fields are made only through a graph wrapper.
    MBCommand::registerWrapperForType("Scalar Field", factory<MBScalarFieldCommand>(), MBCommand::Tables::Graph);
    // As with the box, no row of the table names the anchored image; it gets its accessors here.
    MBCommand::registerWrapperForType("Anchored Image", factory<MBGraphicCommand>());
}
