// Folder containers and folder stacks. The first byte picks the form of the
// rest: 'z' a zip archive and 't' a tar archive, read as folder containers
// (listed, each file resolved and read, so entries are unpacked into the
// container's temporary folder); anything else files given as records
// (fuzz/FuzzMembers.h) written into a ".qxdata" folder, read both as a
// folder container and as a folder stack: every member opened as a data file
// and every variable read with every reader. Checked besides crashes: every
// name listed is a safe relative path, and what a container resolves lies
// inside its folder.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Foundation/Utilities/Folders/VQFolderContainer.h"
#include "fuzz/FuzzMembers.h"
#include "fuzz/FuzzScratch.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFileStack.h"
#include "shared/Support/Errors/VQMessageCenter.h"

AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH("folder_fuzz")

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "folder_fuzz: %s\n", why.c_str());
    std::abort();
}

// A relative path that does not climb: no component "..". (Two dots inside
// a name, "a..txt", are a plain name.)
bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (const fs::path& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

bool within(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec), f = fs::weakly_canonical(folder, ec);
    auto [fi, pi] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return fi == f.end();
}

// `folder`: where a folder's files lie; an archive's are unpacked into the
// container's own temporary folder.
void readContainer(const std::string& path, const fs::path& folder) {
    auto container = VQFolderContainer::createWithPath(path);
    if (!container) return;
    auto* archive = dynamic_cast<VQFolderContainerFromArchive*>(container.get());
    auto names = container->contentOfFolder();
    if (!names) return;
    int n = 0;
    for (const std::string& name : *names) {
        if (++n > 16) break;
        if (!isSafeName(name)) fail("listed an unsafe name: " + name);
        if (auto real = container->resolvedPath(name)) {
            const fs::path bound = archive ? fs::path(archive->temporaryFolder()) : folder;
            if (bound.empty() || !within(*real, bound)) fail("resolved " + name + " outside its folder: " + *real);
        }
        container->dataFromPath(name);
    }
}

void readStack(const std::string& path) {
    auto stack = VQDataFileStack::initWithName(path);
    if (!stack) return;
    stack->openFileWithProgress(nullptr);
    int n = 0;
    for (const std::string& name : stack->theContent()) {
        if (++n > 32) break;
        int64_t m = 0, k = 0, o = 0;
        stack->getSizeOfVariable(name, m, k, o);
        stack->isAString(name);
        stack->readNativeArray(name);
        stack->readDoubleArray(name);
        stack->readRawString(name);
        stack->readNumber(name);
        stack->readDataBlock(name);
        stack->resolveNameAllowingRedirection(name);
    }
    stack->variablesWithPrefix("");
    stack->description();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VQDataFileFormats::registerAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path base = "/tmp/folder_fuzz_" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove_all(base, ec);
    fs::create_directories(base, ec);
    if (size > 0 && (data[0] == 'z' || data[0] == 't')) {
        const fs::path archive = base / (data[0] == 'z' ? "in.zip" : "in.tar");
        if (std::FILE* f = std::fopen(archive.c_str(), "wb")) {
            if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
            std::fclose(f);
        }
        readContainer(archive.string(), {});
    } else {
        const fs::path folder = base / "stack.qxdata";
        ambrel_fuzz::writeMembers(size ? data + 1 : data, size ? size - 1 : 0, folder);
        readContainer(folder.string(), folder);
        readStack(folder.string());
    }
    VQMessageCenter::resetForTesting();
    fs::remove_all(base, ec);
    return 0;
}
