// The graph's property list and its graph file inside a document package.
//
// A graph keeps the identity of the file it was last written to or read
// from: its name (uuid), the checksum and content of that file, and a copy of
// it in the process's temporary area (a hard link where the file system
// allows one). Saving a package again puts that copy in place by a hard link
// instead of writing the graph, so an unchanged graph keeps its file and its
// name, wherever it moved in the document's list.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/Digest/Digest.h"
#include "platform/Digest/UUID.h"
#include "platform/Files/AtomicFile.h"
#include "platform/Files/FolderMember.h"
#include "platform/Files/FolderSync.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;

namespace {
std::atomic<int> gMissingGraphReports{0};

// The largest graph file read: far above what a save writes.
constexpr uint64_t kLargestGraphFile = uint64_t(256) << 20;

void reportMissingGraph() {
    if (gMissingGraphReports.fetch_add(1) < 3) VQMessageCenter::seriousErrorMessage("Graph can not be found");
}

// The whole file in one read of its size: byte by byte through a stream
// iterator, reading a graph file of a few kilobytes took a sixth to a
// third of the time its decoding took.
std::optional<std::vector<uint8_t>> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

bool writeData(const fs::path& path, const std::vector<uint8_t>& data, std::string* why = nullptr) {
    return platform::AtomicFile::writeWhole(path.string(), data.data(), data.size(), why);
}

// The copy kept in the temporary area under a name of its own: written as it
// stands, never synced (it goes with the process; a save that puts it into a
// package syncs it there).
bool writeCopy(const fs::path& path, const std::vector<uint8_t>& data, std::string* why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int error = fd < 0 ? errno : 0;
    for (size_t done = 0; !error && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += size_t(n);
    }
    if (fd >= 0 && ::close(fd) != 0 && !error && errno != EINTR) error = errno;
    if (!error) return true;
    if (why) *why = "Could not write the file \"" + path.string() + "\": " + std::strerror(error);
    ::unlink(path.c_str());
    return false;
}

// A graph file put in place by a link or a copy reaches the disk as one
// written whole does.
bool synced(const fs::path& path, std::string* why) {
    if (platform::syncFile(path.string())) return true;
    if (why) *why = "Could not write the file \"" + path.string() + "\" to the disk: " + std::strerror(errno);
    return false;
}

bool isDigitsAfter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

void setFailure(std::string* failure, const std::string& text) {
    if (failure) *failure = text;
}
}  // namespace

platform::PropertyList DataDocumentDrawing::inlinePropertyListForSave(const platform::PropertyList& options,
                                                                     platform::PropertyList* saveContext,
                                                                     VQDataStorage* dataFile) {
    platform::PropertyList list = platform::PropertyList::dictionary();
    platform::PropertyList commands = platform::PropertyList::array();
    bool complete = true;
    for (const auto& c : commandList()) {
        platform::PropertyList entry = c->propertyListForSave(options, saveContext, dataFile);
        if (entry.isNone()) {
            complete = false;
            break;
        }
        commands.push(std::move(entry));
    }
    if (complete) list.set("Commands", std::move(commands));
    list.set("Flagged", platform::PropertyList::boolean(flagged_));
    if (!name_.empty()) list.set("Name", platform::PropertyList::string(name_));
    list.set("Type", platform::PropertyList::string("XY"));
    if (cloudInformation_ && !options.isNone()) list.set("Cloud Information", *cloudInformation_);
    return list;
}

std::optional<platform::PropertyList> DataDocumentDrawing::propertyList(platform::PropertyList& options) {
    platform::PropertyList inlineList = inlinePropertyList(options);
    if (options.isNone() || options.contains("For a Dictionary")) return inlineList;
    return writeGraphFile(inlineList, options);
}

std::optional<platform::PropertyList> DataDocumentDrawing::saveIntoBinaryFile(const platform::PropertyList& options) {
    platform::PropertyList list = inlinePropertyList(options);
    if (!list.contains("Commands")) return std::nullopt;
    return list;
}

void DataDocumentDrawing::forgetGraphFile() {
    uuid_.clear();
    checksum_.clear();
    contentInFile_.reset();
    lengthOfContentInFile_ = 0;
    cachedFile_.reset();
}

bool DataDocumentDrawing::makeCachedFile(const std::vector<uint8_t>& data, const std::optional<fs::path>& linkFrom,
                                         std::string* why) {
    cachedFile_.reset();
    const std::string name = VQContainerFileName::checkOutTemporaryNameWithExtension("plist");
    const bool made = (linkFrom && ::link(linkFrom->c_str(), name.c_str()) == 0) || writeCopy(name, data, why);
    if (!made) {
        VQContainerFileName::stoppedUsingTemporaryFile(name);
        return false;
    }
    cachedFile_ = VQContainerFileName::createWithTemporaryFile(name);
    return true;
}

