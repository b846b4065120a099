// Reads any bytes as a data-object folder: the parts (see FuzzFolder.h) are
// "DataObject.plist", "0.plist" and "1.plist". Every version is loaded and
// every element asked for; an object that reads and can be written is
// written into a second folder, which must open with the same identity,
// description, structure and number of versions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "fuzz/FuzzFolder.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "dataobject_fuzz: %s\n", why);
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        std::fprintf(stderr, "  message: %s\n", m.shortDescription().c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    DSServer::sharedServer().resetForTesting();
    const auto home = ambrel_fuzz::freshFolder("dataobject_fuzz", "home");
    ::setenv("HOME", home.c_str(), 1);
    const auto folder = home / "in.dobject";
    std::filesystem::create_directories(folder);
    const auto parts = ambrel_fuzz::fileParts(data, size);
    const char* names[] = {"DataObject.plist", "0.plist", "1.plist"};
    for (size_t k = 0; k < parts.size() && k < 3; ++k) ambrel_fuzz::writePart(folder / names[k], parts[k]);

    auto object = DSObject::objectWithURL(folder.string());
    if (!object) return 0;
    for (int64_t n = 0; n < object->numberOfVersions(); ++n)
        if (auto version = object->versionNumber(n)) {
            if (object->versionNumber(n) != version) fail("a loaded version is read again");
            for (int64_t e = 0; e < version->howManyElements(); ++e) version->elementNumber(e);
            (void)version->descriptionForElementAtIndex(version->howManyElements());
        }
    (void)object->sizeOfVersionNumber(-1);
    (void)object->descriptionName();

    const auto out = home / "out.dobject";
    if (!object->saveWithName(out.string(), false)) return 0;
    DSServer::sharedServer().resetForTesting();
    auto again = DSObject::objectWithURL(out.string());
    if (!again) fail("a written object does not open");
    if (again->uuid() != object->uuid() || again->versionUUID() != object->versionUUID()) fail("the identity differs");
    if (again->name() != object->name() || again->shortInfo() != object->shortInfo()) fail("the description differs");
    if (again->numberOfParameters() != object->numberOfParameters()) fail("the parameters differ");
    if (again->numberOfVersions() != object->numberOfVersions()) fail("the versions differ");
    // An object without a structure is written with an empty one.
    const auto columns = [](const DSObject& o) {
        return o.structure() ? std::make_pair(o.structure()->columnNames(), o.structure()->columnTypes())
                             : std::make_pair(std::vector<std::string>(), std::vector<std::string>());
    };
    if (columns(*again) != columns(*object)) fail("the structure differs");
    return 0;
}
