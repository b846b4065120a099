/*
 * Keeps a single manager in a function-local static, created when first asked for.
 */
#include "app/Utilities/KRMemoryManager.h"

KRMemoryManager& KRMemoryManager::sharedManager() {
    static KRMemoryManager manager;
    return manager;
}
