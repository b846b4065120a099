#pragma once
// A file setting: the path of a file chosen in a path control or an open
// panel. The input watches the file's folder; when the file itself has been
// replaced (a new file-system number) or has changed size, it broadcasts a
// change so that its owner reads the file again. The number and size are
// recorded when the path is set and renewed after each reported change, so
// one change is reported once. Saved as the base dictionary plus "Path".
//
// A path from a document is data: it is only watched and read, never handed
// to a shell. A folder that cannot be watched is reported.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/FileWatcher/FileWatcher.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/PathControl.h"

class KRFileInputController : public KRInputController {
public:
    // The file types the open panel offers.
    static constexpr const char* kOfferedTypes[] = {"mat", "qxbin"};

    KRFileInputController() = default;
    ~KRFileInputController() override;
    std::string className() const override { return "KRFileInputController"; }

    const std::optional<std::string>& filePath() const { return selectedPath_; }
    // The file's identity on its volume and its size as last recorded; 0 when it was missing.
    uint64_t fileNumber() const { return selectedPathFileNumber_; }
    uint64_t fileSize() const { return selectedFileSize_; }
    bool isWatching() const { return watcher_.isWatching(); }

    // Sets the path and watches its folder again; no undo step, no broadcast.
    void changeThePath(const std::optional<std::string>& path);
    // The step undo records name: records the current path, sets the new
    // one, shows it and broadcasts.
    void setPathValue(const std::optional<std::string>& path);
    // Broadcasts: the owner reads the file again.
    void fileChanged();

    // The control (not owned): this input becomes its target, and its path is taken.
    void setPathController(const std::shared_ptr<platform::PathControl>& control);
    std::shared_ptr<platform::PathControl> pathController() const { return pathController_.lock(); }
    void disconnectUI() override;
    bool hasConnectedUI() const override { return selectedPath_.has_value(); }
    std::shared_ptr<platform::Window> window() const;

    // The user picked another path in the control.
    void pathChanged(platform::PathControl& sender);
    // A double click opens the panel as a sheet (not on a read-only document).
    void doubleClicked(platform::PathControl& sender);
    void openFilePanelDidEnd(platform::OpenPanel& panel, int returnCode);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void recordFile();
    void folderChanged();
    // The user's change, as one undo step named "Change Path".
    void userChangedPath(const std::optional<std::string>& path, bool showInControl);
    bool userMayChange(platform::PathControl* control);
    void show();

    std::weak_ptr<platform::PathControl> pathController_;
    platform::FileWatcher watcher_;
    std::optional<std::string> selectedPath_;
    uint64_t selectedPathFileNumber_ = 0;
    uint64_t selectedFileSize_ = 0;
};
