// The workspace services through GIO (the trash of the test's data folder)
// and through the handlers that tests register in their place.
#include "platform/Workspace/Workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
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

namespace {

// The first eight bytes of every PNG file.
bool isPNG(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, 8);
    return in.gcount() == 8 && std::string(head, 8) == "\x89PNG\r\n\x1a\n";
}

}  // namespace

// Icons come from the installed MIME database and icon themes: a folder
// (as a document package is) gets a folder's icon, a file its type's, a
// file of no known type the generic one; the size asked for picks the folder.
TEST(Workspace, AFilesIconIsItsTypesIconFromTheInstalledThemes) {
    const fs::path folder = fs::temp_directory_path() / ("workspace-icons-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Report.ambrl");
    std::ofstream(folder / "table.csv") << "a,b\n1,2\n";
    std::ofstream(folder / "notes.qqzz") << "text";
    struct Case {
        fs::path file;
        std::vector<std::string> names;  // any of them
    };
    const Case cases[] = {
        {folder / "Report.ambrl", {"folder.png", "inode-directory.png"}},
        {folder / "table.csv", {"text-csv.png", "text-x-generic.png", "x-office-spreadsheet.png"}},
        {folder / "notes.qqzz", {"text-x-generic.png", "application-x-generic.png"}},
        {folder / "gone.png", {"image-png.png", "image-x-generic.png"}},  // judged by its name
    };
    for (const Case& c : cases) {
        const std::optional<std::string> icon = platform::Workspace::iconFileForFile(c.file.string(), 64);
        ASSERT_TRUE(icon) << c.file << ": no icon (are shared-mime-info and adwaita-icon-theme installed?)";
        const std::string name = fs::path(*icon).filename().string();
        EXPECT_NE(std::find(c.names.begin(), c.names.end(), name), c.names.end()) << c.file << " -> " << *icon;
        EXPECT_TRUE(isPNG(*icon)) << *icon;
    }
    // The smallest size at least as large as asked for, else the largest.
    const struct {
        int pixels;
        const char* folder;
    } sizes[] = {{16, "/16x16/"}, {40, "/48x48/"}, {300, "/512x512/"}, {4000, "/512x512/"}};
    for (const auto& size : sizes) {
        const std::optional<std::string> icon = platform::Workspace::iconFileForFile((folder / "notes.qqzz").string(), size.pixels);
        ASSERT_TRUE(icon) << size.pixels;
        EXPECT_NE(icon->find(size.folder), std::string::npos) << size.pixels << " -> " << *icon;
    }
    fs::remove_all(folder);
}
