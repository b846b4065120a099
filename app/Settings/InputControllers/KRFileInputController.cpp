/*
 * Keeps a chosen file path together with a watch on the folder that holds the file, and has the
 * owner read the file again when it is replaced or resized. Paths come from the control, the open
 * panel, a saved dictionary or an undo record, and they all go through changeThePath, which stops
 * the old watch, records the file's number and size and starts a new watch. A report from the
 * watch goes to folderChanged, which broadcasts only when the number or size differs from the
 * recorded one. Edits by the user pass userMayChange first and are then wrapped in one undo stream
 * by userChangedPath.
 */
#include "app/Settings/InputControllers/KRFileInputController.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Pairs with performOperation, which reads an argument that is not a string as no path, so undoing
// the first choice of a file clears the setting again.
platform::PropertyList pathValue(const std::optional<std::string>& path) {
    return path ? platform::PropertyList::string(*path) : platform::PropertyList();
}

// The folder a file lies in: its path without the last component (the
// working folder for a bare name, as the file is then read from there).
std::string folderOf(const std::string& path) {
    // "data/run.mat" gives "data"; the bare name "run.mat" gives an empty parent, which becomes
    // ".".
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}
}  // namespace

KRFileInputController::~KRFileInputController() {
    if (watcher_.isWatching() && selectedPath_) platform::SystemLog::note("No longer monitoring " + *selectedPath_);
    watcher_.stop();
    // The control holds a plain pointer to this input as its target, so it has to be cleared
    // before the object goes.
    disconnectUI();
}

void KRFileInputController::recordFile() {
    struct stat info {};
    if (selectedPath_ && ::stat(selectedPath_->c_str(), &info) == 0) {
        selectedPathFileNumber_ = static_cast<uint64_t>(info.st_ino);
        selectedFileSize_ = static_cast<uint64_t>(info.st_size);
    } else {
        // A missing file counts as number 0 and size 0, so its disappearance differs from the
        // recorded state and is reported, and so is its return.
        selectedPathFileNumber_ = 0;
        selectedFileSize_ = 0;
    }
}

void KRFileInputController::changeThePath(const std::optional<std::string>& path) {
    if (watcher_.isWatching()) {
        // Logged before selectedPath_ is replaced, so that the note names the file whose watch
        // ends.
        if (selectedPath_) platform::SystemLog::note("No longer monitoring " + *selectedPath_);
        watcher_.stop();
    }
    // An empty string is stored as no path, so later code tests only whether a path is there.
    selectedPath_ = path && !path->empty() ? path : std::nullopt;
    // Recorded before the watch starts, so the first report already has a state to be compared
    // with.
    recordFile();
    if (!selectedPath_) return;
    const std::string folder = folderOf(*selectedPath_);
    platform::SystemLog::note("Monitoring " + *selectedPath_);
    // A report may arrive after the input has gone. The weak pointer lets the callback find that
    // out, and it does not keep the input alive.
    std::weak_ptr<KRDependencyBase> weak = weak_from_this();
    bool started = watcher_.start(folder, [weak](const std::vector<std::string>&) {
        if (auto self = std::dynamic_pointer_cast<KRFileInputController>(weak.lock())) self->folderChanged();
    });
    // The path stays set when the watch fails; only the notices of changes are lost.
    if (!started)
        VQMessageCenter::addMessageLongVersion(
            "Changes of a file will not be noticed",
            "The folder \"" + folder + "\" of the file \"" + *selectedPath_ + "\" cannot be watched: " +
                watcher_.error() + ". The file is read when the document is opened or the path is set again.");
}

void KRFileInputController::folderChanged() {
    // The old pair is copied first because recordFile overwrites it. The folder is watched as a
    // whole, so a change to a neighbouring file also arrives here, finds both values equal and
    // ends without a broadcast.
    const uint64_t number = selectedPathFileNumber_, size = selectedFileSize_;
    recordFile();
    if (selectedPathFileNumber_ == number && selectedFileSize_ == size) return;
    fileChanged();
}

void KRFileInputController::fileChanged() { thisControllerChanged(); }

void KRFileInputController::show() {
    if (auto control = pathController_.lock()) control->setPath(selectedPath_);
}

void KRFileInputController::setPathValue(const std::optional<std::string>& path) {
    // The old path must be recorded before changeThePath replaces it. Undo calls this same method,
    // which then records the path being undone.
    recordUndoWithMethodArgument("setPathValue:", pathValue(selectedPath_));
    changeThePath(path);
    show();
    thisControllerChanged();
}

