// What the desktop asks of the program as a whole: open a file it was handed,
// and whether it may quit while documents hold unsaved changes.
#include <string>
#include <vector>

#include "app/Application/VQAmbrelApp.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/DocumentController/MBDocumentController.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"

bool VQAmbrelApp::applicationOpenFile(const std::string& path) {
    std::string error;
    if (MBDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(path, true, &error)) return true;
    VQMessageCenter::addMessage(error.empty() ? "The file \"" + path + "\" could not be opened." : error);
    return false;
}

bool VQAmbrelApp::applicationShouldTerminate() {
    // A snapshot: a review may close documents.
    const std::vector<AmbrelDocument*> documents = MBDocumentController::sharedDocumentController().documents();
    for (AmbrelDocument* document : documents) {
        if (!document->hasUnautosavedChanges()) continue;
        // Nobody to ask: nothing is thrown away unasked.
        if (!unsavedReview_) return false;
        switch (unsavedReview_(*document)) {
            case UnsavedChoice::Discard: break;
            case UnsavedChoice::Cancel: return false;
            case UnsavedChoice::Save: {
                std::string error;
                if (!document->saveDocument(&error)) {
                    VQMessageCenter::addMessage("The program keeps running: a document could not be saved. " + error);
                    return false;
                }
                break;
            }
        }
    }
    return true;
}

void VQAmbrelApp::callbackFromOrphanCheck() { platform::SystemLog::write("orphan callback"); }
