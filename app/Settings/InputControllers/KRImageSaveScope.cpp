/*
 * Keeps a per-thread stack of save scopes linked through outer_: a new scope becomes current, and
 * its destructor restores the one before.
 */
#include "app/Settings/InputControllers/KRImageSaveScope.h"

namespace {
thread_local KRImageSaveScope* innermost = nullptr;
}

KRImageSaveScope::KRImageSaveScope(platform::PropertyList* saveContext, VQDataStorage* dataFile)
    : context_(saveContext), dataFile_(dataFile), outer_(innermost) {
    innermost = this;
}

KRImageSaveScope::~KRImageSaveScope() { innermost = outer_; }

KRImageSaveScope* KRImageSaveScope::current() { return innermost; }
