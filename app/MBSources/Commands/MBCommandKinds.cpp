/*
 * Fills MBCommand's registry so that a drawing command of a given type string is wrapped in the
 * class with the matching accessors. A small template turns each wrapper class into a factory, and
 * registerStandardWrappers pairs these factories with the type strings. Nothing here is registered
 * until that method runs, so it has to come before the first wrapper is asked for. The strings are
 * the keys; a class name is no sure guide to its type.
 */
#include "app/MBSources/Commands/MBCommandKinds.h"

#include "app/MBSources/Commands/MBAxisCommand.h"
#include "app/MBSources/Commands/MBBarCommand.h"
#include "app/MBSources/Commands/MBBarsCommand.h"
#include "app/MBSources/Commands/MBBoxCommand.h"
#include "app/MBSources/Commands/MBCanvasCommand.h"
#include "app/MBSources/Commands/MBFitCommand.h"
#include "app/MBSources/Commands/MBFunctionCommand.h"
#include "app/MBSources/Commands/MBGraphicCommand.h"
#include "app/MBSources/Commands/MBHistogramCommand.h"
#include "app/MBSources/Commands/MBLabelCommand.h"
#include "app/MBSources/Commands/MBLegendCommand.h"
#include "app/MBSources/Commands/MBLinesCommand.h"
#include "app/MBSources/Commands/MBMagnifyCommand.h"
#include "app/MBSources/Commands/MBPlotCommand.h"
#include "app/MBSources/Commands/MBPlotsCommand.h"
#include "app/MBSources/Commands/MBPointsCommand.h"
#include "app/MBSources/Commands/MBRangeCommand.h"
#include "app/MBSources/Commands/MBScalarFieldCommand.h"
#include "app/MBSources/Commands/MBStockCommand.h"
#include "app/MBSources/Commands/MBStylesCommand.h"
#include "app/MBSources/Commands/MBTextCommand.h"

namespace {

// Gives one factory per wrapper class. The class needs a constructor that takes the weak
// controller and the weak command, in this order, or the instantiation does not compile.
template <class Wrapper>
MBCommand::Factory factory() {
    // Both links arrive weak and are moved on, so the factory itself keeps neither the controller
    // nor the command alive.
    return [](std::weak_ptr<MBControllerLink> controller, std::weak_ptr<DataDrawingCommand> command) {
        return std::make_shared<Wrapper>(std::move(controller), std::move(command));
    };
}

}  // namespace

void MBCommandKinds::registerStandardWrappers() {
    MBCommand::registerWrapperForType("Style Settings", factory<MBStylesCommand>());
    MBCommand::registerWrapperForType("Canvas Settings", factory<MBCanvasCommand>());
    MBCommand::registerWrapperForType("Main Axis", factory<MBAxisCommand>());
    // The class differs from the type's wording here: "Multiple Lines" gets the text wrapper,
    // while the plain "Lines" further down gets MBLinesCommand.
    MBCommand::registerWrapperForType("Multiple Lines", factory<MBTextCommand>());
    MBCommand::registerWrapperForType("Scatter", factory<MBPointsCommand>());
    MBCommand::registerWrapperForType("Plot", factory<MBPlotCommand>());
    // "Bars" and "Simple Bars" are separate types: MBBarCommand serves this one, MBBarsCommand the
    // other. Swapping the two would still compile.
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
