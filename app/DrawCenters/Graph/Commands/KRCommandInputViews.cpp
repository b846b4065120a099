/*
 * Walks a command's inputs by name to move or disconnect their views. A name that finds no input
 * in either command is skipped, so the two need not match.
 */
#include "app/DrawCenters/Graph/Commands/KRCommandInputViews.h"

#include "app/DrawCenters/Shared/DataDrawingCommand.h"

void KRMoveInputViews(DataDrawingCommand& to, const DataDrawingCommand& from) {
    for (const std::string& name : to.objectNames())
        if (KRInputController* mine = to.objectWithName(name))
            if (KRInputController* theirs = from.objectWithName(name)) mine->moveUIFrom(theirs);
}

void KRDisconnectInputViews(DataDrawingCommand& command) {
    for (const std::string& name : command.objectNames())
        if (KRInputController* input = command.objectWithName(name)) input->disconnectUI();
}
