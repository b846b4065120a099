// The workspace services through GIO (the trash of the test's data folder)
// and through the handlers that tests register in their place.
#include "platform/Workspace/Workspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Workspace, TrashMovesIntoTheUsersTrashAndReportsFailure) {
    // The home trash lives in the data folder; a file on the same file system moves there.
    auto support = platform::Workspace::applicationSupportFolder();
    ASSERT_TRUE(support);
    const fs::path folder = fs::path(*support) / "workspace-test";
    fs::create_directories(folder);
    const std::string name = "trash-me-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(folder / name) << "bye";
    bool reported = false, moved = false;
    platform::Workspace::moveToTrash((folder / name).string(), [&](bool done) {
        reported = true;
        moved = done;
    });
    ASSERT_TRUE(reported);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(fs::exists(folder / name));
    EXPECT_TRUE(fs::exists(fs::path(*support) / "Trash" / "files" / name));
    std::error_code ec;
    fs::remove(fs::path(*support) / "Trash" / "files" / name, ec);
    fs::remove(fs::path(*support) / "Trash" / "info" / (name + ".trashinfo"), ec);

    reported = moved = false;
    platform::Workspace::moveToTrash((folder / "missing.txt").string(), [&](bool done) {
        reported = true;
        moved = done;
    });
    EXPECT_TRUE(reported);
    EXPECT_FALSE(moved);
}

TEST(Workspace, RegisteredHandlersTakeThePlaceOfTheDesktop) {
    std::vector<std::string> seen;
    platform::Workspace::setOpenHandler([&](const std::string& p, const std::string& app) {
        seen.push_back("open " + p + " [" + app + "]");
        return true;
    });
    platform::Workspace::setRevealHandler([&](const std::string& p) {
        seen.push_back("reveal " + p);
        return true;
    });
    platform::Workspace::setTrashHandler([&](const std::string& p) {
        seen.push_back("trash " + p);
        return false;
    });
    EXPECT_TRUE(platform::Workspace::openURL("https://example.org/a b"));
    EXPECT_TRUE(platform::Workspace::revealFile("/x/y.ambrl"));
    bool moved = true;
    platform::Workspace::moveToTrash("/x/z.ambrl", [&](bool done) { moved = done; });
    EXPECT_FALSE(moved);
    EXPECT_EQ(seen, (std::vector<std::string>{"open https://example.org/a b []", "reveal /x/y.ambrl", "trash /x/z.ambrl"}));
    platform::Workspace::setOpenHandler(nullptr);
    platform::Workspace::setRevealHandler(nullptr);
    platform::Workspace::setTrashHandler(nullptr);
    EXPECT_FALSE(platform::Workspace::openFileWithApplication("/x/y.ambrl", "Ambrel"));
}

}  // namespace
