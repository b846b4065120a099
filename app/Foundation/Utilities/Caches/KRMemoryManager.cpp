/*
 * Makes the one manager on first call, even when threads race.
 */
#include "app/Foundation/Utilities/Caches/KRMemoryManager.h"

KRMemoryManager& KRMemoryManager::sharedManager() {
    static KRMemoryManager manager;
    return manager;
}
