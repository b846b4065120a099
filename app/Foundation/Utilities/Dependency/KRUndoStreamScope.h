#pragma once
// One undo stream of a document (none: nothing) for the scope's lifetime,
// so that what is changed inside it is one step of the document's undo. A
// scope opened while the document's stream is already open (a change made
// of changes that each open their own) folds into that stream: only the
// scope that opened it closes it.
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class KRUndoStreamScope {
public:
    explicit KRUndoStreamScope(KRDocumentLink* document)
        : document_(document && !document->hasStartedAnUndoStream() ? document : nullptr) {
        if (document_) document_->startingAnUndoStream();
    }
    ~KRUndoStreamScope() {
        if (document_) document_->endingAnUndoStream();
    }
    KRUndoStreamScope(const KRUndoStreamScope&) = delete;
    KRUndoStreamScope& operator=(const KRUndoStreamScope&) = delete;

private:
    KRDocumentLink* document_;
};
