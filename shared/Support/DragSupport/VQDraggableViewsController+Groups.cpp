// Groups inside the flat list: a counter rises at each group start and falls
// at each group end; a start's matching end is where the counter returns to
// the value it had before the start.
#include <algorithm>

#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }
int32_t kindOf(const VQEntryPtr& e) { return e ? e->collapserType() : 0; }
bool isOpen(const VQEntryPtr& e) {
    return !e->answersEntryOperation(VQEntryOperation::CollapserOpen) || e->collapserOpen();
}
}  // namespace

int32_t VQDraggableViewsController::depthOfController(const VQDraggableEntry* entry) const {
    int32_t depth = 0;
    for (const auto& e : controllers_) {
        if (e.get() == entry) return depth;
        int32_t k = kindOf(e);
        if (k == 1) ++depth;
        if (k == 2) --depth;
    }
    return 0;
}

VQEntryPtr VQDraggableViewsController::groupForController(const VQDraggableEntry* entry) const {
    int64_t at = indexOfController(entry);
    if (at == kNotFound) return nullptr;
    for (int64_t i = at - 1; i >= 0; --i) {
        const auto& e = controllers_[static_cast<size_t>(i)];
        int32_t k = kindOf(e);
        if (k == 1) return e;
        if (k == 2) {
            // Skip back over the whole group this end closes.
            int64_t count = 1;
            while (count > 0 && --i >= 0) {
                int32_t kk = kindOf(controllers_[static_cast<size_t>(i)]);
                if (kk == 2) ++count;
                if (kk == 1) --count;
            }
            if (i < 0) return nullptr;
        }
    }
    return nullptr;
}

VQListRange VQDraggableViewsController::rangeOfGroupForController(const VQDraggableEntry* start) const {
    int64_t at = indexOfController(start);
    if (at == kNotFound) return {kNotFound, 0};
    int64_t location = 0;
    int64_t counter = 0;
    for (int64_t i = at; i >= 0; --i) {
        int32_t k = kindOf(controllers_[static_cast<size_t>(i)]);
        if (k == 2) ++counter;
        if (k == 1) {
            if (counter == 0) {
                location = i;
                break;
            }
            --counter;
        }
    }
    const int64_t n = numberOfControllers();
    if (location == 0) return {0, n};
    int64_t end = n - 1;
    counter = 0;
    for (int64_t i = at; i < n; ++i) {
        int32_t k = kindOf(controllers_[static_cast<size_t>(i)]);
        if (k == 1) ++counter;
        if (k == 2 && --counter == 0) {
            end = i;
            break;
        }
    }
    return {location, end - location + 1};
}

std::vector<VQEntryPtr> VQDraggableViewsController::contiguousControllersBasedOn(
    const std::vector<VQEntryPtr>& entries) const {
    if (entries.empty()) return entries;
    const int64_t n = numberOfControllers();
    int64_t first = indexOfController(entries.front().get());
    if (first == kNotFound) return {};
    int64_t last = indexOfController(entries.back().get());
    auto step = [this](int64_t i) {
        int32_t k = kindOf(controllers_[static_cast<size_t>(i)]);
        return k == 1 ? 1 : (k == 2 ? -1 : 0);
    };
    int64_t count = 0;
    int64_t endAfter;
    if (last == kNotFound || last < first) {
        for (int64_t i = first; i < n; ++i) count += step(i);
        endAfter = n;
    } else {
        for (int64_t i = first; i <= last; ++i) count += step(i);
        endAfter = last + 1;
        while (count > 0 && endAfter < n) count += step(endAfter++);
    }
    int64_t begin = first;
    if (count < 0 && first > 1) {
        while (count < 0 && begin > 1) count += step(--begin);
    }
    return {controllers_.begin() + begin, controllers_.begin() + endAfter};
}

bool VQDraggableViewsController::danglingOpenCollapser(const std::vector<VQEntryPtr>& entries) {
    int64_t counter = 0;
    for (const auto& e : entries) {
        int32_t k = kindOf(e);
        if (k == 1) --counter;
        if (k == 2) {
            if (counter >= 0) return true;  // an end without its start
            ++counter;
        }
    }
    return counter != 0;
}

int64_t VQDraggableViewsController::matchingEndFrom(int64_t start) const {
    int64_t count = 0;
    const int64_t n = numberOfControllers();
    for (int64_t i = start; i < n; ++i) {
        int32_t k = kindOf(controllers_[static_cast<size_t>(i)]);
        if (k == 1) ++count;
        else if (k != 0) --count;
        if (count == 0) return i;
    }
    return n - 1;
}

std::vector<VQEntryPtr> VQDraggableViewsController::entriesInACollapser(const VQDraggableEntry* start) const {
    int64_t at = indexOfController(start);
    if (at == kNotFound || kindOf(controllers_[static_cast<size_t>(at)]) != 1) {
        emptyReport();
        return {};
    }
    int64_t end = matchingEndFrom(at);
    return {controllers_.begin() + at, controllers_.begin() + end + 1};
}

std::vector<VQEntryPtr> VQDraggableViewsController::entriesInsideACollapser(const VQDraggableEntry* start) const {
    std::vector<VQEntryPtr> out;
    for (const auto& e : entriesInACollapser(start))
        if (kindOf(e) == 0) out.push_back(e);
    return out;
}

