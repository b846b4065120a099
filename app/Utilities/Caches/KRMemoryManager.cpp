/*
 * Returns the one manager of the process, built on the first call.
 */
#include "app/Utilities/Caches/KRMemoryManager.h"

KRMemoryManager& KRMemoryManager::sharedManager() {
    static KRMemoryManager manager;
    return manager;
}
