/*
 * Holds a file path as a value and, for temporary files, ties the file's life to that of the
 * object. The factories decide whether a path is standardised or taken as it is, and the
 * constructor records the file size and, for a temporary file, the call stack. The destructor
 * hands a temporary name back to VQTemporaryArea and, if that is refused, reports the stack of
 * creation beside the current one. The static methods at the end pass straight through to the
 * temporary area and the download server.
 */
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

#include <execinfo.h>

#include <cstdlib>
#include <filesystem>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "shared/Variables/0D/FileName/VQContainerFileNameDownloadServer.h"

namespace fs = std::filesystem;

namespace {

// The return addresses of the calling thread, taken when a temporary file is
// made and described only if it is handed back wrongly: describing them
// looks each address up in the program's table of names, which costs more
// than the rest of making the file.
std::vector<void*> currentFrames() {
    // At most 64 addresses are kept; a deeper stack loses its outermost callers.
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    return std::vector<void*>(frames, frames + (count > 0 ? count : 0));
}

std::string stackText(const std::vector<void*>& frames) {
    std::string text;
    if (frames.empty()) return text;
    if (char** symbols = ::backtrace_symbols(frames.data(), int(frames.size()))) {
        for (size_t i = 0; i < frames.size(); ++i) text += std::string(symbols[i]) + "\n";
        // backtrace_symbols returns one allocated block that includes the texts, so only the block
        // is freed, not each entry. If it returns null, the text stays empty.
        std::free(symbols);
    }
    return text;
}

// Uses the error_code form, which does not throw for a file that is missing. A result of 0 can
// therefore mean an empty path, an unreadable size or a file with no content.
uint64_t sizeOf(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return 0;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}

}  // namespace

std::string VQContainerFileName::standardizePath(const std::string& path) {
    if (path.empty()) return path;
    std::string expanded = path;
    // Only "~" alone or "~/..." is expanded: with HOME as /home/u, "~/x" becomes "/home/u/x". A
    // form such as "~name/x" stays as written, as does any path when HOME is unset or empty.
    if (expanded[0] == '~' && (expanded.size() == 1 || expanded[1] == '/')) {
        const char* home = std::getenv("HOME");
        if (home && *home) expanded = std::string(home) + expanded.substr(1);
    }
    // Works on the text alone, without reading the disk, so symbolic links are not resolved.
    // "/a/./b/../c/" becomes "/a/c/", and the loop then drops the trailing slash; its size test
    // keeps the root "/" intact.
    std::string normal = fs::path(expanded).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal.empty() ? expanded : normal;
}

VQContainerFileName::VQContainerFileName(std::string path, std::optional<std::vector<std::string>> extensions,
                                         bool temporaryFile)
    : fileName_(std::move(path)),
      additionalEndings_(std::move(extensions)),
      temporaryFile_(temporaryFile),
      responsibleForRemovingFile_(temporaryFile) {
    if (temporaryFile_) framesWhenCreated_ = currentFrames();
    // The size is a snapshot. For a file written after this point, fileSize() keeps the old value
    // until resetFileSize() is called.
    fileSize_ = sizeOf(fileName_);
}

VQContainerFileName::~VQContainerFileName() {
    if (!responsibleForRemovingFile_ || !temporaryFile_) return;
    // The companion endings have to go along when there are any, so that those files are given up
    // together with the main one.
    bool handedBack = additionalEndings_
                          ? VQTemporaryArea::stoppedUsingTemporaryFileAdditionalEndings(fileName_, *additionalEndings_)
                          : VQTemporaryArea::stoppedUsingTemporaryFile(fileName_);
    if (handedBack) return;
    const char* text = "Internal error: Trying to hand back an invalid file.";
    if (framesWhenCreated_)
        VQMessageCenter::addMessageLongVersion(
            text, "last stack = \n" + stackText(*framesWhenCreated_) + "\n stack now = \n" + stackText(currentFrames()));
    else
        VQMessageCenter::seriousErrorMessage(text);
}

VQContainerFileName::Ptr VQContainerFileName::createWithTemporaryFile(const Text& path) {
    if (!path || path->empty()) return nullptr;
    // The path is not standardised, because the destructor must hand back exactly the name that
    // was checked out.
    return std::make_shared<VQContainerFileName>(*path, std::nullopt, true);
}

VQContainerFileName::Ptr VQContainerFileName::createWithName(const Text& path) {
    return std::make_shared<VQContainerFileName>(path ? standardizePath(*path) : std::string(), std::nullopt, false);
}

VQContainerFileName::Ptr VQContainerFileName::createWithNameCheckExtensions(const Text& path,
                                                                          const std::vector<std::string>& extensions) {
    if (!path || path->empty()) return nullptr;
    return std::make_shared<VQContainerFileName>(standardizePath(*path), extensions, false);
}

void VQContainerFileName::resetFileSize() { fileSize_ = sizeOf(fileName_); }

std::string VQContainerFileName::description() const {
    return temporaryFile_ ? "Tmp File : " + fileName_ : fileName_;
}

int64_t VQContainerFileName::memoryUsed() const {
    // A temporary file counts with its size on disk as last recorded; any other path counts as a
    // flat 20.
    return responsibleForRemovingFile_ ? static_cast<int64_t>(fileSize_) : 20;
}

VQValue VQContainerFileName::returnParameter(const std::optional<std::string>& name) const {
    if (name && *name == "File Size") return VQNumber::unsignedInteger(fileSize_);
    return VQContainer::returnParameter(name);
}

std::string VQContainerFileName::checkOutTemporaryName() { return VQTemporaryArea::checkOutTemporaryName(); }
std::string VQContainerFileName::checkOutTemporaryNameWithExtension(const std::string& extension) {
    return VQTemporaryArea::checkOutTemporaryNameWithExtension(extension);
}
bool VQContainerFileName::stoppedUsingTemporaryFile(const Text& path) {
    return VQTemporaryArea::stoppedUsingTemporaryFile(path);
}
bool VQContainerFileName::stoppedUsingTemporaryFileAdditionalEndings(const Text& path,
                                                                     const std::vector<std::string>& endings) {
    return VQTemporaryArea::stoppedUsingTemporaryFileAdditionalEndings(path, endings);
}
std::optional<std::string> VQContainerFileName::checkOutTemporaryFolder() {
    return VQTemporaryArea::checkOutTemporaryFolder();
}
void VQContainerFileName::stoppedUsingTemporaryFolder(const Text& path) {
    VQTemporaryArea::stoppedUsingTemporaryFolder(path);
}
std::string VQContainerFileName::nameOfGlobalTemporaryDirectory() {
    return VQTemporaryArea::nameOfGlobalTemporaryDirectory();
}

void VQContainerFileName::downloadURLCallback(const std::string& url, std::weak_ptr<VQDownloadCallback> callback) {
    // The callback is passed on as a weak pointer, so this call does not keep it alive; the caller
    // has to.
    VQContainerFileNameDownloadServer::shared().downloadURLCallback(url, std::move(callback));
}
