// Document saves whose system calls fail (a full disk, a failing disk, a
// folder that may not be written, no file descriptors left): every call of a
// kind that the save makes in the destination's folder is made to fail in
// turn. A save that fails names the system's reason, leaves the earlier
// version as it was and nothing beside it; one that goes on without the call
// leaves a document that opens.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Graphs/CommandFamilies/DocumentWithFiles.h"
#include "tests/app/Document/FailingCalls/FailingCalls.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace fs = std::filesystem;

namespace save_failures {

std::map<std::string, std::string> contentsUnder(const fs::path& at) {
    std::map<std::string, std::string> tree;
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    if (!fs::is_directory(at)) {
        tree[""] = bytes(at);
        return tree;
    }
    for (const auto& entry : fs::recursive_directory_iterator(at))
        tree[fs::relative(entry.path(), at).string()] = entry.is_directory() ? "folder" : bytes(entry.path());
    return tree;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

struct Injection {
    failing_calls::Kind kind;
    int errorNumber;
    const char* what;
};

// The failures a disk and a process meet, on the calls that meet them.
const Injection kInjections[] = {
    {failing_calls::Kind::Write, ENOSPC, "a full disk while writing"},
    {failing_calls::Kind::Write, EIO, "a failing disk while writing"},
    {failing_calls::Kind::Sync, EIO, "a failing disk while syncing"},
    {failing_calls::Kind::Create, ENOSPC, "a full disk while making files"},
    {failing_calls::Kind::Create, EACCES, "a folder that may not be written"},
    {failing_calls::Kind::Create, EMFILE, "no file descriptors left"},
    {failing_calls::Kind::Rename, EACCES, "a new version that may not be put in place"},
};

struct SaveFailures : document_test::Fixture {
    ~SaveFailures() override { failing_calls::disarm(); }

    // A package with the example job's data and graph, made by the batch mode.
    fs::path examplePackage() {
        const fs::path made = folder / "example.ambrl";
        std::string printed;
        EXPECT_EQ(batchJob(made, &printed), 0) << printed;
        return made;
    }
    int batchJob(const fs::path& output, std::string* printed) {
        const fs::path examples = document_test::examplesFolder();
        std::ostringstream out;
        const int status = KRCommandLine({"ambrel", "-cmdline", (examples / "measurements.csv").string(), "-script",
                                          (examples / "signal.ambrls").string(), "-output", output.string()},
                                         folder.string(), folder.string(), out);
        *printed = out.str();
        return status;
    }

    // Makes each call of the injection's kind in the destination's folder
    // fail in turn, the save given answering whether it went ahead and what
    // it said; checks what is left after each.
    void failEachCall(const fs::path& destination, const std::function<bool(std::string*)>& save) {
        const fs::path saves = destination.parent_path();
        for (const Injection& injection : kInjections) {
            SCOPED_TRACE(std::string(injection.what) + ", " + destination.filename().string());
            std::string said;
            ASSERT_TRUE(save(&said)) << said;
            // Counted first: how many calls of the kind one save makes there.
            failing_calls::arm(injection.kind, injection.errorNumber, INT_MAX, saves.string());
            ASSERT_TRUE(save(&said)) << said;
            const int calls = failing_calls::callsSeen();
            failing_calls::disarm();
            const std::string reason = std::strerror(injection.errorNumber);
            int failed = 0;
            for (int from = 1; from <= calls; ++from) {
                const auto earlier = contentsUnder(destination);
                failing_calls::arm(injection.kind, injection.errorNumber, from, saves.string());
                const bool saved = save(&said);
                failing_calls::disarm();
                EXPECT_EQ(namesIn(saves), std::vector<std::string>{destination.filename().string()})
                    << "after call " << from;
                if (saved) {
                    // The call was one the save can do without: what it left opens.
                    std::string error;
                    EXPECT_TRUE(AmbrelDocument::openDocument(destination.string(), &error)) << error;
                    continue;
                }
                ++failed;
                EXPECT_NE(said.find(reason), std::string::npos) << "call " << from << " of " << calls << ": " << said;
                EXPECT_TRUE(contentsUnder(destination) == earlier) << "call " << from << " changed the earlier version";
            }
            EXPECT_GT(failed, 0) << calls << " calls, none of them needed";
        }
    }
};

}  // namespace save_failures

using namespace save_failures;

// The package form, through the batch mode: the job prints the reason.
TEST_F(SaveFailures, APackageSaveNamesTheSystemsReasonForEveryFailingCall) {
    fs::create_directory(folder / "saves");
    const fs::path destination = folder / "saves" / "graph.ambrl";
    failEachCall(destination, [&](std::string* said) { return batchJob(destination, said) == 0; });
}

// The single-file form, saved from an open document.
TEST_F(SaveFailures, ASingleFileSaveNamesTheSystemsReasonForEveryFailingCall) {
    std::string error;
    auto document = AmbrelDocument::openDocument(examplePackage().string(), &error);
    ASSERT_TRUE(document) << error;
    fs::create_directory(folder / "saves");
    const fs::path destination = folder / "saves" / "graph.ambrls";
    failEachCall(destination, [&](std::string* said) {
        said->clear();
        return document->writeToPath(destination.string(), said);
    });
}

// A document that keeps pictures and a text block as files of the package:
// each of them written, linked or copied in, in both forms.
TEST_F(SaveFailures, SavesOfPicturesAndTextBlocksNameTheSystemsReason) {
    const fs::path picture = folder / "green.png";
    std::ofstream(picture, std::ios::binary) << document_test::onePNGColour(10, 10, 0, 255);
    auto document = document_test::documentWithFiles(folder, picture);
    fs::create_directory(folder / "saves");
    for (const char* name : {"files.ambrl", "files.ambrls"}) {
        const fs::path destination = folder / "saves" / name;
        failEachCall(destination, [&](std::string* said) {
            said->clear();
            return document->writeToPath(destination.string(), said);
        });
        fs::remove_all(destination);
    }
}
