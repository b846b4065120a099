#include "app/Model/CommandBase/Presentation/KRWindowForPresentation.h"

#include "app/Model/CommandBase/Presentation/KRPresentationController.h"

void KRWindowForPresentation::toggleFullScreen() {
    KRPresentationController* presentations = KRPresentationController::shared();
    if (isFullScreen() && fullScreenScreen() && presentations && presentations->captureEscapeKey()) return;
    Window::toggleFullScreen();
}