std::optional<std::vector<VQEntryPtr>> VQDraggableViewsController::entriesThatAreDraggedWith(
    const VQEntryPtr& entry, bool expandGroups) const {
    std::vector<VQEntryPtr> base;
    if (!entry) {
        base = selectedControllers_;
    } else if (selectedControllers_.empty()) {
        base = {entry};
    } else {
        base = selectedControllers_;
        if (std::find(base.begin(), base.end(), entry) == base.end()) {
            emptyReport();
            base.push_back(entry);
        }
    }
    bool anyMarker = std::any_of(base.begin(), base.end(), [](const VQEntryPtr& e) { return kindOf(e) != 0; });
    if (!expandGroups || !anyMarker) return base;
    std::vector<VQEntryPtr> set;
    auto add = [&set](const VQEntryPtr& e) {
        if (std::find(set.begin(), set.end(), e) == set.end()) set.push_back(e);
    };
    for (const auto& e : base) {
        add(e);
        if (kindOf(e) == 1) {
            int64_t at = indexOfController(e.get());
            if (at == kNotFound) continue;
            int64_t end = matchingEndFrom(at);
            for (int64_t i = at + 1; i <= end; ++i) add(controllers_[static_cast<size_t>(i)]);
        }
    }
    if (set.size() == 1) return set;
    for (const auto& e : base) {
        if (kindOf(e) != 2) continue;
        int64_t at = indexOfController(e.get());
        if (at == kNotFound) continue;
        int64_t count = 0;
        bool found = false;
        for (int64_t i = at; i >= 0; --i) {
            int32_t k = kindOf(controllers_[static_cast<size_t>(i)]);
            if (k == 2) ++count;
            if (k == 1 && --count == 0) {
                found = true;
                break;
            }
        }
        if (!found) {
            emptyReport();
            return std::nullopt;
        }
    }
    std::sort(set.begin(), set.end(), [this](const VQEntryPtr& a, const VQEntryPtr& b) {
        return indexOfController(a.get()) < indexOfController(b.get());
    });
    return set;
}

std::optional<std::vector<VQEntryPtr>> VQDraggableViewsController::selectedControllersInIncreasingOrderWith(
    const VQEntryPtr& entry, bool expandGroups) const {
    auto set = entriesThatAreDraggedWith(entry, expandGroups);
    if (!set) return std::nullopt;
    std::stable_sort(set->begin(), set->end(), [this](const VQEntryPtr& a, const VQEntryPtr& b) {
        return indexOfController(a.get()) < indexOfController(b.get());
    });
    return set;
}

int64_t VQDraggableViewsController::numberOfShownViews() const {
    int64_t shown = 0;
    const int64_t n = numberOfControllers();
    for (int64_t i = 0; i < n; ++i) {
        ++shown;
        const auto& e = controllers_[static_cast<size_t>(i)];
        if (kindOf(e) == 1 && !isOpen(e)) i = matchingEndFrom(i);
    }
    return shown;
}

int64_t VQDraggableViewsController::fromViewNumberToListNumber(int64_t viewNumber) const {
    if (viewNumber < 0) return kNotFound;
    int64_t view = 0;
    const int64_t n = numberOfControllers();
    for (int64_t i = 0; i < n; ++i) {
        if (view == viewNumber) return i;
        ++view;
        const auto& e = controllers_[static_cast<size_t>(i)];
        if (kindOf(e) == 1 && !isOpen(e)) i = matchingEndFrom(i);
    }
    return n;
}

void VQDraggableViewsController::setOpenCollapserForToStateRecursively(const VQEntryPtr& start, bool state,
                                                                       bool recursively) {
    int64_t at = indexOfController(start.get());
    if (at == kNotFound) return;
    if (kindOf(start) != 1 || !start->answersEntryOperation(VQEntryOperation::SetOpenCollapser)) {
        emptyReport();
        return;
    }
    start->setOpenCollapser(state);
    bool changedNested = false;
    int64_t depth = 0;
    const int64_t n = numberOfControllers();
    for (int64_t i = at + 1; i < n; ++i) {
        const auto& e = controllers_[static_cast<size_t>(i)];
        int32_t k = kindOf(e);
        if (k == 2) {
            if (depth == 0) break;
            --depth;
        } else if (k == 1) {
            bool settable = e->answersEntryOperation(VQEntryOperation::SetOpenCollapser) &&
                            e->answersEntryOperation(VQEntryOperation::CollapserOpen);
            if (!settable) {
                VQMessageCenter::seriousErrorMessage("Can not open collapser");
                ++depth;
            } else if (e->collapserOpen() != state) {
                e->setOpenCollapser(state);
                changedNested = true;
                ++depth;
            } else {
                i = matchingEndFrom(i);  // already in that state: skip its content
            }
        }
    }
    if (changedNested) resetViews();
}

void VQDraggableViewsController::makeSureEntryIsVisible(const VQEntryPtr& entry) {
    int64_t at = indexOfController(entry.get());
    if (at == kNotFound) {
        emptyReport();
        return;
    }
    bool opened = false;
    for (int64_t i = at - 1; i >= 0; --i) {
        const auto& e = controllers_[static_cast<size_t>(i)];
        int32_t k = kindOf(e);
        if (k == 1 && !isOpen(e)) {
            if (e->answersEntryOperation(VQEntryOperation::SetOpenCollapser)) {
                e->setOpenCollapser(true);
                opened = true;
            } else {
                VQMessageCenter::seriousErrorMessage("Can not open collapser");
            }
        } else if (k == 2) {
            int64_t count = 1;
            while (count > 0 && --i >= 0) {
                int32_t kk = kindOf(controllers_[static_cast<size_t>(i)]);
                if (kk == 2) ++count;
                if (kk == 1) --count;
            }
        }
    }
    if (opened) {
        resetViews();
        forceViewReset();
    }
}
