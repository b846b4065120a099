/*
 * Passes each focus move on to VQWindowAdditions with this window and the view, and ignores a null
 * view.
 */
#include "app/Views/KRWindow.h"

#include "shared/Support/Misc/VQWindowAdditions.h"

void KRWindow::selectKeyViewFollowingView(platform::View* view) {
    if (view) VQWindowAdditions::VQselectKeyViewFollowingView(*this, *view);
}

void KRWindow::selectKeyViewPrecedingView(platform::View* view) {
    if (view) VQWindowAdditions::VQselectKeyViewPrecedingView(*this, *view);
}
