/*
 * Asks for a data file and starts a new group with the answer. The two halves meet through a path
 * pointer, where null means that nothing was chosen. A recorder set from outside is told of a
 * chosen path before the callback runs.
 */
#include "app/Model/Columns/GroupFromFile/KRDataFileChooser.h"

#include <filesystem>
#include <memory>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Support/DragSupport/VQDragView.h"

namespace {
std::function<void(const std::string&)>& chosenFileRecorder() {
    // Being local to the function, the recorder is constructed at first use, so it can be set at
    // any point of start-up.
    static std::function<void(const std::string&)> recorder;
    return recorder;
}
}  // namespace

void KRSetChosenFileRecorder(std::function<void(const std::string& path)> recorder) {
    chosenFileRecorder() = std::move(recorder);
}

void KRChooseDataFile(KRDependencyBase& owner, KRDocumentLink* document, const std::vector<std::string>& types,
                      bool folders, std::function<void(const std::string* path)> then) {
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowedFileTypes(types);
    panel->setCanChooseDirectories(folders);
    panel->setAllowsMultipleSelection(false);
    // The panel may outlive the owner; a weak pointer lets the callback notice this without
    // keeping the owner alive.
    std::weak_ptr<KRDependencyBase> self = owner.weak_from_this();
    panel->beginSheetForWindow(document ? document->window() : nullptr,
                               [self, then = std::move(then)](platform::OpenPanel& chosen, int code) {
                                   if (self.expired()) return;
                                   // An OK with an empty file list counts as no choice, which also
                                   // protects front().
                                   const bool chose = code == platform::OpenPanel::kOK && !chosen.filenames().empty();
                                   // The access is recorded before the group opens the file.
                                   if (chose && chosenFileRecorder()) chosenFileRecorder()(chosen.filenames().front());
                                   // The pointer is meant for the length of this call; a callback
                                   // that needs the path later has to copy it.
                                   then(chose ? &chosen.filenames().front() : nullptr);
                               });
}

void KRStartGroupWithChosenFile(AmbrelColumn& group, const std::string* path,
                                const std::function<void(const std::string& path)>& open) {
    KRDocumentLink* d = group.document();
    if (!path || !d) {
        group.setUpForEditing(true);
        return;
    }
    d->startingAnUndoStream();
    // Only the last ending is dropped: "run.v2.dat" gives the name "run.v2".
    group.setNameRecordUndo(std::filesystem::path(*path).stem().string(), false);
    open(*path);
    d->endingAnUndoStream();
    // Chosen in a panel of its own: the group's settings show the name and
    // the file (or what is wrong with it) now, not at the window's next event.
    if (const auto& panel = group.settingsPanel()) panel->setNeedsDisplay();
}
