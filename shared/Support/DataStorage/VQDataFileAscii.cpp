// Opening an ASCII data file and the scan that builds its table.
#include "shared/Support/DataStorage/VQDataFileAscii.h"

#include <filesystem>
#include <mutex>

#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using namespace VQAsciiFormat;

VQDataFileAscii::Ptr VQDataFileAscii::initWithName(const std::string& path, bool forWriting) {
    if (!prepareExistingPath(path, forWriting)) {
        VQMessageCenter::addMessage("Could not open the file " + path);
        return nullptr;
    }
    auto file = std::make_shared<VQDataFileAscii>(path, forWriting);
    file->theFile_ = forWriting ? std::fopen(path.c_str(), "r+b") : nullptr;
    // When the file cannot be opened for writing, it is still offered for reading. Clearing
    // allowWriting_ makes beginEntry refuse later writes with a message.
    if (!file->theFile_) {
        file->allowWriting_ = false;
        file->theFile_ = std::fopen(path.c_str(), "rb");
    }
    if (!file->theFile_) {
        VQMessageCenter::addMessage("Could not open the file " + path);
        return nullptr;
    }
    // A writable file counts as unscanned, so the first write scans it before adding anything. A
    // read-only one needs no such scan, since beginEntry turns writes away earlier.
    file->contentKnown_ = !file->allowWriting_;
    file->recordFileSystemNumber();
    file->addToList();
    return file;
}

// Both scan flags keep their initial true: a new file has nothing to scan, and its first variable
// can be appended directly.
VQDataFileAscii::Ptr VQDataFileAscii::initNewFileWithName(const std::string& path) {
    auto file = std::make_shared<VQDataFileAscii>(path, true);
    if (!file->prepareNewFile()) return nullptr;
    file->addToList();
    return file;
}

VQDataFileAscii::Ptr VQDataFileAscii::initWithStructure(const VQDictionary& structure) {
    const VQValue* fileValue = structure.find("File");
    const std::string* path = fileValue ? VQAsString(*fileValue) : nullptr;
    if (!path) {
        VQMessageCenter::seriousErrorMessage("Could not open file");
        return nullptr;
    }
    // Opened read only, as restoring a structure needs no write access.
    auto file = initWithName(*path, false);
    if (file) file->openFileWithProgress(nullptr);
    return file;
}

std::string VQDataFileAscii::description() {
    std::lock_guard<std::mutex> guard(accessLock_);
    const std::string base = "\"" + fs::path(fileName_).filename().string() + "\"";
    if (theContent_.empty()) return base + " with no entries";
    if (theContent_.size() == 1) return base + " with 1 entry";
    return base + " with " + std::to_string(theContent_.size()) + " entries";
}

namespace {

// False only when the user has aborted; without a progress object the scan goes on. An empty file
// reports 1, which avoids dividing by zero.
bool reportAndAsk(VQProgress* progress, std::FILE* f, uint64_t length) {
    if (!progress) return true;
    const double at = double(ftello(f));
    progress->updatePercentage(length ? float(at / double(length)) : 1.0f);
    return !progress->userHasAborted();
}

}  // namespace

// Takes no lock of its own, because beginEntry calls it while holding accessLock_. Variables are
// gathered in a local table that replaces theContent_ at the end.
bool VQDataFileAscii::readInContentOfFile(VQProgress* progress) {
    makeSureFileIsOpen();
    if (!theFile_) return false;
    std::FILE* f = theFile_;
    fseeko(f, 0, SEEK_END);
    currentLengthOfFile_ = uint64_t(std::max<off_t>(ftello(f), 0));
    fseeko(f, 0, SEEK_SET);
    currentlyAtEnd_ = false;
    Content read;
    bool complete = false;
    while (reportAndAsk(progress, f, currentLengthOfFile_)) {
        auto nameLine = readLine(f);
        // The end of the file or an empty line where a name is due ends the list normally; a name
        // without a type line does not.
        if (!nameLine || nameLine->empty()) {
            complete = true;
            break;
        }
        const std::string name = normaliseName(*nameLine);
        auto type = readLine(f);
        if (!type || type->empty()) break;
        std::shared_ptr<VQDataFileAsciiEntry> entry;
        if (*type == "Real" || *type == "Integer") {
            int32_t m, n, o;
            readSizes(f, m, n, o);
            std::fgetc(f);  // the size line's end
            // The offset must be taken after the whole size line, so that a later read starts at
            // the first value.
            const int64_t start = int64_t(ftello(f));
            entry = *type == "Real" ? VQDataFileAsciiEntry::createRealArrayEntryAt(start, m, n, o)
                                    : VQDataFileAsciiEntry::createIntArrayEntryAt(start, m, n, o);
            skipPastStar(f);
        } else if (*type == "Number") {
            // The offset is taken before the number is read; afterwards the stream would stand
            // behind it.
            entry = VQDataFileAsciiEntry::createRealArrayEntryAt(int64_t(ftello(f)), 1, 1, 1);
            auto number = readNumberLine(f);
            if (!number) break;
            entry->setValue(VQNumber::real(*number));
        } else if (*type == "String") {
            const std::string value = readLine(f).value_or(std::string());
            entry = VQDataFileAsciiEntry::createStringEntryAt(int64_t(ftello(f)), value);
        } else {
            VQMessageCenter::addMessageLongVersion(
                "Unknown type", "Unknown type encountered in the file \"" + fs::path(fileName_).filename().string() +
                                    "\".  The type that was read was called \"" + *type +
                                    "\".  Make sure that the file you opened is in the ascii file format described "
                                    "in the help documentation.");
            break;
        }
        // A later variable of the same name replaces an earlier one.
        read[name] = entry;
    }
    std::clearerr(f);
    // An empty line can end the list early: if it ends at byte 300 of 500, the scan is complete
    // but has not reached the end, and beginEntry then refuses to append.
    scanReachedEnd_ = complete && uint64_t(std::max<off_t>(ftello(f), 0)) >= currentLengthOfFile_;
    contentKnown_ = true;
    // The table is replaced even when the scan stopped early or was aborted, so the variables
    // found up to then stay readable although the answer is false.
    theContent_ = std::move(read);
    return complete;
}
