/*
 * Presents a netCDF file through the general data-file interface. Opening creates the reader in
 * file_ and fills theContent_ with one small adapter per variable; later reads go by name straight
 * to the reader. Until an opening has succeeded file_ is null, and sizes and reads then answer
 * false, null or no value. Failures inside a read are reported by the reader, so the methods here
 * just pass its answer on.
 */
#include "shared/Support/DataStorage/NetCDF/VQDataFileNetCDF.h"

#include <cstring>
#include <filesystem>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFileEntry.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"

namespace {

// What the data-file table answers for one netCDF variable.
class NetCDFTableEntry : public VQDataFileEntry {
public:
    // Shares ownership of the catalogue entry, so the answers stay valid even if the table
    // outlives the reader.
    explicit NetCDFTableEntry(VQDataFile_netCDFEntry::Ptr e) : e_(std::move(e)) {}
    bool isAString() const override { return e_->isString(); }
    bool isAFloatArray() const override { return e_->type() == platform::NetCDF::Float; }
    bool isADoubleArray() const override { return e_->type() == platform::NetCDF::Double; }
    // The three integer types are grouped because each fits the 32-bit array that readIntArray
    // returns.
    bool isAnIntArray() const override {
        return e_->type() == platform::NetCDF::Byte || e_->type() == platform::NetCDF::Short || e_->type() == platform::NetCDF::Int;
    }
    // Can be true together with one of the array answers: a Double variable with one value is both
    // a number and a double array.
    bool isANumber() const override { return e_->length() == 1 && !isAString(); }
    // Hands out a reference to an empty value kept as a member; the values themselves stay in the
    // file until they are read.
    const VQValue& cachedEntry() const override { return none_; }

private:
    VQDataFile_netCDFEntry::Ptr e_;
    VQValue none_;
};

// All its numbers are 0, so a variable that runs along time is read at its first time value.
const VQnetCDFLocation kWhole{};

}  // namespace

VQDataFileNetCDF::Ptr VQDataFileNetCDF::initWithName(const std::string& path) {
    return std::make_shared<VQDataFileNetCDF>(path);
}

// Needs a string under "File" and gives null without one. Unlike initWithName it opens the file at
// once, and it returns the object whatever the opening answered.
VQDataFileNetCDF::Ptr VQDataFileNetCDF::initWithStructure(const VQDictionary& structure) {
    const VQValue* fileValue = structure.find("File");
    const std::string* path = fileValue ? VQAsString(*fileValue) : nullptr;
    if (!path) return nullptr;
    auto f = initWithName(*path);
    f->openFileWithProgress(nullptr);
    return f;
}

// Reads up to eight bytes, so the caller must supply at least that many. After "CDF" the fourth
// byte is a number and not a digit: 1, 2 and 5 pass, while 3 or the character '1' does not.
bool VQDataFileNetCDF::recognises(const uint8_t* b) {
    static const uint8_t hdf5[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(b, hdf5, 8) == 0) return true;
    return b[0] == 'C' && b[1] == 'D' && b[2] == 'F' && (b[3] == 1 || b[3] == 2 || b[3] == 5);
}

bool VQDataFileNetCDF::readInContentOfFile(VQProgress*) {
    file_ = VQnetcdfFile::createWithFile(fileName_, false, false);
    // Cleared before the check, so that a failed reopening does not leave variables of the earlier
    // content in the table.
    theContent_.clear();
    if (!file_) {
        VQMessageCenter::addMessage("The file \"" + fileName_ + "\" has an invalid format.");
        return false;
    }
    currentLengthOfFile_ = file_->fileSize();
    for (const auto& e : file_->variables()) theContent_[e->shortName()] = std::make_shared<NetCDFTableEntry>(e);
    return true;
}

// Leaves m, n and o untouched when it returns false. The time axis and a fourth dimension are not
// part of the answer.
bool VQDataFileNetCDF::getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) {
    auto e = file_ ? file_->entryWithName(name) : nullptr;
    if (!e) return false;
    m = int64_t(e->m());
    n = int64_t(e->n());
    o = int64_t(e->o());
    return true;
}

std::optional<VQNumber> VQDataFileNetCDF::readNumber(const std::string& name) { return readNumberInsideLock(name); }

std::optional<VQNumber> VQDataFileNetCDF::readNumberInsideLock(const std::string& name) {
    auto e = file_ ? file_->entryWithName(name) : nullptr;
    if (!e || e->isString()) return std::nullopt;
    auto v = file_->readNumber(name, kWhole);
    if (!v) return std::nullopt;
    // The reader delivers a double, which holds every 32-bit integer exactly, so turning it back
    // into an integer loses nothing.
    const bool integer = e->type() == platform::NetCDF::Byte || e->type() == platform::NetCDF::Short || e->type() == platform::NetCDF::Int;
    return integer ? VQNumber::integer(int64_t(*v)) : VQNumber::real(*v);
}

std::shared_ptr<VQDoubleArrayContainer> VQDataFileNetCDF::readDoubleArray(const std::string& name) {
    return file_ ? file_->readDoubleArray(name, kWhole) : nullptr;
}
std::shared_ptr<VQFloatArrayContainer> VQDataFileNetCDF::readFloatArray(const std::string& name) {
    return file_ ? file_->readFloatArray(name, kWhole) : nullptr;
}
std::shared_ptr<VQIntArrayContainer> VQDataFileNetCDF::readIntArray(const std::string& name) {
    return file_ ? file_->readIntArray(name, kWhole) : nullptr;
}
std::shared_ptr<VQCharacterArrayContainer> VQDataFileNetCDF::readCharacterArray(const std::string& name) {
    return file_ ? file_->readByteArray(name, kWhole) : nullptr;
}
// The reader wraps the values in an array variable; only the plain container inside is handed on.
std::shared_ptr<VQArrayContainer> VQDataFileNetCDF::readNativeArray(const std::string& name) {
    auto a = file_ ? file_->readArray(name, kWhole) : nullptr;
    return a ? a->numbersArray() : nullptr;
}
// Gives text only for character variables with at most one dimension besides time.
std::optional<std::string> VQDataFileNetCDF::readRawString(const std::string& name) {
    return file_ ? file_->readString(name, kWhole) : std::nullopt;
}
