#pragma once
// What a click action does to a variable: the clicked value written through
// the variable's own undoable setter for that kind ("setNumber:recordUndo:",
// "setDate:recordUndo:", "setString:recordUndo:"), as one undo step.
#include "platform/PropertyList/PropertyList.h"

class KRDocumentLink;
class KRVariableLink;

// YES when the click is handled. A missing variable, or one without that
// setter, leaves it unhandled; a text equal to the variable's current one is
// not set again but still counts.
bool KRClickOverwrite(KRDocumentLink* document, KRVariableLink* variable, const char* setter,
                      const platform::PropertyList& value);
