#include "app/MBSources/Commands/MBCommandKinds.h"

#include "app/MBSources/Commands/MBAxisCommand.h"
#include "app/MBSources/Commands/MBCanvasCommand.h"
#include "app/MBSources/Commands/MBPlotCommand.h"
#include "app/MBSources/Commands/MBPointsCommand.h"
#include "app/MBSources/Commands/MBStylesCommand.h"
#include "app/MBSources/Commands/MBTextCommand.h"

namespace {

template <class Wrapper>
MBCommand::Factory factory() {
    return [](std::weak_ptr<MBControllerLink> controller, std::weak_ptr<DataDrawingCommand> command) {
        return std::make_shared<Wrapper>(std::move(controller), std::move(command));
    };
}

}  // namespace

void MBCommandKinds::registerStandardWrappers() {
    MBCommand::registerWrapperForType("Style Settings", factory<MBStylesCommand>());
    MBCommand::registerWrapperForType("Canvas Settings", factory<MBCanvasCommand>());
    MBCommand::registerWrapperForType("Main Axis", factory<MBAxisCommand>());
    MBCommand::registerWrapperForType("Multiple Lines", factory<MBTextCommand>());
    MBCommand::registerWrapperForType("Scatter", factory<MBPointsCommand>());
    MBCommand::registerWrapperForType("Plot", factory<MBPlotCommand>());
}
