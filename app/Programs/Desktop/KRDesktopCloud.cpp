/*
 * Joins the cloud windows to the display: the controller's request to show the images ends in one
 * shared window, and the share window is shown for the document handed in. The function given to
 * the controller stays there until closeCloudWindows takes it out.
 */
#include "app/Programs/Desktop/KRDesktopCloud.h"

#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Cloud/KRCloudImagesWindow.h"
#include "app/Windows/Cloud/KRShareExampleWindow.h"
#include "app/Windows/DocumentController/MBDocumentController.h"

void KRDesktopCloud::installCloudWindows(VQAmbrelApp& app) {
    KRAmbrelCloudController::setWindowShower([&app] { KRDesktopCloud::showCloudImagesOnScreen(app); });
}

void KRDesktopCloud::showCloudImagesOnScreen(VQAmbrelApp& app) {
    KRCloudImagesWindow::shared().show(app.cloudController(), [] {
        return MBDocumentController::sharedDocumentController().currentDocument();
    });
}

void KRDesktopCloud::showShareExampleOnScreen(AmbrelDocument& document) {
    KRShareExampleWindow::shared().show(document);
}

bool KRDesktopCloud::closeCloudWindow(const platform::Window* window) {
    return KRCloudImagesWindow::shared().closeIfShownAs(window) || KRShareExampleWindow::shared().closeIfShownAs(window);
}

void KRDesktopCloud::closeCloudWindows() {
    // The function goes first: it holds the application by reference, so it must not outlive it.
    KRAmbrelCloudController::setWindowShower(nullptr);
    KRCloudImagesWindow::shared().close();
    KRShareExampleWindow::shared().close();
}
