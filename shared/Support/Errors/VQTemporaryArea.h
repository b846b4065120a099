#pragma once
// The per-process temporary area: a folder of the process's own inside
// "FilesAndFolders" of the application's data folder, holding "TF"
// (temporary files), "TD" (temporary folders), "pid" and the message log
// "Log". Names of temporary files ("F%d") and folders ("D%d") are checked out
// from two pools and handed back when their user is done; returned names are
// reused first in, first out. Folders that earlier runs left behind are
// removed when the area is made.
//
// All operations may be called from any thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class VQTemporaryArea {
public:
    // The reverse-DNS identifier that names the application's data folder.
    static const char* applicationIdentifier();
    // ".../<identifier>/FilesAndFolders", where every process makes its folder.
    static std::string filesAndFoldersFolder();

    // The process's temporary directory, made (and earlier runs' leftovers
    // found) on the first call.
    static std::string nameOfGlobalTemporaryDirectory();
    // Told once the leftovers of earlier runs were removed (on the thread
    // that removed them, perhaps one of its own); set before the directory
    // is first asked for to hear of it.
    static void setOrphanCheckCallback(std::function<void()> callback);
    // Prepares the name pools once; runs before the first check-out.
    static void initializeTemporary();
    static bool hasBeenInitialized();
    // Deletes the whole temporary directory (at quit, or when the batch mode ends).
    static void removeTemporaryDirectory();
    static void appWillTerminate() { removeTemporaryDirectory(); }
    // Removes a folder with everything in it; failures are not reported.
    static void deleteDirectory(const std::optional<std::string>& path);

    // A path for a new temporary file in "TF"; the file is not created.
    static std::string checkOutTemporaryName();
    static std::string checkOutTemporaryNameWithExtension(const std::string& extension);
    // Deletes the file (and its companions with the given extensions) and
    // returns the name. Answers false only for a name that was not checked out.
    static bool stoppedUsingTemporaryFile(const std::optional<std::string>& path);
    static bool stoppedUsingTemporaryFileAdditionalEndings(const std::optional<std::string>& path,
                                                           const std::vector<std::string>& endings);

    // The path of a new, empty folder in "TD", or none when it cannot be made.
    static std::optional<std::string> checkOutTemporaryFolder();
    // Deletes the folder and returns its name.
    static void stoppedUsingTemporaryFolder(const std::optional<std::string>& path);

    // The one lock that guards reading input files, whatever the path.
    static std::mutex& inputLockForPath(const std::string& path);
    // Bytes of all files below the folder; 0 when it cannot be listed.
    static std::uint64_t sizeOfDirectory(const std::string& path);

    // The folders in `filesAndFolders` that belong to no running process of
    // this application (the folder named `ownName` is never among them).
    static std::vector<std::string> findOrphans(const std::string& filesAndFolders, const std::string& ownName);

    // Tests only: forget the directory and the pools (nothing is deleted),
    // so that the next call makes a new directory.
    static void resetForTesting();
};

// The background removal of the folders that earlier runs left behind.
class VQContainerFileRemoveFolders {
public:
    explicit VQContainerFileRemoveFolders(std::vector<std::string> folders) : deleteDirectories_(std::move(folders)) {}
    void removeTheFolder() const;
    const std::vector<std::string>& deleteDirectories() const { return deleteDirectories_; }

private:
    std::vector<std::string> deleteDirectories_;
};
