/*
 * Writes the value between the start and end of an undo stream when there is a document, and with
 * no stream around it otherwise.
 */
#include "app/Graphs/Commands/Shared/KRClickOverwrite.h"

#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

bool KRClickOverwrite(KRDocumentLink* doc, KRVariableLink* variable, const char* setter,
                      const platform::PropertyList& value) {
    if (!variable || !variable->answersOperation(setter)) return false;
    // Leaves before the undo stream is opened. Only texts are compared, so an equal number or date
    // is written again.
    if (value.isString() && variable->isString() && variable->valueOfString() == value.asString()) return true;
    if (doc) doc->startingAnUndoStream();
    variable->performOperation(setter, value);
    if (doc) doc->endingAnUndoStream();
    return true;
}
