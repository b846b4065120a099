// The document as the delegate of its window.
#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"

// False also when there is no presentation controller, so the key then counts as not captured.
bool AmbrelDocument::captureEscapeKey(const platform::Event&) {
    KRPresentationController* presentations = KRPresentationController::shared();
    return presentations && presentations->captureEscapeKey();
}

void AmbrelDocument::setDocumentWindow(KRWindow* window) {
    // The old window is released only if this document is still its delegate; a delegate set since
    // by someone else stays. Passing null just detaches, as the destructor does.
    if (window_ && window_->delegate() == this) window_->setDelegate(nullptr);
    window_ = window;
    if (window_) window_->setDelegate(this);
}

// The model given before, if any, is destroyed here.
void AmbrelDocument::setWindowModel(std::unique_ptr<KRDocumentWindowModel> model) { windowModel_ = std::move(model); }

void AmbrelDocument::recalculateKeyViewLoop() {
    if (window_) window_->recalculateKeyViewLoop();
}

void AmbrelDocument::deactivateAllColorWells() {
    performSelectorOnAllListeners(KRDocumentNotice::DeactivateAllColorWells,
                                  &KRDocumentListener::deactivateAllColorWells);
}

void AmbrelDocument::openParameterDrawer() {
    parameterDrawerOpen_ = true;
    // The window decides: in its full-screen layout the definitions open in
    // their tab and the left panel keeps its own state.
    if (windowModel_) windowModel_->openParameterDrawer();
    else viewOnLeftOpen_ = true;
}

// The counterpart of openParameterDrawer: the drawer's own flag changes in both cases, but
// viewOnLeftOpen_ only when there is no window model to decide.
void AmbrelDocument::closeParameterDrawer() {
    parameterDrawerOpen_ = false;
    if (windowModel_) windowModel_->closeParameterDrawer();
    else viewOnLeftOpen_ = false;
}

void AmbrelDocument::displayViewInTopLeft(const std::string& layout) {
    // Without a window model the request is dropped, not kept for later.
    if (windowModel_) windowModel_->displayViewInTopLeft(layout);
}

void AmbrelDocument::hideViewInTopLeft() {
    if (windowModel_) windowModel_->hideViewInTopLeft();
}
