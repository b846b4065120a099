#pragma once
// The application's preferences and the one place that answers whether a
// file or folder may be read or written. Every path is accessible in this
// program, so the access questions answer yes and paths are used and shown
// under the names they have.
//
// The settings persist in platform::Settings; once usePreferencesFile() named
// a file, each change is saved there at once. The marker builder's point
// limit and the redraw of every graph belong to other parts of the program,
// which connect themselves through setHooks().
#include <functional>
#include <string>

class KRPreferences_Functions;

class KRPreferencesController {
public:
    struct Hooks {
        std::function<long()> maximumPointNumber;            // the marker builder's limit
        std::function<void(long)> setMaximumPointNumber;     // it keeps the limit within its range
        std::function<void()> redrawEverything;              // every graph of every document
    };

    static KRPreferencesController& sharedPreferences();
    // The shared controller of the user's function library.
    static KRPreferences_Functions& functionController();
    static void setHooks(Hooks hooks);
    // Saves every later change to `path` (the program names the user's file).
    static void usePreferencesFile(const std::string& path);
    // Writes the settings to that file now (nothing without one).
    void store();

    // Reads the stored settings into the controller and applies the point limit.
    void loadSettings();

    bool hideThumbnailForSingleGraph() const { return hideThumbnailForSingleGraph_; }
    bool openFilesInFocusMode() const { return openFilesInFocusMode_; }
    // What the point-count field shows.
    const std::string& pointCountText() const { return pointCountText_; }

    // The actions of the two check boxes and the point-count field.
    void changeThumbnailHider(bool on);
    void changeFocusMode(bool on);
    void changeInPointCount(const std::string& text);
    // Why the point-count field cannot take a text (no finite number), or
    // empty when it can; the limit and the stored text stay as they were.
    std::string pointCountRefusal(const std::string& text) const;
    // The marker builder's limit now (0 when nothing connected it).
    long maximumPointNumber() const;

    bool haveReadAccessTo(const std::string& path) const;
    bool haveWriteAccessTo(const std::string& path) const;
    bool allowAccessTo(const std::string& path) const;
    void addFileAccess(const std::string& path);
    void addWriteFileAccess(const std::string& path);
    static std::string fileNameOnDisk(const std::string& path) { return path; }
    static std::string fileNameForDisplay(const std::string& path) { return path; }

    // Forgets the loaded state (tests).
    void resetForTesting();

private:

    bool hideThumbnailForSingleGraph_ = false;
    bool openFilesInFocusMode_ = false;
    std::string pointCountText_;
};
