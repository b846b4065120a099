#pragma once
// One undo stream of a document (none: nothing) for the scope's lifetime,
// so that what is changed inside it is one step of the document's undo.
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class KRUndoStreamScope {
public:
    explicit KRUndoStreamScope(KRDocumentLink* document) : document_(document) {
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
