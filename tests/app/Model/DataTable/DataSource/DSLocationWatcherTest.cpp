// The folder of a data object followed on disk: files rewritten inside it,
// the folder replaced by a rename, removed and made again, each burst told
// once with whether the object is there.
#include "app/Model/DataTable/DataSource/DSLocationWatcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LocationWatcher : ::testing::Test {
    LocationWatcher() : dir(fs::temp_directory_path() / ("ambrel-dswatch-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~LocationWatcher() override { fs::remove_all(dir); }
    static void makeObject(const fs::path& folder, const std::string& text) {
        fs::create_directories(folder);
        std::ofstream(folder / "DataObject.plist") << text;
    }
    // Runs the main loop until `count` reports came, or two seconds passed.
    void waitFor(size_t count) {
        for (int i = 0; i < 40 && told.size() < count; ++i)
            platform::RunLoop::main().drain(std::chrono::milliseconds(50));
        // What a second report of the same burst would take.
        platform::RunLoop::main().drain(std::chrono::milliseconds(250));
    }
    fs::path dir;
    std::vector<bool> told;
};

TEST_F(LocationWatcher, EachBurstOfChangesIsToldOnceWithWhetherTheObjectIsThere) {
    const fs::path object = dir / "a.dobject";
    makeObject(object, "one");
    DSLocationWatcher watcher(object.string() + "/", [&](bool present) { told.push_back(present); },
                              std::chrono::milliseconds(100));
    ASSERT_TRUE(watcher.start());
    EXPECT_EQ(watcher.folder(), object.string());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool present;
    };
    const std::vector<Step> steps{
        {"a file rewritten inside", [&] { std::ofstream(object / "DataObject.plist") << "two"; }, true},
        {"a new folder renamed into place",
         [&] {
             makeObject(dir / "a.dobject.new", "three");
             fs::rename(object, dir / "a.dobject.old");
             fs::rename(dir / "a.dobject.new", object);
             fs::remove_all(dir / "a.dobject.old");
         },
         true},
        // Watched again after the rename: a write into the new folder is seen.
        {"a file rewritten in the new folder", [&] { std::ofstream(object / "DataObject.plist") << "four"; }, true},
        {"removed", [&] { fs::remove_all(object); }, false},
        {"made again", [&] { makeObject(object, "five"); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        told.clear();
        step.change();
        waitFor(1);
        EXPECT_EQ(told, std::vector<bool>{step.present});
    }
    // Other entries of the folder around it are not its changes.
    told.clear();
    std::ofstream(dir / "other.txt") << "x";
    waitFor(1);
    EXPECT_TRUE(told.empty());
    watcher.stop();
    std::ofstream(object / "DataObject.plist") << "six";
    waitFor(1);
    EXPECT_TRUE(told.empty());
}

TEST_F(LocationWatcher, AFolderWhosePlaceIsMissingIsNotWatched) {
    DSLocationWatcher watcher((dir / "missing" / "a.dobject").string(), [](bool) {});
    EXPECT_FALSE(watcher.start());
    EXPECT_FALSE(watcher.isWatching());
    EXPECT_FALSE(watcher.error().empty());
}

}  // namespace
