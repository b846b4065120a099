// Writing an element folder: beside the destination and renamed into place,
// each file's checksum taken only once the file is written, the folder's
// "DataElement.sha256" last. An element read from a folder on disk is
// carried as hard links to its files where it can be.
#include <unistd.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Model/DataTable/DataSource/DSElement.h"
#include "platform/Files/SafeFolderSave.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using platform::PropertyList;

namespace {

DSFiles::Bytes littleEndian(const std::vector<double>& values) {
    DSFiles::Bytes out(values.size() * 8);
    for (size_t i = 0; i < values.size(); ++i) {
        uint64_t bits = std::bit_cast<uint64_t>(values[i]);
        if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
        std::memcpy(out.data() + i * 8, &bits, 8);
    }
    return out;
}

// Keeps order and count: an empty text still takes its place in the array, because a text's
// position is its row number.
PropertyList textsPlist(const std::vector<std::string>& texts) {
    PropertyList list = PropertyList::array();
    for (const std::string& t : texts) list.push(PropertyList::string(t));
    return list;
}

}  // namespace

// Fills the given folder from content_, loading each column through the cache if it is not there
// yet. Row counts and sizes in the description come from the values written here, not from the
// records read earlier. The first failure stops the work with a reason in error.
bool DSElementTable::writeFiles(const std::string& folder, std::string& error) {
    uint64_t total = 0;
    PropertyList checksums = PropertyList::dictionary();
    PropertyList structure = PropertyList::array();
    for (const Record& r : content_) {
        DSFiles::Bytes bytes;
        int64_t rows = 0;
        const bool isText = isTextType(r.type);
        if (isText) {
            Texts texts = stringsForColumn(r.name);
            if (!texts) {
                error = "the texts of \"" + r.name + "\" could not be read";
                return false;
            }
            if (!DSFiles::writePlist((fs::path(folder) / r.file).string(), textsPlist(*texts), bytes, error))
                return false;
            rows = int64_t(texts->size());
        } else if (r.type == "Binary") {
            Numbers numbers = numbersForColumn(r.name);
            if (!numbers) {
                error = "the numbers of \"" + r.name + "\" could not be read";
                return false;
            }
            bytes = littleEndian(*numbers);
            rows = int64_t(numbers->size());
            if (!DSFiles::write((fs::path(folder) / r.file).string(), bytes, error)) return false;
        } else {
            error = "the column \"" + r.name + "\" is of the unknown kind \"" + r.type + "\"";
            return false;
        }
        // Depends on bytes holding this column's file content, which both branches above have to
        // leave there. The same bytes give the checksum and the size, so the description cannot
        // disagree with itself.
        checksums.set(r.file, PropertyList::string(DSFiles::sha256Text(bytes)));
        // Texts go out in one form whatever they came in as, so a "Date" or "Ascii" column is
        // described as "String" from here on.
        structure.push(PropertyList::dictionary({{"Name", PropertyList::string(r.name)},
                                                 {"Rows", PropertyList::integer(rows)},
                                                 {"File", PropertyList::string(r.file)},
                                                 {"Type", PropertyList::string(isText ? "String" : r.type)},
                                                 {"Size", PropertyList::integer(int64_t(bytes.size()))}}));
        // Counts column files only: a 24-byte number file and a 100-byte text file make 124,
        // without the description or the digest.
        total += bytes.size();
    }
    const PropertyList description = PropertyList::dictionary({{"UUID", PropertyList::string(uuid_)},
                                                               {"Size", PropertyList::unsignedInteger(total)},
                                                               {"Created By", PropertyList::string(creator_)},
                                                               {"Structure", structure},
                                                               {"Type", PropertyList::string("Table")},
                                                               {"Checksums", checksums},
                                                               {"Time", PropertyList::real(creationTime_)}});
    DSFiles::Bytes bytes;
    if (!DSFiles::writePlist((fs::path(folder) / "DataElement.plist").string(), description, bytes, error)) return false;
    const std::optional<std::string> sum = DSFiles::writeDigest((fs::path(folder) / "DataElement.sha256").string(), bytes, error);
    if (!sum) return false;
    // Set only after the description and its digest are written, so an earlier failure leaves the
    // element's former size and checksum in place.
    totalSize_ = total;
    checksum_ = sum;
    return true;
}

// Needs location_ to be set, which the caller checks. Hard links share their content with the
// source, so a column file must never be changed in place afterwards: the change would show in
// both folders.
bool DSElementTable::linkOrCopyInto(const std::string& destination) {
    const fs::path source = location_->where;
    const platform::SafeFolderSave result =
        platform::replaceFolderSafely(destination, [&](const fs::path& folder, const std::optional<fs::path>&) {
            // Only the files the element names are carried, each a regular
            // file of the source folder.
            std::vector<std::string> names{"DataElement.plist", "DataElement.sha256"};
            for (const Record& r : content_) names.push_back(r.file);
            for (const std::string& name : names) {
                const fs::path from = source / name, to = folder / name;
                std::error_code ec;
                // symlink_status does not follow links, so a symbolic link under one of these
                // names counts as not regular and ends the attempt.
                if (!fs::is_regular_file(fs::symlink_status(from, ec))) {
                    // The digest may be absent from the source folder; a missing description or
                    // column file fails the whole copy.
                    if (name == "DataElement.sha256") continue;
                    return false;
                }
                // link fails across volumes, for example, and then the file is copied instead;
                // only when both fail is the folder given up.
                if (::link(from.c_str(), to.c_str()) != 0 && !fs::copy_file(from, to, ec)) return false;
            }
            return true;
        });
    return result.saved;
}

// Tries three ways in turn: carry the files of an element already on disk, accept a folder that
// already stands at the destination, or write everything anew. A failed carry is not an error in
// itself, since control falls through to the other two.
bool DSElementTable::saveIntoFolder(const std::string& folder) {
    const fs::path destination = fs::path(folder) / uuid_;
    if (!DSFiles::isUUID(uuid_)) {
        VQMessageCenter::addMessage("The data element has no valid UUID");
        return false;
    }
    std::error_code ec;
    if (location_ && !location_->online && fs::path(location_->where) != destination &&
        !fs::exists(destination, ec) && linkOrCopyInto(destination.string()))
        return true;
    // The folder is named by the UUID, so one that exists is taken to be this element and is left
    // untouched. Its digest text is picked up only if no checksum is known yet.
    if (fs::exists(destination, ec)) {
        if (!checksum_) {
            std::ifstream in(destination / "DataElement.sha256", std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!text.empty()) checksum_ = text;
        }
        return true;
    }
    std::string error;
    const platform::SafeFolderSave result =
        platform::replaceFolderSafely(destination.string(), [&](const fs::path& f, const std::optional<fs::path>&) {
            return writeFiles(f.string(), error);
        });
    // error is filled by writeFiles through the lambda's reference. When it is empty, the outcome,
    // good or bad, is left to reportFolderSave.
    if (!result.saved && !error.empty()) {
        VQMessageCenter::addMessageLongVersion("Write error", "The data element " + uuid_ + ": " + error);
        return false;
    }
    return DSFiles::reportFolderSave(result, "The data element " + uuid_);
}
