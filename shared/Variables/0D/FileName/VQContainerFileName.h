#pragma once
// A file path as a data value. A temporary value owns a name checked out of
// the temporary area: releasing it deletes the file (and its companion files)
// and hands the name back. The class operations of the temporary area are
// reached through this class too.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerFolder;

// The object told when a download has ended (with none when it failed).
class VQDownloadCallback {
public:
    virtual ~VQDownloadCallback() = default;
    virtual void finishedDownloadingFilePutInto(const std::string& url, std::shared_ptr<VQContainerFolder> folder) = 0;
};

class VQContainerFileName : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerFileName>;
    using Text = std::optional<std::string>;

    // None for a none or empty path; otherwise a temporary value for the path
    // unchanged (a path from checkOutTemporaryName).
    static Ptr createWithTemporaryFile(const Text& path);
    // A value for the standardised path (home folder expanded, "." and ".."
    // resolved); the empty path for none or an empty text.
    static Ptr createWithName(const Text& path);
    // None for a none or empty path; otherwise the standardised path with
    // the extensions of its companion files.
    static Ptr createWithNameCheckExtensions(const Text& path, const std::vector<std::string>& extensions);
    static Ptr createEmpty() { return createWithName(std::string()); }

    VQContainerFileName(std::string path, std::optional<std::vector<std::string>> extensions, bool temporaryFile);
    ~VQContainerFileName() override;

    std::string className() const override { return "VQContainerFileName"; }
    const std::string& fileName() const { return fileName_; }
    const std::optional<std::vector<std::string>>& additionalEndings() const { return additionalEndings_; }
    uint64_t fileSize() const { return fileSize_; }
    bool isTemporaryFile() const { return temporaryFile_; }
    bool isEmpty() const override { return fileName_.empty(); }
    void resetFileSize();
    std::string description() const;
    int64_t memoryUsed() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;

    // The temporary area, for callers that hold file names.
    static std::string checkOutTemporaryName();
    static std::string checkOutTemporaryNameWithExtension(const std::string& extension);
    static bool stoppedUsingTemporaryFile(const Text& path);
    static bool stoppedUsingTemporaryFileAdditionalEndings(const Text& path, const std::vector<std::string>& endings);
    static std::optional<std::string> checkOutTemporaryFolder();
    static void stoppedUsingTemporaryFolder(const Text& path);
    static std::string nameOfGlobalTemporaryDirectory();

    // Fetches the URL into a new temporary folder and tells the callback.
    static void downloadURLCallback(const std::string& url, std::weak_ptr<VQDownloadCallback> callback);

    // The path standardised as createWithName does.
    static std::string standardizePath(const std::string& path);

private:
    std::string fileName_;
    std::optional<std::vector<std::string>> additionalEndings_;
    bool temporaryFile_ = false;
    bool responsibleForRemovingFile_ = false;
    // A temporary file's: the return addresses of the stack that made it.
    std::optional<std::vector<void*>> framesWhenCreated_;
    uint64_t fileSize_ = 0;
};
