// Documents stored in the application bundle, and the document's commands and variables as a property list.
#include <filesystem>

#include "app/Windows/Application/VQDataApp.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/Undo/UndoManager.h"

namespace fs = std::filesystem;

namespace {

// Only a name without an extension gets the suffix: "plot" becomes "plot.ambrl", while "plot.txt"
// and "plot.v2" stay as they are. A name completed once can therefore go through
// resolveScriptNameInBundle, which calls this again, without gaining a second suffix.
std::string withExtension(const std::string& name) {
    return fs::path(name).extension().empty() ? name + ".ambrl" : name;
}

}  // namespace

// The folders are tried in the listed order and the first hit wins, so a file in Ambrel hides one
// of the same name in Resources.
std::optional<std::string> MBController::resolveScriptNameInBundle(const std::string& name) {
    const std::string file = withExtension(name);
    const std::string bundle = VQDataApp::bundleFolder();
    // With an error code, exists does not throw; a path that cannot be examined counts as absent
    // and the search goes on.
    std::error_code ec;
    if (!bundle.empty())
        for (const char* folder : {"Ambrel", "Library/Ambrel", "Resources/Ambrel", "Library", "Resources"}) {
            const fs::path candidate = fs::path(bundle) / "Contents" / folder / file;
            if (fs::exists(candidate, ec)) return candidate.string();
        }
    errorMessage("MBController did not find the file \"" + file +
                 "\" inside the application wrapper.  Needs to be in one of the folders Ambrel, Library/Ambrel, "
                 "Resources/Ambrel, Library, Resources inside the Contents folder");
    return std::nullopt;
}

std::shared_ptr<MBController> MBController::controllerWithFileInBundle(const std::string& name) {
    auto path = resolveScriptNameInBundle(name);
    return path ? controllerWithContentsOfFile(*path) : nullptr;
}

// A miss reports two messages, the list of searched folders from the resolver and then this
// method's own.
bool MBController::overwriteWithScriptFileInBundle(const std::string& name) {
    const std::string file = withExtension(name);
    if (auto path = resolveScriptNameInBundle(file)) return replaceWithFile(*path);
    errorMessage("MBController - overwriteWithScriptFileInBundle; Could not find \"" + file + "\"");
    return false;
}

platform::PropertyList MBController::propertyListForCommandsAndVariables() {
    return data_->propertyListForCommandsAndVariables();
}

// The undo actions are cleared last, so those registered on the two targets while the list was
// being applied go as well.
void MBController::restoreCommandsAndVariablesFromPropertyList(const platform::PropertyList& list) {
    data_->setCommandsAndVariablesFromProperty(list);
    clearUndoActions();
}

// Only actions aimed at the document data or at its table are dropped; other targets of the same
// manager keep theirs.
void MBController::clearUndoActions() {
    platform::UndoManager* manager = undoManager();
    if (!manager) return;
    manager->removeAllActionsWithTarget(data_.get());
    manager->removeAllActionsWithTarget(&data_->dataTable());
}
