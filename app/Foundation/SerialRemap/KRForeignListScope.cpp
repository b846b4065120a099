#include "app/Foundation/SerialRemap/KRForeignListScope.h"

namespace {
int& depth() {
    static int open = 0;
    return open;
}
}  // namespace

KRForeignListScope::KRForeignListScope() { ++depth(); }

KRForeignListScope::~KRForeignListScope() { --depth(); }

bool KRForeignListScope::active() { return depth() > 0; }
