#include "platform/Files/FolderMember.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A package and a temporary area, each with a file, and around them what a
// hostile document would point at: a file outside, links out of both.
struct FolderMemberTest : ::testing::Test {
    void SetUp() override {
        dir = ambrel_test::freshDir("folder-member");
        package = dir / "doc.ambrl";
        area = dir / "area";
        fs::create_directories(package / "Graphics");
        fs::create_directories(area / "sub");
        file_test::put(package / "Graphics" / "Graphic 1.png", "inside the package");
        file_test::put(area / "sub" / "stored.tiff", "inside the area");
        file_test::put(dir / "secret.png", "outside");
        fs::create_symlink(dir / "secret.png", package / "Graphics" / "link.png");
        fs::create_symlink(dir, area / "up");
        // The area as the program may know it: through a link to it.
        fs::create_directory_symlink(area, dir / "area link");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::optional<fs::path> named(const std::string& name, std::string* why = nullptr) const {
        return platform::FolderMember::memberNamed(name, {package, dir / "area link"}, 1 << 20, why);
    }
    fs::path dir, package, area;
};

}  // namespace

TEST_F(FolderMemberTest, NamedFilesAreReadOnlyAsMembersOfThePackageOrTheArea) {
    ASSERT_EQ(named("Graphics/Graphic 1.png"), package / "Graphics" / "Graphic 1.png");
    EXPECT_EQ(named("./Graphics//Graphic 1.png"), package / "Graphics" / "Graphic 1.png");
    EXPECT_EQ(named((package / "Graphics" / "Graphic 1.png").string()), package / "Graphics" / "Graphic 1.png");
    // The area named either way: through the link to it, or as it really is.
    const auto stored = named((dir / "area link" / "sub" / "stored.tiff").string());
    ASSERT_TRUE(stored);
    EXPECT_EQ(file_test::contentsOf(*stored), "inside the area");
    EXPECT_TRUE(named((fs::canonical(area) / "sub" / "stored.tiff").string()));

    struct Refused {
        std::string name, why;
    } refused[] = {
        {(dir / "secret.png").string(), "lies outside the folders it may be read from"},
        {"/etc/passwd", "lies outside the folders it may be read from"},
        {"../secret.png", "leaves its folder (\"..\")"},
        {(package / "Graphics" / ".." / ".." / "secret.png").string(), "leaves its folder (\"..\")"},
        {(area / "sub" / ".." / ".." / "secret.png").string(), "leaves its folder (\"..\")"},
        {"Graphics/link.png", "is a link"},
        {(area / "up" / "secret.png").string(), "is a link"},
        {"Graphics", "is not a regular file"},
        {"Graphics/missing.png", "does not exist"},
        {package.string(), "lies outside the folders it may be read from"},
        {"", "is not a name of a file"},
        {std::string("Graphics/a\0b", 12), "is not a name of a file"},
    };
    for (const Refused& r : refused) {
        std::string why;
        EXPECT_FALSE(named(r.name, &why)) << r.name;
        EXPECT_EQ(why, r.why) << r.name;
    }
    // A relative name is taken inside the first folder only.
    EXPECT_FALSE(named("sub/stored.tiff"));
    // Without a package, a relative name names nothing.
    EXPECT_FALSE(platform::FolderMember::memberNamed("Graphics/Graphic 1.png", {fs::path(), area}));
    // Larger than the reader takes.
    std::string why;
    EXPECT_FALSE(platform::FolderMember::memberNamed("Graphics/Graphic 1.png", {package}, 4, &why));
    EXPECT_EQ(why, "is larger than 4 bytes");
}
