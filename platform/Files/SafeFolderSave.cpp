/*
 * Turns an atomic folder replacement into flags and a message: a fill that throws is caught here
 * and reported to the replacement as one that failed.
 */
#include "platform/Files/SafeFolderSave.h"

namespace platform {

SafeFolderSave replaceFolderSafely(const std::string& path, const FolderFill& fill,
                                   const FolderRecognition& recognises) {
    SafeFolderSave out;
    int systemError = 0;
    const FolderReplacement result =
        replaceFolderAtomically(path, [&](const std::filesystem::path& folder,
                                          const std::optional<std::filesystem::path>& earlier) {
            try {
                return fill(folder, earlier);
            } catch (...) {
                // Keeping the exception and returning false lets the replacement take its own
                // failure path instead of being unwound through.
                out.exception = std::current_exception();
                return false;
            }
        },
        recognises, &systemError);
    out.saved = result == FolderReplacement::Replaced;
    if (const std::string why = describeFolderReplacement(result, systemError); !why.empty())
        out.message = "Could not save \"" + path + "\": " + why + ".";
    // A failed fill is not listed, because by then a fresh folder had been made.
    out.nothingWritten =
        result == FolderReplacement::SomethingElseInTheWay || result == FolderReplacement::UnrecognisedFolderInTheWay ||
        result == FolderReplacement::FolderNotWritable;
    return out;
}

}  // namespace platform
