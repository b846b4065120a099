#pragma once
// Saving a folder (a document package) so that it is either wholly the new
// version or wholly the earlier one, never a mix and never missing.
//
// The new version is built in a fresh, hidden folder beside the destination
// (so that putting it in place stays on one file system): the caller's fill
// writes it there, given the earlier version to take unchanged parts from.
// Only when the fill succeeds does the new folder go in place, in one call
// that swaps it with the earlier version (or renames it, where there was
// none), and the folder holding both is synced. Whatever happens, the fresh
// folder is removed afterwards: after a swap it holds the earlier version,
// after a failure the unfinished new one. Fresh folders that a save killed
// part-way left behind are removed by the next save to the same name
// (platform::StaleSaves).
//
// Standard library and POSIX only, like AtomicFile.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class FolderReplacement {
    Replaced,
    // Something other than a folder (a file, a dangling link) is at the path.
    SomethingElseInTheWay,
    // A folder is at the path that the caller does not recognise as its kind.
    UnrecognisedFolderInTheWay,
    // No fresh folder could be made beside the destination.
    FolderNotWritable,
    // The fill answered false; it says why itself. (A fill that throws
    // leaves nothing behind either; the exception goes on to the caller.)
    FillFailed,
    // The new version could not be swapped or renamed into place.
    NotPutInPlace,
};

// Writes the new version into `folder`; `earlier` is the version it replaces,
// none for a new destination. False when the new version is not whole.
using FolderFill = std::function<bool(const std::filesystem::path& folder,
                                      const std::optional<std::filesystem::path>& earlier)>;

// Whether the folder at the destination is one the caller may replace.
using FolderRecognition = std::function<bool(const std::filesystem::path& folder)>;

// `recognises` empty: any folder at the destination is replaced.
// `systemError`, when given, receives the errno of the call that failed
// (0 when no call did).
FolderReplacement replaceFolderAtomically(const std::string& destination, const FolderFill& fill,
                                          const FolderRecognition& recognises = {}, int* systemError = nullptr);

// Why a replacement failed, as the end of a sentence ("a file of another kind
// is in the way"), with the system's reason for `systemError` when it is not
// 0; empty for Replaced and for FillFailed (the fill reports).
std::string describeFolderReplacement(FolderReplacement result, int systemError = 0);

}  // namespace platform