std::optional<platform::PropertyList> DataDocumentDrawing::writeGraphFile(const platform::PropertyList& inlineList,
                                                                          platform::PropertyList& options,
                                                                          std::string* failure) {
    const platform::PropertyList* wrapper = options.get("Wrapper");
    if (!wrapper || !wrapper->isString()) {
        setFailure(failure, "has no package to go into");
        return std::nullopt;
    }
    const fs::path folder = fs::path(wrapper->asString()) / "Graphs";
    std::error_code error;
    if (!options.contains("GraphsCreated")) {
        fs::remove_all(folder, error);
        if (!fs::create_directory(folder, error)) {
            setFailure(failure, "could not be written: the folder \"Graphs\" could not be made (" +
                                    (error ? error.message() : std::string("it is in the way")) + ")");
            return std::nullopt;
        }
        platform::PropertyList created = options.contains("Created Dictionaries") ? *options.get("Created Dictionaries")
                                                                                   : platform::PropertyList::array();
        created.push(platform::PropertyList::string("Graphs"));
        options.set("Created Dictionaries", std::move(created));
        options.set("GraphsCreated", platform::PropertyList::string(""));
    }

    const std::vector<uint8_t> data = platform::PropertyListCodec::toBinary(inlineList);
    if (data.empty()) {
        const std::string why = platform::PropertyListCodec::lastError();
        setFailure(failure, "could not be encoded" + (why.empty() ? std::string() : ": " + why));
        return std::nullopt;
    }
    const std::string sum = platform::Digest::sha256Hex(data.data(), data.size());
    if (sum != checksum_) {
        if (data.size() == lengthOfContentInFile_ && contentInFile_ && *contentInFile_ == inlineList) {
            checksum_ = sum;  // the same content in other bytes
        } else {
            forgetGraphFile();
            uuid_ = platform::makeUUIDString();
        }
    }
    if (uuid_.empty()) VQMessageCenter::seriousErrorMessage("No UUID");
    // A name that came from outside (a single-file document, an older
    // package) names the file only while it is one plain component.
    if (!isPlainGraphFileName(uuid_)) {
        forgetGraphFile();
        uuid_ = platform::makeUUIDString();
    }
    const fs::path target = folder / (uuid_ + ".plist");

    std::string why;
    if (cachedFile_) {
        // The content is that of the cached copy.
        if (!saveCachedFileWithName(target, data, &why, options)) {
            setFailure(failure, "could not be written: " + why);
            return std::nullopt;
        }
    } else {
        checksum_ = sum;
        if (!makeCachedFile(data, std::nullopt, &why)) {
            setFailure(failure, "could not be written: no copy could be kept in the temporary folder: " + why);
            return std::nullopt;
        }
        contentInFile_ = inlineList;
        lengthOfContentInFile_ = data.size();
        if (!saveCachedFileWithName(target, data, &why, options)) {
            setFailure(failure, "could not be written: " + why);
            return std::nullopt;
        }
    }

    platform::PropertyList reference = platform::PropertyList::dictionary();
    reference.set("SHA256", platform::PropertyList::string(checksum_));
    reference.set("File Name", platform::PropertyList::string(uuid_));
    return reference;
}

bool DataDocumentDrawing::saveCachedFileWithName(const fs::path& path, const std::vector<uint8_t>& data,
                                                 std::string* why, const platform::PropertyList& options) {
    if (!cachedFile_) {
        VQMessageCenter::seriousErrorMessage("Saving error - No caching file.");
        return writeData(path, data, why);
    }
    const fs::path cached = cachedFile_->fileName();
    if (::link(cached.c_str(), path.c_str()) == 0) return synced(path, why);
    // Where the temporary area lies on another file system: the same file
    // in the version of the package this save replaces.
    if (const platform::PropertyList* earlier = options.get("Earlier Package"); earlier && earlier->isString()) {
        const fs::path relative = fs::path("Graphs") / path.filename();
        std::error_code error;
        if (!platform::FolderMember::problem(earlier->asString(), relative, kLargestGraphFile) &&
            fs::file_size(fs::path(earlier->asString()) / relative, error) == lengthOfContentInFile_ && !error &&
            ::link((fs::path(earlier->asString()) / relative).c_str(), path.c_str()) == 0)
            return true;
    }
    std::error_code error;
    if (fs::copy_file(cached, path, error) && !error) return synced(path, why);
    if (!writeData(path, data, why)) return false;
    std::error_code e;
    if (fs::exists(cached, e))
        VQMessageCenter::seriousErrorMessage("Saving error");
    else if (fs::exists(cached.parent_path(), e))
        VQMessageCenter::seriousErrorMessage("Saving error : cached file didn't exist (" + cached.string() + ").");
    else if (fs::exists(cached.parent_path().parent_path(), e))
        VQMessageCenter::seriousErrorMessage("Saving error : TF doesn't exist. (" + cached.parent_path().string() + ")");
    else
        VQMessageCenter::seriousErrorMessage("Saving error : caching folder doesn't exist. (" +
                                             cached.parent_path().parent_path().string() + ")");
    return true;
}

