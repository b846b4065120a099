// A package from anywhere: its parts are read only when they are regular
// files inside it (no link on the way) of a size a reader can take. A pipe
// does not hang the reader, a link does not carry an outside file into the
// document (and from there into the next save), and a huge contents file is
// refused before it is read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "app/Document/KRGraphListEntry.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct HostilePackageTest : document_test::Fixture {
    fs::path package;

    void SetUp() override {
        auto doc = AmbrelDocument::makeEmpty(false);
        std::vector<std::string> many;
        for (int i = 0; i < 10000; ++i) many.push_back(std::to_string(i));
        numbers(*doc, "many", many);  // large enough to be stored in a file of its own
        texts(*doc, "label", {"a", "b"});
        doc->setGraphName(0, "Mine");
        package = folder / "t.ambrl";
        std::string error;
        ASSERT_TRUE(doc->writeToPath(package.string(), &error)) << error;
    }

    // Opens the package on another thread, so that a reader stuck on a pipe
    // fails the test instead of hanging it (the pipe is then given an end).
    std::unique_ptr<AmbrelDocument> openWithin(std::chrono::seconds limit, const fs::path& pipe = {}) {
        auto opening = std::async(std::launch::async, [this] {
            std::string error;
            return AmbrelDocument::openDocument(package.string(), &error);
        });
        if (opening.wait_for(limit) != std::future_status::ready) {
            ADD_FAILURE() << "opening the package did not finish";
            if (!pipe.empty()) {
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        }
        return opening.get();
    }

    fs::path columnFile() const {
        for (auto& e : fs::recursive_directory_iterator(package))
            if (e.path().extension() == ".binary") return e.path();
        return {};
    }
};

}  // namespace

TEST_F(HostilePackageTest, APipeAsColumnDataOrAGraphDoesNotHangTheReader) {
    for (bool graph : {false, true}) {
        SetUp();
        const std::string part = graph ? graphFile(package, 0) : "ColumnData.qxbin";
        SCOPED_TRACE(part);
        fs::remove(package / part);
        ASSERT_EQ(::mkfifo((package / part).c_str(), 0666), 0);
        app_test::clearMessages();
        auto doc = openWithin(std::chrono::seconds(20), package / part);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(app_test::received("The part \"" + std::string(part) + "\" of the document \"" +
                                       package.string() + "\" was not read: it is not a regular file."));
        doc->disconnectBeforeClosing();
    }
}

TEST_F(HostilePackageTest, LinksInsideThePackageAreNotFollowed) {
    // An outside column file and an outside graph, with texts that must not
    // come into the document.
    std::ofstream(folder / "outside.binary", std::ios::binary) << std::string("secret\0secret\0", 14);
    std::string error;
    {
        auto other = AmbrelDocument::makeEmpty(false);
        other->setGraphName(0, "Outside");
        ASSERT_TRUE(other->writeToPath((folder / "other.ambrl").string(), &error)) << error;
    }
    const fs::path column = columnFile();
    ASSERT_FALSE(column.empty());
    fs::remove(column);
    fs::create_symlink(folder / "outside.binary", column);
    const std::string graph = graphFile(package, 0);
    fs::remove(package / graph);
    fs::create_symlink(folder / "other.ambrl" / graphFile(folder / "other.ambrl", 0), package / graph);

    app_test::clearMessages();
    auto doc = openWithin(std::chrono::seconds(20));
    ASSERT_TRUE(doc);
    const std::string relative = column.lexically_relative(package).string();
    EXPECT_TRUE(app_test::received("The column file \"" + relative + "\" of the document \"" + package.string() +
                                   "\" was not read: it is a link."))
        << ::testing::PrintToString(app_test::messages());
    EXPECT_TRUE(app_test::received("The part \"" + graph + "\" of the document \"" + package.string() +
                                   "\" was not read: it is a link."));
    for (AmbrelColumn* c : doc->dataTable().allColumns())
        for (const std::string& cell : cells(c)) EXPECT_NE(cell, "secret");
    for (const auto& g : doc->listOfAllGraphs())
        if (auto* entry = dynamic_cast<KRGraphEntry*>(g.get())) {
            EXPECT_NE(entry->name(), "Outside");
        }

    // Nor does the next save carry the outside text (or a link) along.
    const fs::path again = folder / "again.ambrl";
    ASSERT_TRUE(doc->writeToPath(again.string(), &error)) << error;
    for (auto& e : fs::recursive_directory_iterator(again)) {
        EXPECT_FALSE(fs::is_symlink(e.symlink_status())) << e.path();
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.find("secret"), std::string::npos) << e.path();
    }
    doc->disconnectBeforeClosing();
}

// Intermediate folders count too: a Graphs folder that is a link is outside.
TEST_F(HostilePackageTest, AFolderOfThePackageThatIsALinkIsNotFollowed) {
    std::string error;
    {
        auto other = AmbrelDocument::makeEmpty(false);
        other->setGraphName(0, "Outside");
        ASSERT_TRUE(other->writeToPath((folder / "other.ambrl").string(), &error)) << error;
    }
    const std::string graph = graphFile(package, 0);
    fs::remove_all(package / "Graphs");
    fs::create_directory_symlink(folder / "other.ambrl/Graphs", package / "Graphs");
    app_test::clearMessages();
    auto doc = openWithin(std::chrono::seconds(20));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(app_test::received("The part \"" + graph + "\" of the document \"" + package.string() +
                                   "\" was not read: it is a link."));
    for (const auto& g : doc->listOfAllGraphs())
        if (auto* entry = dynamic_cast<KRGraphEntry*>(g.get())) {
            EXPECT_NE(entry->name(), "Outside");
        }
    doc->disconnectBeforeClosing();
}

// A 2 GB contents file (sparse: it costs the disk nothing) is refused by its
// size, before a byte of it is read.
TEST_F(HostilePackageTest, AHugeContentsFileIsRefusedByItsSize) {
    const fs::path content = package / "Content.plist";
    fs::resize_file(content, uint64_t(2) << 30);
    app_test::clearMessages();
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto doc = AmbrelDocument::openDocument(package.string(), &error);
    EXPECT_FALSE(doc);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(error, "The document \"" + package.string() + "\" has no readable content.");
    EXPECT_TRUE(app_test::received("The part \"Content.plist\" of the document \"" + package.string() +
                                   "\" was not read: it is larger than 268435456 bytes."));
}
