// Describing an open data file as a dictionary and rebuilding it, copies of
// a data file, and the separate index file kept with it.
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "platform/Files/AtomicFile.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

// Turns an open data file into a dictionary, picks the format that can rebuild one, and duplicates
// a file by hard link or byte copy. copyInto snapshots the length and entries under accessLock_,
// produces the destination, then passes a fresh read stream and that snapshot to initWithFile,
// whose version here only refuses. An index file is made on first request and held through a
// shared pointer, so a temporary one lasts until its last holder goes. The support contact is
// process-wide and has its own mutex.
std::mutex& contactLock() {
    static std::mutex m;
    return m;
}
// Hands out a reference to the shared text, so callers hold contactLock() for as long as they read
// or assign through it.
std::string& supportContact() {
    static std::string contact = "the Ambrel developers.";
    return contact;
}

}  // namespace

VQDataFileIndexFile::~VQDataFileIndexFile() {
    // An empty checked-out name means the file is not a temporary of this object, and it stays on
    // disk. Otherwise the file is deleted before its name is given back.
    if (checkedOutName_.empty()) return;
    std::remove(path_.c_str());
    VQTemporaryArea::stoppedUsingTemporaryFile(checkedOutName_);
}

void VQDataFile::setSupportContact(const std::string& contact) {
    std::lock_guard<std::mutex> guard(contactLock());
    supportContact() = contact;
}

void VQDataFile::createIndexFileContainerIfNeeded() {
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        if (indexFile_) return;
    }
    const std::string name = VQTemporaryArea::checkOutTemporaryName();
    // The holder exists before the index is written, so when createIndexFile fails, the early
    // return destroys it and thereby removes any partial file and releases the name.
    auto holder = std::make_shared<VQDataFileIndexFile>(name + ".index", name);
    if (!createIndexFile(holder->fileName())) return;
    std::lock_guard<std::mutex> guard(accessLock_);
    indexFile_ = holder;
}

std::shared_ptr<VQDataFileIndexFile> VQDataFile::indexFileContainer() {
    // Must run before the lock below is taken: it locks accessLock_ itself, and a std::mutex is
    // not recursive.
    createIndexFileContainerIfNeeded();
    std::lock_guard<std::mutex> guard(accessLock_);
    return indexFile_;
}

void VQDataFile::setIndexFileContainer(std::shared_ptr<VQDataFileIndexFile> index) {
    std::lock_guard<std::mutex> guard(accessLock_);
    indexFile_ = std::move(index);
    // A null container clears the path too, which makes structure() leave out its index entry.
    indexFilePath_ = indexFile_ ? indexFile_->fileName() : std::string();
}

std::shared_ptr<VQDictionary> VQDataFile::structure() {
    const std::string type = dataFileType();
    if (type.empty()) return nullptr;
    auto d = VQDictionary::create();
    d->set("Type", type);
    std::lock_guard<std::mutex> guard(accessLock_);
    auto content = VQDictionary::create();
    if (fastLookup_) {
        for (int64_t i = 0; i < fastLookup_->howManyEntries(); ++i)
            content->set(std::string(fastLookup_->nameAt(i)), fastLookup_->entryAt(i)->dictionaryForm());
    } else {
        for (const auto& [name, entry] : theContent_)
            if (auto form = entry->dictionaryForm()) content->set(name, form);
    }
    d->set("Content", content);
    d->set("File", fileName_);
    if (!indexFilePath_.empty()) d->set("Index File Container", indexFilePath_);
    if (fileContainer_) d->set("File Container", fileContainer_);
    d->set("Length", VQNumber::unsignedInteger(currentLengthOfFile_));
    d->set("Content Length", VQNumber::unsignedInteger(currentLengthOfContent_));
    d->set("File System Number", VQNumber::unsignedInteger(fileSystemFileNumber_));
    return d;
}