void DataDocumentDrawing::adoptGraphFile(const std::string& name, const std::optional<std::string>& checksum,
                                         const platform::PropertyList& content, const std::vector<uint8_t>& bytes,
                                         const fs::path& file) {
    uuid_ = name;
    checksum_ = checksum ? *checksum : platform::Digest::sha256Hex(bytes.data(), bytes.size());
    contentInFile_ = content;
    lengthOfContentInFile_ = bytes.size();
    if (!makeCachedFile(bytes, file)) {
        // Without a copy the next save writes the graph again.
        contentInFile_.reset();
        lengthOfContentInFile_ = 0;
    }
}

platform::PropertyList DataDocumentDrawing::additionalProperties(const platform::PropertyList& options) const {
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Flagged", platform::PropertyList::boolean(flagged_));
    if (!name_.empty()) list.set("Name", platform::PropertyList::string(name_));
    if (cloudInformation_ && !options.isNone()) list.set("Cloud Information", *cloudInformation_);
    return list;
}

void DataDocumentDrawing::setAdditionalProperties(const platform::PropertyList& properties) {
    if (!properties.isDictionary()) return;
    const platform::PropertyList* flag = properties.get("Flagged");
    flagged_ = flag && (flag->isNumber() || flag->isBoolean()) && flag->asBool();
    const platform::PropertyList* name = properties.get("Name");
    name_ = name && name->isString() ? name->asString() : std::string();
    const platform::PropertyList* cloud = properties.get("Cloud Information");
    cloudInformation_ = cloud && cloud->isDictionary() ? std::optional<platform::PropertyList>(*cloud) : std::nullopt;
}

bool DataDocumentDrawing::isPlainGraphFileName(const std::string& name) {
    // Older packages named their graph files by position, this program by
    // identifiers; a document written by hand may name them as it likes
    // ("Main"), as long as the name stays one plain, visible file name.
    if (isDigitsAfter(name, "Graph")) return true;
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

std::optional<platform::PropertyList> DataDocumentDrawing::readGraphFile(const fs::path& package,
                                                                         const std::string& name,
                                                                         const std::optional<std::string>& checksum,
                                                                         std::string* refused) {
    // The name comes from the document: it is used as a file name only when
    // it is a plain graph file name, never as a path, and the file must be a
    // regular file inside the package (no link on the way).
    if (!isPlainGraphFileName(name)) return std::nullopt;
    const fs::path relative = fs::path("Graphs") / (name + ".plist");
    if (auto why = platform::FolderMember::problem(package, relative, kLargestGraphFile)) {
        if (refused && *why != "does not exist") *refused = *why;
        return std::nullopt;
    }
    const fs::path path = package / relative;
    auto bytes = readBytes(path);
    std::optional<platform::PropertyList> content = bytes ? platform::PropertyListCodec::fromData(*bytes) : std::nullopt;
    if (!content || !content->isDictionary()) return std::nullopt;
    adoptGraphFile(name, checksum, *content, *bytes, path);
    return content;
}

std::optional<platform::PropertyList> DataDocumentDrawing::resolveStoredGraph(
    const platform::PropertyList& value, const std::optional<fs::path>& package) {
    if (value.isArray()) return value;
    if (!value.isDictionary()) return std::nullopt;
    const platform::PropertyList* fileName = value.get("File Name");
    if (!fileName) return value;
    const platform::PropertyList* sum = value.get("SHA256");
    std::optional<platform::PropertyList> content;
    if (fileName->isString() && package)
        content = readGraphFile(*package, fileName->asString(),
                                sum && sum->isString() ? std::optional<std::string>(sum->asString()) : std::nullopt);
    if (!content) reportMissingGraph();
    return content;
}

platform::PropertyList DataDocumentDrawing::storedCommands(const platform::PropertyList& content) {
    if (content.isArray()) return content;
    if (const platform::PropertyList* commands = content.get("Commands")) return *commands;
    if (const platform::PropertyList* command = content.get("Command")) return *command;
    return {};
}
