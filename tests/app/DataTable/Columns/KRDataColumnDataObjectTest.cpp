// Columns bound to a data-store element: which enclosing group they read,
// their connection, and content they keep when the source goes or that a
// reopened document already holds.
#include "app/DataTable/Columns/KRDataColumnCollapser.h"
#include "app/DataTable/Columns/KRDataColumnDataObject.h"
#include "app/DataTable/Columns/KRGroupDataSource.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "tests/app/DataTable/Columns/ColumnTestSupport.h"

namespace {

using namespace column_test;

// A group's element as the columns see it, counting the reads.
class FakeLink : public KRGroupDataSource {
public:
    bool isDataSource() override { return true; }
    void urlNameChanged() override {}
    void sequenceChanged() override {}
    void disconnect() override {}
    std::optional<std::vector<double>> numbersForColumn(const std::string& name) override {
        ++reads;
        return offersColumn(name, true) ? std::optional<std::vector<double>>(numbers) : std::nullopt;
    }
    std::optional<std::vector<std::string>> stringsForColumn(const std::string&) override { return std::nullopt; }
    bool offersColumn(const std::string& name, bool wantNumbers) override { return wantNumbers && name == column; }
    std::string elementID() override { return uuid; }

    std::string column = "x";
    std::string uuid = "E0000000-0000-4000-8000-000000000000";
    std::vector<double> numbers{1, 2};
    int reads = 0;
};

struct DataObjectColumns : Fixture {
    DataObjectColumns() {
        KRGroupDataSource::setFactory([this](KRDataColumnCollapserOpen&) -> std::shared_ptr<KRGroupDataSource> {
            auto link = std::make_shared<FakeLink>();
            links.push_back(link);
            return link;
        });
    }
    ~DataObjectColumns() override { KRGroupDataSource::setFactory(nullptr); }
    std::shared_ptr<KRDataColumnCollapserOpen> group() {
        auto g = doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
        g->dataLink();
        return g;
    }
    std::shared_ptr<KRDataColumnDataObjectBinary> column(const std::string& name) {
        auto c = doc.add(KRDataColumnDataObjectBinary::createEmptyFor(&doc));
        c->setDataObjectName(name);
        return c;
    }
    std::vector<std::shared_ptr<FakeLink>> links;
};

TEST_F(DataObjectColumns, TheInnermostGroupOfferingTheColumnIsRead) {
    auto outer = group();
    auto inner = group();
    links[1]->column = "other";
    links[0]->numbers = {7, 8, 9};
    auto c = column("x");
    EXPECT_TRUE(c->updateBasedOnDataSources({outer.get(), inner.get()}));
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{7, 8, 9}));
    EXPECT_TRUE(c->connectedToDataSource());
    // Connected to the same element and column: nothing is read again.
    EXPECT_FALSE(c->updateBasedOnDataSources({outer.get(), inner.get()}));
    EXPECT_EQ(links[0]->reads, 1);
    // Another element: read again.
    links[0]->uuid = "E1000000-0000-4000-8000-000000000000";
    links[0]->numbers = {5};
    EXPECT_TRUE(c->updateBasedOnDataSources({outer.get(), inner.get()}));
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{5}));
}

TEST_F(DataObjectColumns, ContentOutlivesTheConnectionAndIsTakenBackWithoutReading) {
    auto g = group();
    auto c = column("x");
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    // The source goes: the data stays, as the column's own.
    EXPECT_TRUE(c->updateBasedOnDataSources({}));
    EXPECT_FALSE(c->connectedToDataSource());
    EXPECT_TRUE(c->ownerOfData());
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{1, 2}));
    EXPECT_FALSE(c->updateBasedOnDataSources({}));

    // Saved and read again: the same element reconnects it without a read.
    const platform::PropertyList saved = c->propertyListDescription(nullptr);
    EXPECT_EQ(saved.get("UUID")->asString(), links[0]->uuid);
    EXPECT_EQ(saved.get("Column Used")->asString(), "x");
    auto reopened = doc.add(KRDataColumnDataObjectBinary::createEmptyFor(&doc));
    reopened->setFromPropertyList(saved);
    EXPECT_TRUE(reopened->ownerOfData());
    const int reads = links[0]->reads;
    EXPECT_TRUE(reopened->updateBasedOnDataSources({g.get()}));
    EXPECT_TRUE(reopened->connectedToDataSource());
    EXPECT_FALSE(reopened->ownerOfData());
    EXPECT_EQ(links[0]->reads, reads);

    // A new name reads at the next update.
    links[0]->column = "y";
    reopened->setDataObjectName("y");
    EXPECT_TRUE(reopened->updateBasedOnDataSources({g.get()}));
    EXPECT_EQ(links[0]->reads, reads + 1);
}

TEST_F(DataObjectColumns, NumberColumnShowsNumbersOrDatesByItsSettings) {
    auto g = group();
    links[0]->numbers = {1205452800.25, NAN, INFINITY};
    auto c = column("x");
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    // Defaults: 5 significant digits, numbers, no date pattern, "H:mm:ss", the first locale.
    const platform::PropertyList saved = c->propertyListDescription(nullptr);
    for (auto [key, tag] : {std::pair{"Digits", 5}, {"Return Type", 1}, {"Date Format", 1}, {"Localization", 1}})
        EXPECT_EQ(saved.get(key)->asInteger(), tag) << key;
    EXPECT_EQ(saved.get("ICU Output")->asString(), "H:mm:ss");
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(c->stringVersionForRow(0), "1.2055e9");
    EXPECT_FALSE(c->stringVersionForRow(1).has_value());

    c->typeSelector()->setTagRecordUndo(2, false);
    EXPECT_TRUE(c->isDateColumn());
    EXPECT_EQ(c->stringVersionForRow(0), "1.20545e+09");  // no pattern: the seconds themselves
    c->dateFormatSelector()->setTagRecordUndo(7, false);
    EXPECT_EQ(c->stringVersionForRow(0), "2008/3/14 0:00:00");
    EXPECT_EQ(c->stringVersionForRow(2), "Not a valid date");
    EXPECT_EQ(c->stringVersionForRows(), (std::vector<std::string>{"2008/3/14 0:00:00", "", ""}));
    c->icuOutputFormat()->setStringValueRecordUndo("yyyy", false);
    c->dateFormatSelector()->setTagRecordUndo(40, false);
    EXPECT_EQ(c->stringVersionForRow(0), "2008");
}

}  // namespace