std::shared_ptr<VQDataFile> VQDataFile::createFromStructure(const VQDictionary& structure) {
    const VQValue* typeValue = structure.find("Type");
    const std::string* type = typeValue ? VQAsString(*typeValue) : nullptr;
    // This type needs no registration. Others go to the first registered format with an equal type
    // and a rebuild function; a missing or non-string type matches nothing and ends in the message
    // and null.
    if (type && *type == "QXBinary") return VQDataFileBinary::initWithStructure(structure);
    std::vector<Format> known;
    {
        // Formats registered by other modules.
        extern std::vector<VQDataFile::Format> VQDataFileRegisteredFormats();
        known = VQDataFileRegisteredFormats();
    }
    for (const auto& f : known)
        if (type && f.type == *type && f.fromStructure) return f.fromStructure(structure);
    VQMessageCenter::addMessage("Internal error: Unexpected data file type in createFromStructure");
    return nullptr;
}

std::shared_ptr<VQDataFile> VQDataFile::initWithFile(std::FILE* stream, const std::string&, uint64_t,
                                                     const Content&) {
    // The stream belongs to this call even when it refuses, so copyInto does not close it.
    if (stream) std::fclose(stream);
    std::string contact;
    {
        std::lock_guard<std::mutex> guard(contactLock());
        contact = supportContact();
    }
    VQMessageCenter::addMessage(
        "Internal error, can not take a copy of this type of data file.  Please report this omission to " + contact);
    return nullptr;
}

std::shared_ptr<VQDataFile> VQDataFile::copyInto(const std::string& destination, VQProgress* progress,
                                                 bool allowLink) {
    if (destination.empty()) return nullptr;
    Content content;
    uint64_t L;
    std::string source;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        if (fastLookup_)
            for (int64_t i = 0; i < fastLookup_->howManyEntries(); ++i)
                content[std::string(fastLookup_->nameAt(i))] = fastLookup_->entryAt(i);
        else
            content = theContent_;
        L = currentLengthOfFile_;
        // Buffered writes must reach the file first, because the link or the second stream below
        // sees only what has left this stream's buffer.
        if (theFile_) std::fflush(theFile_);
        source = streamPath();
    }
    // link() fails if the destination exists or lies on another file system; the byte copy then
    // takes over. A linked destination shares its data with the source.
    bool linked = allowLink && ::link(source.c_str(), destination.c_str()) == 0;
    if (!linked) {
        // Saved like any other file: beside the destination, synced, and
        // put in place only when whole.
        platform::AtomicFile out(destination);
        std::FILE* in = out.isOpen() ? std::fopen(source.c_str(), "rb") : nullptr;
        if (!in) {
            VQMessageCenter::addMessageLongVersion(
                "Could not copy the file \"" + fileName_ + "\" to \"" + destination + "\"", out.error());
            return nullptr;
        }
        std::vector<char> block(163840);
        uint64_t copied = 0;
        bool ok = true;
        int blocks = 0;
        while (ok && copied < L) {
            // Stops at the snapshot length even if the source has grown. With L = 400000 the
            // requests are 163840, 163840 and 72320 bytes.
            size_t want = size_t(std::min<uint64_t>(block.size(), L - copied));
            size_t got = std::fread(block.data(), 1, want, in);
            if (got == 0) break;
            ok = out.write(block.data(), got);
            copied += got;
            // With full blocks, this checks for an abort and reports progress about every 4.9
            // million bytes (30 * 163840).
            if (ok && ++blocks % 30 == 0 && progress) {
                if (progress->userHasAborted()) ok = false;
                else progress->updatePercentage(float(double(copied) / double(L)));
            }
        }
        std::fclose(in);
        // Both tests are needed: copied advances even when a write fails, and a source that ends
        // early leaves ok true.
        if (!ok || copied != L) out.markFailed("The copy of " + fileName_ + " is incomplete");
        if (!out.commit()) return nullptr;
    }
    std::FILE* stream = std::fopen(destination.c_str(), "rb");
    if (!stream) return nullptr;
    return initWithFile(stream, destination, L, content);
}
