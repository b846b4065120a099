#pragma once
// While a document is written to a file (saved, saved to, autosaved, written
// by the batch mode), the lists its objects give are read back by other
// processes: references are written in their saved forms (positions), never
// as the identity numbers of this process, which belong to copies inside the
// running program (the clipboard, undo records, cloned graphs). Owners pass
// no save context to their inputs while saving, as they do for those copies;
// this scope (active()) tells the two apart.
#include "app/Foundation/SerialRemap/KRScopedFlag.h"

class KRDocumentSaveScope : public KRScopedFlag<KRDocumentSaveScope> {};
