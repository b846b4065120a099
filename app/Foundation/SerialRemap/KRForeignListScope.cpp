/*
 * Keeps a count per thread instead of a plain flag, so closing an inner scope leaves the outer one
 * in force.
 */
#include "app/Foundation/SerialRemap/KRForeignListScope.h"

namespace {
int& foreignListDepth() {
    thread_local int open = 0;
    return open;
}
}  // namespace

KRForeignListScope::KRForeignListScope() { ++foreignListDepth(); }

KRForeignListScope::~KRForeignListScope() { --foreignListDepth(); }

bool KRForeignListScope::active() { return foreignListDepth() > 0; }