// ---- The control and the panel -----------------------------------------------------

void KRFileInputController::setPathController(const std::shared_ptr<platform::PathControl>& control) {
    pathController_ = control;
    if (!control) return;
    control->setTarget(this);
    control->setAction("pathChanged:");
    control->setDoubleAction("doubleClicked:");
    // The control's path wins over the one held here: a control without a path clears the setting
    // and ends its watch.
    changeThePath(control->path());
}

void KRFileInputController::disconnectUI() {
    if (auto control = pathController_.lock())
        if (control->target() == this) control->setTarget(nullptr);
    pathController_.reset();
}

std::shared_ptr<platform::Window> KRFileInputController::window() const {
    auto control = pathController_.lock();
    return control ? control->window() : nullptr;
}

bool KRFileInputController::userMayChange(platform::PathControl* control) {
    // The edit cycle of every input: a read-only document or a locked owner
    // keeps the path, and the control shows it again.
    if (documentIsReadOnly()) {
        // The control may already display the path the user picked, so the stored one is put back.
        show();
        return false;
    }
    if (!allowChangeToUI()) {
        show();
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", control, 70);
        return false;
    }
    return true;
}

void KRFileInputController::userChangedPath(const std::optional<std::string>& path, bool showInControl) {
    startingAnUndoStream();
    recordUndoWithMethodArgument("setPathValue:", pathValue(selectedPath_));
    changeThePath(path);
    // The panel's choice has to be shown in the control, while a path picked in the control is
    // there already.
    if (showInControl) show();
    thisControllerChanged();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Change Path");
    endingAnUndoStream();
}

void KRFileInputController::pathChanged(platform::PathControl& sender) {
    const std::optional<std::string>& p = sender.path();
    // Picking the same file again makes no undo step and no broadcast.
    if (p == selectedPath_) return;
    if (!userMayChange(&sender)) return;
    userChangedPath(p, false);
}

void KRFileInputController::doubleClicked(platform::PathControl& sender) {
    if (documentIsReadOnly()) return;
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowsMultipleSelection(false);
    panel->setCanChooseDirectories(false);
    panel->setAllowedFileTypes({std::begin(kOfferedTypes), std::end(kOfferedTypes)});
    // The sheet ends later, when the input may be gone; the choice is then dropped.
    std::weak_ptr<KRDependencyBase> weak = weak_from_this();
    panel->beginSheetForWindow(sender.window(), [weak](platform::OpenPanel& p, int code) {
        if (auto self = std::dynamic_pointer_cast<KRFileInputController>(weak.lock()))
            self->openFilePanelDidEnd(p, code);
    });
}

void KRFileInputController::openFilePanelDidEnd(platform::OpenPanel& panel, int returnCode) {
    if (returnCode != platform::OpenPanel::kOK || panel.filenames().empty()) return;
    const std::string& p = panel.filenames().front();
    if (selectedPath_ == p) return;
    // Asked at the end of the sheet, since doubleClicked tests only for a read-only document and
    // not for a locked owner, and either state may have changed while the sheet was open.
    if (!userMayChange(pathController_.lock().get())) return;
    userChangedPath(p, true);
}

void KRFileInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    auto* control = dynamic_cast<platform::PathControl*>(&sender);
    if (!control) return;
    if (action == "pathChanged:")
        pathChanged(*control);
    else if (action == "doubleClicked:")
        doubleClicked(*control);
}

// ---- Saved form and undo -----------------------------------------------------------

platform::PropertyList KRFileInputController::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = KRInputController::propertyList(context);
    if (selectedPath_) list.set("Path", platform::PropertyList::string(*selectedPath_));
    return list;
}

void KRFileInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    KRInputController::setFromPropertyList(value);
    const platform::PropertyList* path = value.get("Path");
    // A dictionary without a "Path" string leaves the current path and its watch as they are,
    // while an empty string clears them.
    if (!path || !path->isString()) return;
    changeThePath(path->asString());
    show();
}

// Has to name the same operations that performOperation carries out.
bool KRFileInputController::answersOperation(const std::string& operation) const {
    return operation == "setPathValue:" || KRInputController::answersOperation(operation);
}

bool KRFileInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation == "setPathValue:") {
        setPathValue(argument.isString() ? std::optional<std::string>(argument.asString()) : std::nullopt);
        return true;
    }
    return KRInputController::performOperation(operation, argument);
}
