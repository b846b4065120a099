/*
 * Both methods hand the work to platform::Archive and turn its result into messages for the user
 * and one bool. Packing and unpacking judge a partial result differently: items skipped while
 * packing still count as success, but entries refused while unpacking do not.
 */
#include "app/Foundation/Utilities/Folders/VQZipArchive.h"

#include "platform/Archive/Archive.h"
#include "shared/Support/Errors/VQMessageCenter.h"

bool VQZipArchive::compressInto(const std::string& source, const std::string& destination) {
    auto r = platform::Archive::createZip(source, destination);
    if (!r.ok) {
        VQMessageCenter::addMessageLongVersion("Could not compress \"" + source + "\" into \"" + destination + "\".",
                                               r.error);
        return false;
    }
    // Skipped items only cause a message; the archive was made without them and the answer stays
    // true.
    if (!r.skipped.empty()) {
        std::string names;
        for (const auto& n : r.skipped) names += "\n" + n;
        VQMessageCenter::addMessageLongVersion("Some items of \"" + source + "\" were not put into the archive.",
                                               "Special files (devices, pipes, sockets) can not be archived:" + names);
    }
    return true;
}

bool VQZipArchive::uncompressIntoDirectory(const std::string& archive, const std::string& destination) {
    auto r = platform::Archive::extract(archive, destination);
    // This comes before the ok check, so an extraction that refuses entries and then fails reports
    // both.
    if (!r.refused.empty()) {
        std::string names;
        for (const auto& e : r.refused) names += "\n" + e.name;
        VQMessageCenter::addMessageLongVersion("Some entries of \"" + archive + "\" were not extracted.",
                                               "These entries would have been written outside \"" + destination +
                                                   "\", are special files, or could not be written:" + names);
    }
    if (!r.ok) {
        VQMessageCenter::addMessageLongVersion("Could not uncompress \"" + archive + "\".", r.error);
        return false;
    }
    return r.refused.empty();
}
