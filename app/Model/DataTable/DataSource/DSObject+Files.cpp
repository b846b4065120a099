// Writing an object folder. Every version is loaded before anything is
// written, so that the new folder lists all of them; the folder is built
// beside the old one (element folders, then the version files, then
// "DataObject.plist", "DataObject.sha256" last) and renamed into place only
// when all of it was written.
#include <filesystem>

#include "app/Model/DataTable/DataSource/DSObject.h"
#include "platform/Files/SafeFolderSave.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using platform::PropertyList;

// Asking for a version loads it and leaves it in versions_, which is what lets fillFolder use the
// version objects without a null check. An object with no versions passes.
bool DSObject::loadAllVersions(std::string& why) {
    for (int64_t n = 0; n < numberOfVersions(); ++n)
        if (!versionNumber(n)) {
            why = "its version " + std::to_string(n) + " could not be read";
            return false;
        }
    return true;
}

// The version files go first because their digests are entries of "DataObject.plist". The position
// in versions_ is the file's name: the third version is written as "2.plist", the name
// versionNumber reads it back by. Returning false at any step makes the caller give up the new
// folder.
bool DSObject::fillFolder(const std::string& folder, bool insideDataStore) {
    PropertyList records = PropertyList::array();
    for (size_t n = 0; n < versions_.size(); ++n) {
        DSObjectInstanceSequence& version = *versions_[n].object;
        const std::optional<std::string> sum =
            version.saveInstanceWithName(std::to_string(n) + ".plist", folder, insideDataStore);
        if (!sum) return false;
        records.push(PropertyList::dictionary({{"SHA256", PropertyList::string(*sum)},
                                               {"Time", PropertyList::real(version.theTime())},
                                               {"Size", PropertyList::unsignedInteger(version.totalSize())}}));
    }
    PropertyList content = PropertyList::dictionary(
        {{"Type", PropertyList::string(structure_ ? structure_->type() : "Table")},
         {"Structure", structure_ ? structure_->structureProperty() : PropertyList::array()},
         {"Versions", records},
         {"UUID", PropertyList::string(uuid_)},
         {"VersionID", PropertyList::string(versionUUID_)},
         {"Created", PropertyList::real(created_)},
         {"Modified", PropertyList::real(modified_)}});
    // These three are left out when unset, so reading the folder again gives unset values and not
    // empty ones.
    if (name_) content.set("Description", PropertyList::string(*name_));
    if (shortInfo_) content.set("Short Info", PropertyList::string(*shortInfo_));
    if (parameters_) content.set("Parameters", PropertyList::array(*parameters_));
    DSFiles::Bytes bytes;
    std::string error;
    // The digest is taken from the bytes writePlist produced, and a failed property list stops the
    // condition before a digest is written.
    if (!DSFiles::writePlist((fs::path(folder) / "DataObject.plist").string(), content, bytes, error) ||
        !DSFiles::writeDigest((fs::path(folder) / "DataObject.sha256").string(), bytes, error)) {
        VQMessageCenter::addMessageLongVersion("Write error", "The data object " + uuid_ + ": " + error);
        return false;
    }
    return true;
}

bool DSObject::saveWithName(const std::string& path, bool insideDataStore) {
    std::string why;
    // This has to come before the replacement: versions not yet loaded are read from the object's
    // present folder, which may be the one about to be replaced. A version that cannot be read
    // stops the save, and the existing folder stays untouched.
    if (!loadAllVersions(why)) {
        VQMessageCenter::addMessageLongVersion("Write error", "The data object " + uuid_ + " was not saved: " + why);
        return false;
    }
    const platform::SafeFolderSave result =
        platform::replaceFolderSafely(path, [&](const fs::path& folder, const std::optional<fs::path>&) {
            return fillFolder(folder.string(), insideDataStore);
        });
    return DSFiles::reportFolderSave(result, "The data object \"" + path + "\"");
}
