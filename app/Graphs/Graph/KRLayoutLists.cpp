/*
 * Guards reads by a signed index: a bad one is reported under the caller's list name and yields 0
 * or false.
 */
#include "app/Graphs/Graph/KRLayoutLists.h"

#include <string>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

bool inRange(size_t size, long index, const char* name) {
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    VQMessageCenter::addMessage("Index " + std::to_string(index) + " out of range in " + name);
    return false;
}

}  // namespace

double KRLayoutEntry(const std::vector<double>& list, long index, const char* name) {
    return inRange(list.size(), index, name) ? list[static_cast<size_t>(index)] : 0;
}

bool KRLayoutFlag(const std::vector<bool>& list, long index, const char* name) {
    // The && tests the range first, so the list isn't read at a bad index.
    return inRange(list.size(), index, name) && list[static_cast<size_t>(index)];
}
