/*
 * Counts the open scopes of the running thread, so active() stays true until the outermost one
 * closes.
 */
#include "app/Foundation/SerialRemap/KRDocumentSaveScope.h"

namespace {
int& documentSaveDepth() {
    thread_local int open = 0;
    return open;
}
}  // namespace

KRDocumentSaveScope::KRDocumentSaveScope() { ++documentSaveDepth(); }

KRDocumentSaveScope::~KRDocumentSaveScope() { --documentSaveDepth(); }

bool KRDocumentSaveScope::active() { return documentSaveDepth() > 0; }
