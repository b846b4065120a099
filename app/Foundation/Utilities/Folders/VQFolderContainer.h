#pragma once
// Folder-like read access to a set of files that sit in a folder on disk or
// inside a zip or tar archive: the files' relative paths, a real path where a
// file can be read (unpacked from the archive into a temporary folder when
// needed) and a file's bytes. A user may point at a folder or at an archive
// of that folder alike.
//
// Relative paths are slash-separated. A path with a ".." component or an
// absolute one is refused and reported: nothing outside the folder (or the
// temporary folder of an archive) is ever named or read.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class VQContainerFolder;

class VQFolderContainer {
public:
    using Ptr = std::shared_ptr<VQFolderContainer>;
    using Bytes = std::vector<uint8_t>;

    virtual ~VQFolderContainer();

    // A folder, a tar archive (".tar", ".tar.gz", ".tgz", ".tar.bz2", ".tar.z"
    // in any letter case) or a zip archive (extension "zip" in any case);
    // none for a missing path or anything else.
    static Ptr createWithPath(const std::string& path);

    // The sorted relative paths of the files; none from the base.
    virtual std::optional<std::vector<std::string>> contentOfFolder();
    // A path on disk where the file can be read; none from the base.
    virtual std::optional<std::string> resolvedPath(const std::string& relativePath);
    // The file's bytes; none from the base.
    virtual std::optional<Bytes> dataFromPath(const std::string& relativePath);

    // The listing order: case-insensitive, runs of digits by their value,
    // names that still compare equal by their bytes.
    static bool listedBefore(const std::string& a, const std::string& b);
    // Whether a relative path stays inside its folder (reported when it does not).
    static bool isSafeRelativePath(const std::string& relativePath);

protected:
    VQFolderContainer() = default;
    std::mutex accessLock_;
};

class VQFolderContainerFromFolder : public VQFolderContainer {
public:
    static std::shared_ptr<VQFolderContainerFromFolder> initWithFolder(const std::string& folder);

    std::optional<std::vector<std::string>> contentOfFolder() override;
    std::optional<std::string> resolvedPath(const std::string& relativePath) override;
    std::optional<Bytes> dataFromPath(const std::string& relativePath) override;

    // The files below a folder (at most 10 levels of subfolders with the flag,
    // none without), hidden names left out, in the listing order.
    static std::vector<std::string> folderContent(const std::string& folder, bool goIntoSubFolders);
    static void folderContentBaseNameDownToDepth(const std::string& folder, const std::optional<std::string>& baseName,
                                                 int32_t depth, std::vector<std::string>& addToList);

    explicit VQFolderContainerFromFolder(std::string folder) : pathName_(std::move(folder)) {}
    const std::string& pathName() const { return pathName_; }

private:
    std::string pathName_;
};

// Zip and tar archives alike: listed and read through the archive library,
// files unpacked on demand into a temporary folder that lives as long as
// the container.
class VQFolderContainerFromArchive : public VQFolderContainer {
public:
    std::optional<std::vector<std::string>> contentOfFolder() override;
    std::optional<std::string> resolvedPath(const std::string& relativePath) override;
    std::optional<Bytes> dataFromPath(const std::string& relativePath) override;
    const std::string& archivePath() const { return archivePath_; }
    // The temporary folder the files are unpacked into.
    std::string temporaryFolder() const;

protected:
    explicit VQFolderContainerFromArchive(std::string archive);
    std::string archivePath_;
    std::shared_ptr<VQContainerFolder> tempFolder_;
};

class VQFolderContainerFromZip : public VQFolderContainerFromArchive {
public:
    static std::shared_ptr<VQFolderContainerFromZip> initWithZip(const std::string& archive);
    explicit VQFolderContainerFromZip(std::string archive) : VQFolderContainerFromArchive(std::move(archive)) {}
};

class VQFolderContainerFromTar : public VQFolderContainerFromArchive {
public:
    static std::shared_ptr<VQFolderContainerFromTar> initWithTar(const std::string& archive);
    explicit VQFolderContainerFromTar(std::string archive) : VQFolderContainerFromArchive(std::move(archive)) {}
};
