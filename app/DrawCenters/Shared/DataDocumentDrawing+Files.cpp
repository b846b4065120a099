// The graph's property list and its graph file inside a document package.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "platform/Digest/Digest.h"
#include "platform/Files/AtomicFile.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Counts over the whole process, not per graph; atomic so that reports from several threads are
// counted correctly.
std::atomic<int> gMissingGraphReports{0};

std::string freshUUID() {
    // One generator per thread, so no lock is needed.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    uint64_t a = random(), b = random();
    // The masks make the third group start with 4 and the fourth with 8, 9, A or B. The text has
    // 36 characters, hex digits and dashes, which isPlainGraphFileName accepts on reading.
    a = (a & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    return text;
}

void reportMissingGraph() {
    // fetch_add returns the count before the addition, so the values 0, 1 and 2 are reported and
    // later ones stay silent.
    if (gMissingGraphReports.fetch_add(1) < 3) VQMessageCenter::seriousErrorMessage("Graph can not be found");
}

// An empty file gives an empty vector, while a file that cannot be opened gives nullopt.
std::optional<std::vector<uint8_t>> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}
}  // namespace

platform::PropertyList DataDocumentDrawing::inlinePropertyList(const platform::PropertyList& options) {
    platform::PropertyList list = platform::PropertyList::dictionary();
    platform::PropertyList commands = platform::PropertyList::array();
    bool complete = true;
    for (const auto& c : commandList()) {
        platform::PropertyList entry = c->propertyList(options);
        // One command that cannot be stored drops the whole "Commands" entry, not just its own;
        // saveIntoBinaryFile takes the missing key as a failed save.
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

// With no options or "For a Dictionary" the graph is returned inline. Otherwise it goes to a file
// and only a reference is returned; options is changed on the way, so one save must pass the same
// object for its graphs.
std::optional<platform::PropertyList> DataDocumentDrawing::propertyList(platform::PropertyList& options) {
    platform::PropertyList inlineList = inlinePropertyList(options);
    if (options.isNone() || options.contains("For a Dictionary")) return inlineList;
    return putGraphFile(inlineList, options);
}

std::optional<platform::PropertyList> DataDocumentDrawing::saveIntoBinaryFile(const platform::PropertyList& options) {
    platform::PropertyList list = inlinePropertyList(options);
    if (!list.contains("Commands")) return std::nullopt;
    return list;
}

std::optional<platform::PropertyList> DataDocumentDrawing::putGraphFile(const platform::PropertyList& inlineList, platform::PropertyList& options) {
    const platform::PropertyList* wrapper = options.get("Wrapper");
    if (!wrapper || !wrapper->isString()) return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(wrapper->asString()) / "Graphs";
    std::error_code error;
    // The first graph of a save empties and recreates the folder, then marks this in options.
    // Without the mark the next graph would delete the files just written.
    if (!options.contains("GraphsCreated")) {
        std::filesystem::remove_all(folder, error);
        // create_directory also answers false for a folder that already exists, so a removal that
        // failed ends the save here.
        if (!std::filesystem::create_directory(folder, error)) return std::nullopt;
        platform::PropertyList created = options.contains("Created Dictionaries") ? *options.get("Created Dictionaries")
                                                                           : platform::PropertyList::array();
        created.push(platform::PropertyList::string("Graphs"));
        options.set("Created Dictionaries", std::move(created));
        options.set("GraphsCreated", platform::PropertyList::string(""));
    }

    const std::vector<uint8_t> data = platform::PropertyListCodec::toBinary(inlineList);
    if (data.empty()) return std::nullopt;
    const std::string sum = platform::Digest::sha256Hex(data.data(), data.size());
    if (sum != checksum_) {
        // Equal content under a different checksum keeps its file name, and only the checksum is
        // renewed. Really changed content gets a new UUID and forgets the old file, which rules
        // out the hard link below.
        if (data.size() == lengthOfContentInFile_ && contentInFile_ && *contentInFile_ == inlineList) {
            checksum_ = sum;
        } else {
            uuid_ = freshUUID();
            contentInFile_.reset();
            lengthOfContentInFile_ = 0;
            lastGraphFile_.reset();
        }
    }
    if (uuid_.empty()) {
        VQMessageCenter::seriousErrorMessage("No UUID");
        uuid_ = freshUUID();
    }
    const std::filesystem::path target = folder / (uuid_ + ".plist");

    // An unchanged graph takes its file from the previous package by a hard link.
    bool placed = false;
    if (contentInFile_ && lastGraphFile_ && lastGraphFile_->stem() == uuid_ &&
        std::filesystem::exists(*lastGraphFile_, error)) {
        // When both paths already name the same file, it must not be removed and linked: the
        // removal could delete the only copy.
        if (std::filesystem::equivalent(*lastGraphFile_, target, error)) {
            placed = true;
        } else {
            // link fails if the target exists, so an old file there is removed first. If linking
            // still fails, as it does across file systems, the file is written in full below.
            std::filesystem::remove(target, error);
            placed = ::link(lastGraphFile_->c_str(), target.c_str()) == 0;
        }
    }
    // Otherwise the file is written beside the old one and renamed into
    // place; a failed write is a failed save (the graph would be lost).
    if (!placed && !platform::AtomicFile::writeWhole(target.string(), data.data(), data.size())) return std::nullopt;
    // Recorded only once the file is in place. The next save compares its data with these values
    // and links from lastGraphFile_.
    checksum_ = sum;
    contentInFile_ = inlineList;
    lengthOfContentInFile_ = data.size();
    lastGraphFile_ = target;

    platform::PropertyList reference = platform::PropertyList::dictionary();
    reference.set("SHA256", platform::PropertyList::string(checksum_));
    // The name is stored without ".plist"; resolveStoredGraph adds the extension again.
    reference.set("File Name", platform::PropertyList::string(uuid_));
    return reference;
}

platform::PropertyList DataDocumentDrawing::additionalProperties(const platform::PropertyList& options) const {
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Flagged", platform::PropertyList::boolean(flagged_));
    if (!name_.empty()) list.set("Name", platform::PropertyList::string(name_));
    if (cloudInformation_ && !options.isNone()) list.set("Cloud Information", *cloudInformation_);
    return list;
}

// Replaces all three properties: a missing or wrongly typed entry clears the old value, so nothing
// remains from a graph read before.
void DataDocumentDrawing::setAdditionalProperties(const platform::PropertyList& properties) {
    if (!properties.isDictionary()) return;
    const platform::PropertyList* flag = properties.get("Flagged");
    flagged_ = flag && (flag->isNumber() || flag->isBoolean()) && flag->asBool();
    const platform::PropertyList* name = properties.get("Name");
    name_ = name && name->isString() ? name->asString() : std::string();
    const platform::PropertyList* cloud = properties.get("Cloud Information");
    cloudInformation_ = cloud && cloud->isDictionary() ? std::optional<platform::PropertyList>(*cloud) : std::nullopt;
}

// Hex digits and dashes leave no room for a slash or a dot, so "../graph" is refused and the name
// stays inside "Graphs".
bool DataDocumentDrawing::isPlainGraphFileName(const std::string& name) {
    if (name.size() < 8 || name.size() > 64) return false;
    for (char c : name)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

// An array or a dictionary without "File Name" is the graph itself and is returned without
// touching the file state. A reference is read from the package, and a failure is reported and
// gives nullopt.
std::optional<platform::PropertyList> DataDocumentDrawing::resolveStoredGraph(
    const platform::PropertyList& value, const std::optional<std::filesystem::path>& package) {
    if (value.isArray()) return value;
    if (!value.isDictionary()) return std::nullopt;
    const platform::PropertyList* fileName = value.get("File Name");
    if (!fileName) return value;
    // The name comes from the document: it is used as a file name only when
    // it is a plain UUID-like name, never as a path.
    if (!fileName->isString() || !isPlainGraphFileName(fileName->asString()) || !package) {
        reportMissingGraph();
        return std::nullopt;
    }
    const std::filesystem::path path = *package / "Graphs" / (fileName->asString() + ".plist");
    auto bytes = readBytes(path);
    std::optional<platform::PropertyList> content = bytes ? platform::PropertyListCodec::fromData(*bytes) : std::nullopt;
    // Unlike an inline value, a graph file must hold a dictionary; a bare array is refused here.
    if (!content || !content->isDictionary()) {
        reportMissingGraph();
        return std::nullopt;
    }
    uuid_ = fileName->asString();
    const platform::PropertyList* sum = value.get("SHA256");
    // A reference without a text "SHA256" gets the checksum of the bytes just read.
    checksum_ = sum && sum->isString() ? sum->asString() : platform::Digest::sha256Hex(bytes->data(), bytes->size());
    // Remembering content, length and path lets the next save of an unchanged graph link this
    // file.
    contentInFile_ = *content;
    lengthOfContentInFile_ = bytes->size();
    lastGraphFile_ = path;
    return content;
}

// Accepts the three stored shapes: a bare array, "Commands", or "Command" when the first key is
// missing.
platform::PropertyList DataDocumentDrawing::storedCommands(const platform::PropertyList& content) {
    if (content.isArray()) return content;
    if (const platform::PropertyList* commands = content.get("Commands")) return *commands;
    if (const platform::PropertyList* command = content.get("Command")) return *command;
    return {};
}
