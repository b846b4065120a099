// What the desktop asks of the program as a whole: open a file it was handed,
// and whether it may quit while documents hold unsaved changes.
#include <filesystem>
#include <string>
#include <vector>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/KRAutosaveFolder.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Opens a file for the desktop and decides whether the program may quit, reporting failures
// through the message centre. Quitting goes through the edited documents one by one and acts on
// the choice that unsavedReview_ returns for each. keepUnsavedChanges arrives at such a choice
// without asking anyone: a document with a file is to be saved there, an untitled one is written
// to the recovered documents folder.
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
        if (!document->isDocumentEdited()) continue;
        // Nobody to ask: nothing is thrown away unasked.
        if (!unsavedReview_) return false;
        // Each choice takes effect before the next document is looked at, so a Cancel at the third
        // leaves the first two already saved or discarded.
        switch (unsavedReview_(*document)) {
            case UnsavedChoice::Discard:
                MBDocumentController::sharedDocumentController().discardAutosave(*document);
                break;
            case UnsavedChoice::Cancel: return false;
            case UnsavedChoice::Save: {
                std::string error;
                if (!document->saveDocument(&error)) {
                    // A failed save stops the quit; going on would lose the changes.
                    VQMessageCenter::addMessage("The program keeps running: a document could not be saved. " + error);
                    return false;
                }
                break;
            }
        }
    }
    return true;
}

std::string VQAmbrelApp::recoveredDocumentsFolder() {
    return (std::filesystem::path(applicationSupportFolder()) / "Ambrel" / "Recovered Documents").string();
}

VQAmbrelApp::UnsavedChoice VQAmbrelApp::keepUnsavedChanges(AmbrelDocument& document) {
    // Nothing is written here for a document that has a file; the Save choice leaves that to the
    // caller.
    if (!document.documentFilePath().empty()) return UnsavedChoice::Save;
    const std::filesystem::path folder = recoveredDocumentsFolder();
    // A folder that already exists is no error. When it cannot be made, the test below skips the
    // write and the message takes its reason from this code, not from the empty write error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    // "Untitled 2026-12-20 12.30.05.ambrl", with " 2", " 3", ... when taken.
    const std::filesystem::path path = KRAutosaveFolder::unusedPath(folder.string(), "Untitled");
    if (ec || !document.writeToPathOfType(path.string(), "Ambrel Document",
                                          AmbrelDocument::SaveOperation::AutosaveElsewhere, &error)) {
        VQMessageCenter::addMessage("The program keeps running: an untitled document with unsaved changes could not be "
                                    "kept in \"" + folder.string() + "\". " + (ec ? ec.message() : error));
        return UnsavedChoice::Cancel;
    }
    // Kept where the user is told: its autosave is not offered again.
    MBDocumentController::sharedDocumentController().discardAutosave(document);
    VQMessageCenter::addMessage("An untitled document with unsaved changes was kept as \"" + path.string() + "\".");
    // Discard is right once the copy is on disk: the caller has nothing left to save.
    return UnsavedChoice::Discard;
}

void VQAmbrelApp::callbackFromOrphanCheck() { platform::SystemLog::note("orphan callback"); }
