// A table file the table export wrote, given to a batch job as data: it
// joins the filled-in document as a group of columns linked to it, each
// with the values it was written with, and the job says that the template's
// columns kept their own data (a table file fills none of them).
#include <gtest/gtest.h>

#include <map>

#include "app/Model/DataTable/Export/KRTableFileExport.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"

namespace fs = std::filesystem;

namespace {

struct BatchTableFile : document_test::BatchFixture {};

}  // namespace

TEST_F(BatchTableFile, TheExportsOwnTableFileJoinsTheDocumentWithItsValues) {
    {
        auto source = AmbrelDocument::makeEmpty(false);
        auto t = numbers(*source, "time", {"0", "0.5", "1"});
        auto v = numbers(*source, "volts", {"1.5", "", "-2"});
        auto s = texts(*source, "site", {"north", "south", "north"});
        ASSERT_TRUE(KRTableFileExport::exportColumnsQXTable({t.get(), v.get(), s.get()}, (folder / "run.qxtable").string()));
        source->disconnectBeforeClosing();
    }
    auto doc = AmbrelDocument::makeEmpty(false);
    numbers(*doc, "x", {"1", "2"});
    numbers(*doc, "y", {"3", "4"});
    example_templates::draw(*example_templates::graphAt(*doc, 0), *doc, "points", 1, 2);
    saveTemplateAndClose(*doc, "t.ambrl");

    std::string printed;
    EXPECT_EQ(runBatchJob({(folder / "run.qxtable").string(), "-script", (folder / "t.ambrl").string(), "-output",
                           (folder / "out.ambrl").string()},
                          &printed),
              0)
        << printed;
    EXPECT_EQ(printed,
              "ambrl: The column \"x\" was not in run.qxtable: the template's 2 rows were kept\n"
              "ambrl: The column \"y\" was not in run.qxtable: the template's 2 rows were kept\n");

    std::string error;
    auto filled = AmbrelDocument::openDocument((folder / "out.ambrl").string(), &error);
    ASSERT_TRUE(filled) << error;
    std::map<std::string, std::vector<std::string>> columns;
    for (AmbrelColumn* c : filled->dataTable().allColumns())
        if (c->name()) columns[*c->name()] = cells(c);
    EXPECT_EQ(columns["time"], (std::vector<std::string>{"0", "0.5", "1"}));
    EXPECT_EQ(columns["volts"], (std::vector<std::string>{"1.5", "", "-2"}));
    EXPECT_EQ(columns["site"], (std::vector<std::string>{"north", "south", "north"}));
    filled->disconnectBeforeClosing();
}
