// The one rule for the files of flagged graphs: the batch's numbered names
// and the document's names, checked as the files they become.
#include "app/Foundation/Views/KRFlaggedExportPaths.h"

#include <gtest/gtest.h>

namespace {

using Style = KRFlaggedExportPaths::Style;

TEST(FlaggedExportPaths, BatchNamesBecomeOnePlainComponentAndNeverCollide) {
    KRFlaggedExportPaths paths("/out", Style::Batch);
    EXPECT_EQ(paths.basePathFor("Sales", 0), "/out/Sales");
    EXPECT_EQ(paths.basePathFor("", 2), "/out/Untitled 3");
    EXPECT_EQ(paths.basePathFor("../../etc/passwd", 3), "/out/_.._etc_passwd");  // never a hidden file
    EXPECT_EQ(paths.basePathFor("..", 4), "/out/Untitled 5");
    EXPECT_EQ(paths.basePathFor(std::string("a\0b", 3), 5), "/out/a_b");
    EXPECT_EQ(paths.basePathFor("Sales", 6), "/out/Sales 2");  // a second graph of one name
    EXPECT_EQ(paths.basePathFor("Sales", 7), "/out/Sales 3");
    EXPECT_EQ(paths.basePathFor(".Sales", 8), "/out/Sales 4");  // the same file as "Sales"
    EXPECT_EQ(paths.basePathFor("...", 9), "/out/Untitled 10");
    EXPECT_EQ(KRFlaggedExportPaths("", Style::Batch).basePathFor("map", 0), "map");
    EXPECT_EQ(KRFlaggedExportPaths("dir/", Style::Batch).basePathFor("map", 0), "dir/map");
}

TEST(FlaggedExportPaths, DocumentNamesKeepTheirOwnFormatOrTakeTheChosenOne) {
    const struct {
        std::string name;
        int chosenTag;
        const char* path;  // none: no file
        int tag;
    } cases[] = {
        {"map.svg", 1, "/out/map.svg", 8},           // the name's ending wins
        {"Map.PNG", 1, "/out/Map.PNG", 9},           // in any case; PNG keeps transparency
        {"scan.tiff", 4, "/out/scan.tiff", 6},
        {"scan.tif", 4, "/out/scan.tif.png", 4},     // not an ending that chooses a format
        {"report.final", 7, "/out/report.final.jpg", 7},
        {"a/b", 2, "/out/a:b.eps", 2},               // "/" as file browsers show it
        {std::string("a\0b", 3), 3, "/out/ab.qxg", 3},
        {"plain", 42, "/out/plain.pdf", 42},         // an unknown tag is written as PDF
        {"", 1, nullptr, 0},
        {"..", 1, nullptr, 0},
        {"/", 1, "/out/:.pdf", 1},
        {"../up", 1, "/out/:up.pdf", 1},             // never a hidden file
        {".hidden.svg", 1, "/out/hidden.svg", 8},
        {".pdf", 4, "/out/pdf.png", 4},
    };
    const KRFlaggedExportPaths paths("/out", Style::Document);
    for (const auto& c : cases) {
        auto file = paths.fileFor(c.name, c.chosenTag);
        ASSERT_EQ(file.has_value(), c.path != nullptr) << c.name;
        if (!file) continue;
        EXPECT_EQ(file->path, c.path) << c.name;
        EXPECT_EQ(file->tag, c.tag) << c.name;
    }
}

TEST(FlaggedExportPaths, DocumentRefusesMissingAndRepeatedNames) {
    const struct {
        std::vector<std::string> names;
        const char* title;  // empty: none
    } cases[] = {
        {{"A", "B"}, ""},
        {{"A", "", "A"}, "Repeated names"},  // before a missing name
        {{"", "B"}, "No name"},
        {{"map", "map.pdf"}, "Repeated names"},  // both become map.pdf
        {{"a/b", "a:b"}, "Repeated names"},
        {{"map", "map.svg"}, ""},
    };
    const KRFlaggedExportPaths paths("/out", Style::Document);
    for (const auto& c : cases) {
        auto problem = paths.namesProblem(c.names, 1);
        EXPECT_EQ(problem ? problem->first : "", c.title) << c.names[0] << ", " << c.names[1];
    }
    EXPECT_EQ(paths.namesProblem({""}, 1)->second, "Need to specify a name for each flagged graph");
    EXPECT_EQ(paths.namesProblem({"A", "A"}, 1)->second, "The names need to be unique");
}

}  // namespace
