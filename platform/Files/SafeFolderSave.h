#pragma once
// The folder save that document packages and data-object folders share: the
// new version built beside the folder and swapped into place only when the
// fill succeeded (replaceFolderAtomically), with the fill's exceptions caught
// so that a throwing writer leaves the earlier version whole too. What went
// wrong comes back as texts for the caller to report; this layer knows no
// message centre.
//
// Standard library and POSIX only, like AtomicFile.
#include <exception>
#include <string>

#include "platform/Files/AtomicFolder.h"

namespace platform {

struct SafeFolderSave {
    bool saved = false;
    // "Could not save "<path>": <why>." when the folder could not be made
    // or put in place; empty when the fill failed (it says why itself).
    std::string message;
    // The exception the fill threw, none when it threw nothing.
    std::exception_ptr exception;
    // True when not even a fresh folder was made, so no fill ran.
    bool nothingWritten = false;
};

SafeFolderSave replaceFolderSafely(const std::string& path, const FolderFill& fill,
                                   const FolderRecognition& recognises = {});

}  // namespace platform
