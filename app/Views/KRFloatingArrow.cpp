/*
 * Keeps the one arrow as a view pointer in a function-local static, where null means that no arrow
 * is shown.
 */
#include "app/Views/KRFloatingArrow.h"

namespace {
struct ArrowState {
    const platform::View* view = nullptr;
    int count = 0;
};
ArrowState& state() {
    static ArrowState s;
    return s;
}
}  // namespace

void KRFloatingArrow::createArrowForView(const platform::View* view) {
    removeArrow();
    // A null view only closes the previous arrow and doesn't count as one shown.
    if (!view) return;
    state().view = view;
    ++state().count;
}

void KRFloatingArrow::removeArrow() { state().view = nullptr; }
bool KRFloatingArrow::isShown() { return state().view != nullptr; }
const platform::View* KRFloatingArrow::pointsAt() { return state().view; }
int KRFloatingArrow::shownCount() { return state().count; }
void KRFloatingArrow::resetForTesting() { state() = ArrowState{}; }
