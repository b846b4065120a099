// The actions of a column group: its gear menu, pasting columns (our own
// copies and the strictly read form of other programs), appending rows,
// combining subgroups of one structure, and the normalised and scaled
// subgroups, each with undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRPastedColumns.h"
#include "platform/Text/AsciiCase.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using platform::PropertyList;

using table_test::findItem;

// Takes the length from the stream instead of stopping at a zero byte, so a comparison covers the
// whole stream.
std::string combinedStreamBytes(const AmbrelColumn::Bytes& b) { return std::string(krcol::chars(b), size_t(krcol::lengthOf(b))); }

// Groups are flat in the table: an opening column, the members, then a closing column. group()
// opens one, columns added next belong to it, and close() ends the innermost open group, so the
// calls have to pair up.
struct GroupMenus : table_test::Fixture {
    // Group "G" with subgroups "first" (x: 3 rows, t) and "second" (x: 2 rows, and t unless `onlyX`).
    std::shared_ptr<KRDataColumnCollapserOpen> twoSubgroups(bool onlyX) {
        auto g = group("G");
        group("first");
        numbers("x", {"1", "2", "3"});
        texts("t", {"a", "b", "c"});
        close();
        group("second");
        numbers("x", {"4", "5"});
        if (!onlyX) texts("t", {"d", "e"});
        close();
        close();
        return g;
    }
    // Finds the column of that name in table order, counting from 0; the counter goes down only on
    // a matching name. With "x" in both subgroups, 0 and 1 are the members and 2 is the combined
    // column behind them. Gives null if there are fewer.
    AmbrelColumn* named(const std::string& name, int occurrence = 0) {
        for (AmbrelColumn* c : table().allColumns())
            if (c->name() == name && occurrence-- == 0) return c;
        return nullptr;
    }
    // Declares the type first and then stores the value under it as a binary property list.
    static void putOnPasteboard(const PropertyList& value, const char* type) {
        auto board = platform::Pasteboard::generalPasteboard();
        board->declareTypes({type});
        board->setDataForType(platform::PropertyListCodec::toBinary(value), type);
    }
};

TEST_F(GroupMenus, AppendingSubgroupsCombinesThemAfterTheGroupInOneUndoStep) {
    // In the second pass the second subgroup has no "t", which still counts as the same structure.
    for (bool onlyX : {false, true}) {
        table().removeAllColumns();
        auto g = twoSubgroups(onlyX);
        KRColumnGroupMenus menus(table(), *g);
        ASSERT_TRUE(menus.contentIsGroupsWithSameStructure()) << onlyX;
        const size_t before = table().allColumns().size();
        ASSERT_TRUE(menus.appendSubgroups());
        // The five new columns are the opening column, "Name", "x", "t" and the closing column.
        EXPECT_EQ(table().allColumns().size(), before + 5);
        EXPECT_TRUE(named("G combined"));
        // "Name" repeats each subgroup's name once per row, three times and then twice.
        EXPECT_EQ(cells(*named("Name")), (Strings{"first", "first", "first", "second", "second"}));
        EXPECT_EQ(cells(*named("x", 2)), (Strings{"1", "2", "3", "4", "5"}));
        // Without a "t" in the second subgroup the combined one ends after the first three texts,
        // and the table then holds just one "t" before it.
        const Strings combinedT = onlyX ? Strings{"a", "b", "c"} : Strings{"a", "b", "c", "d", "e"};
        EXPECT_EQ(cells(*named("t", onlyX ? 1 : 2)), combinedT);
        // The combined group stands right after G's end.
        EXPECT_EQ(table().indexOfColumn(named("G combined")), int64_t(before));
        // A single undo has to take away all five columns.
        doc.undo.undo();
        EXPECT_EQ(table().allColumns().size(), before);
        // A read-only document is left alone.
        doc.readOnly = true;
        EXPECT_FALSE(menus.appendSubgroups());
        EXPECT_FALSE(menus.normalizeColumns());
        EXPECT_EQ(table().allColumns().size(), before);
        // Reset for the next pass, which has to be able to change the table again.
        doc.readOnly = false;
    }
}

TEST_F(GroupMenus, AppendedSubgroupsPadShortColumnsAndKeepDatesAndMultibyteTexts) {
    auto date = [&](const std::string& name, const Strings& texts) {
        auto d = KRDataColumnDate::createFromListForDocument(texts, &doc);
        d->setName(name);
        table().addDataColumnAtLocation(d, table().numberOfColumns());
        return d;
    };
    auto g = group("G");
    group("first");
    numbers("x", {"1", "2", "3"});
    texts("t", {"ä"});  // shorter than its subgroup: rows 1 and 2 stay empty
    // Two dates in a subgroup three rows high, so one row has to be filled up before the second
    // subgroup's date.
    auto d1 = date("d", {"1/2/2020", "1/3/2020"});
    close();
    group("second");
    numbers("x", {"4", ""});
    texts("t", {"€", "z"});
    date("d", {"5/6/2021"});
    close();
    close();
    KRColumnGroupMenus menus(table(), *g);
    ASSERT_TRUE(menus.appendSubgroups());
    EXPECT_EQ(cells(*named("x", 2)), (Strings{"1", "2", "3", "4", ""}));
    EXPECT_EQ(cells(*named("t", 2)), (Strings{"ä", "", "", "€", "z"}));
    AmbrelColumn* d = named("d", 2);
    ASSERT_TRUE(d && d->isDateColumn());
    // Three rows for the first subgroup, one of them padding, and one date from the second. The
    // last member is not padded to its subgroup's height of two.
    EXPECT_EQ(d->howManyEntries(), 4);
    const auto own = d1->numberVersion();
    const auto combined = d->numberVersion();
    // Makes sure that row 1 was read as a date at all, so that the next line compares real values.
    EXPECT_FALSE(std::isnan(own->constDoublePointer()[1]));
    EXPECT_EQ(combined->constDoublePointer()[1], own->constDoublePointer()[1]);
    EXPECT_FALSE(d->whichAreIncluded()->constCharPointer()[2]);  // the padded row
    EXPECT_TRUE(d->whichAreIncluded()->constCharPointer()[3]);
}

// Appends with and without differing date settings and compares values and masks with columns
// freshly made from the same texts.
TEST_F(GroupMenus, AppendedSubgroupsTakeTheMembersValuesOnlyWhereReadingAgainGivesThem) {
    // The combined columns take the numbers and dates their members have
    // read; a member with formulas, or dates read with other settings, is
    // read again. Either way the values are those of the combined texts.
    doc.addNumber("a", 2);
    auto date = [&](const Strings& texts) {
        auto d = KRDataColumnDate::createFromListForDocument(texts, &doc);
        d->setName("d");
        table().addDataColumnAtLocation(d, table().numberOfColumns());
        return d;
    };
    // Beside plain numbers there are a minus sign (U+2212) and an infinity sign in UTF-8, an empty
    // text and a word; "3" stands in its own literal so that it is not read as part of the hex
    // escape. The second list brings formulas, one of which depends on the parameter a.
    const Strings x1{"1.5", "-0", "\xE2\x88\x92" "3", "\xE2\x88\x9E", "", "abc", "1e3"}, x2{"2*a", "7", "2*3"};
    const Strings d1{"1/2/2020", "", "x"}, d2{"5/6/2021", "7/8/2022"};
    for (bool otherDates : {false, true}) {
        table().removeAllColumns();
        auto g = group("G");
        group("first");
        numbers("x", x1);
        date(d1);
        close();
        group("second");
        numbers("x", x2);
        auto second = date(d2);
        // Gives the second member another kind of date than the first, so the values it has read
        // cannot simply be taken over.
        if (otherDates) second->menu("Date Type")->setTagRecordUndo(6, false);
        close();
        close();
        // Makes the columns read their values beforehand; otherwise there would be nothing to take
        // over.
        for (AmbrelColumn* c : table().allColumns()) c->numberVersion();
        KRColumnGroupMenus menus(table(), *g);
        ASSERT_TRUE(menus.appendSubgroups());
        auto* x = dynamic_cast<KRDataColumnSpecified*>(named("x", 2));
        auto* d = dynamic_cast<KRDataColumnDate*>(named("d", 2));
        ASSERT_TRUE(x && d);
        // Has to be asked before numberVersion() below, since asking for the values could itself
        // bring them up to date.
        EXPECT_EQ(d->numbersUpToDate(), !otherDates);  // taken, not parsed
        // The same texts read from scratch.
        Strings xs = x1, ds = d1;
        xs.insert(xs.end(), x2.begin(), x2.end());
        // Seven rows for the first subgroup, then the two dates of the second, which makes nine;
        // "x" has 7 + 3 = 10.
        ds.resize(x1.size());  // the first subgroup's dates padded to its height
        ds.insert(ds.end(), d2.begin(), d2.end());
        auto fresh = KRDataColumnSpecified::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(xs),
                                                                             nullptr, &doc);
        // The combined dates are read with the first member's settings, so the reference column
        // gets the same ones.
        const PropertyList firstSettings = named("d", 0)->propertyListDescription(nullptr);
        auto freshDate = KRDataColumnDate::createFromListForDocument(ds, &doc, &firstSettings);
        for (auto [got, want] : {std::pair<AmbrelColumn*, AmbrelColumn*>{x, fresh.get()}, {d, freshDate.get()}}) {
            ASSERT_EQ(got->howManyEntries(), want->howManyEntries());
            const auto gv = got->numberVersion(), wv = want->numberVersion();
            const auto gm = got->whichAreIncluded(), wm = want->whichAreIncluded();
            for (int64_t i = 0; i < got->howManyEntries(); ++i) {
                const double a = gv->constDoublePointer()[i], b = wv->constDoublePointer()[i];
                EXPECT_EQ(gm->constCharPointer()[i], wm->constCharPointer()[i]) << got->type() << " " << i;
                // NaN is unequal to itself and needs its own test; infinities of the same sign
                // compare equal.
                EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << got->type() << " " << i << ": " << a << " " << b;
            }
        }
        // Row 7 is the first text of the second member, "2*a", and a is 2.
        EXPECT_EQ(x->numberVersion()->constDoublePointer()[7], 4);  // 2*a follows the parameter
        // Equal counts show that the formulas are held as formulas in the combined column too, not
        // just as their results.
        EXPECT_EQ(x->howManyCachedExpressions(), fresh->howManyCachedExpressions());
    }
}

TEST_F(GroupMenus, CombinedColumnsKeepTheMembersStreamsUntilTheirTextsAreAskedFor) {
    // Members as a document opened from its file holds them (packed streams,
    // values read). The combined columns take the values and hold the
    // members' streams as they are: values and single cells come without a
    // stream of their own; the first reader of all the texts gets the
    // stream a column made from the combined texts holds, byte for byte.
    auto date = [&](const Strings& texts) {
        auto d = KRDataColumnDate::createFromListForDocument(texts, &doc);
        d->setName("d");
        table().addDataColumnAtLocation(d, table().numberOfColumns());
        return d;
    };
    const Strings x1{"1.5", "", "abc", "-2"}, x2{"7", "1e3"};
    const Strings t1{"\xC3\xA4", "b"}, t2{"\xE2\x82\xAC", "", "z"};  // t1 is shorter than its subgroup
    const Strings d1{"1/2/2020", "x", "", "3/4/2021"}, d2{"5/6/2021"};
    auto g = group("G");
    group("first");
    auto firstX = numbers("x", x1);
    texts("t", t1);
    date(d1);
    close();
    group("second");
    numbers("x", x2);
    texts("t", t2);
    date(d2);
    close();
    close();
    // Brings the members into the state described above. Opening and closing columns are left out,
    // as they hold no cells.
    for (AmbrelColumn* c : table().allColumns())
        if (c->collapserType() == 0) {
            c->utf8Bytes();
            c->numberVersion();
        }
    KRColumnGroupMenus menus(table(), *g);
    ASSERT_TRUE(menus.appendSubgroups());
    auto* x = dynamic_cast<KRDataColumnSpecified*>(named("x", 2));
    auto* t = dynamic_cast<KRDataColumnString*>(named("t", 2));
    auto* d = dynamic_cast<KRDataColumnDate*>(named("d", 2));
    ASSERT_TRUE(x && t && d);
    // Asks the three columns anew on each call, so the same check can be repeated after each stage
    // of reading.
    const auto joinedLater = [&] {
        return std::vector<bool>{x->textsAreJoinedLater(), t->textsAreJoinedLater(), d->textsAreJoinedLater()};
    };
    EXPECT_EQ(joinedLater(), std::vector<bool>(3, true));

    Strings xs = x1, ts = t1, ds = d1;
    xs.insert(xs.end(), x2.begin(), x2.end());
    // Only "t" needs filling up, from two texts to the subgroup's four rows. The combined columns
    // then have 6 rows for "x", 7 for "t" and 5 for "d".
    ts.resize(x1.size());
    ts.insert(ts.end(), t2.begin(), t2.end());
    ds.insert(ds.end(), d2.begin(), d2.end());
    const PropertyList dateSettings = named("d", 0)->propertyListDescription(nullptr);
    // Columns made directly from the joined texts serve as the reference for cells, values and
    // streams.
    auto freshX = KRDataColumnSpecified::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(xs),
                                                                          nullptr, &doc);
    auto freshT = KRDataColumnString::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(ts),
                                                                       nullptr, &doc);
    auto freshD = KRDataColumnDate::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(ds),
                                                                     nullptr, &doc, &dateSettings);
    const std::vector<std::pair<AmbrelColumn*, AmbrelColumn*>> pairs{{x, freshX.get()}, {t, freshT.get()},
                                                                      {d, freshD.get()}};
    for (auto [got, want] : pairs) {
        ASSERT_EQ(got->howManyEntries(), want->howManyEntries()) << got->type();
        // Goes through the cells one by one, which must not cause the streams to be joined.
        EXPECT_EQ(cells(*got), cells(*want)) << got->type();
        for (int64_t i = 0; i < got->howManyEntries(); ++i) {
            EXPECT_EQ(got->stringVersionIsEmptyForRow(i), want->stringVersionIsEmptyForRow(i)) << got->type() << i;
            EXPECT_EQ(got->validEntryAtIndex(i), want->validEntryAtIndex(i)) << got->type() << i;
        }
        // Numbers and masks are compared for "x" and "d"; the text column is done after its cells.
        if (got == t) continue;
        const auto gv = got->numberVersion(), wv = want->numberVersion();
        const auto gm = got->whichAreIncluded(), wm = want->whichAreIncluded();
        for (int64_t i = 0; i < got->howManyEntries(); ++i) {
            const double a = gv->constDoublePointer()[i], b = wv->constDoublePointer()[i];
            EXPECT_EQ(gm->constCharPointer()[i], wm->constCharPointer()[i]) << got->type() << " " << i;
            EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << got->type() << " " << i;
        }
    }
    // Cells, emptiness, validity and values have now been read, and the streams must still be
    // waiting to be joined.
    EXPECT_EQ(joinedLater(), std::vector<bool>(3, true));

    // A member emptied afterwards leaves the combined cells as they were.
    firstX->replaceData(nullptr);
    // The combined column must keep the old stream itself and not read through the member, whose
    // data has just been replaced.
    EXPECT_EQ(cells(*x), xs);

    // The copy and the saved stream: those of the column made from the texts.
    for (auto [got, want] : pairs) {
        const PropertyList copy = got->versionForCopy();
        // The entry is dereferenced in the next line, so the test stops here if the copy has no
        // stream.
        ASSERT_TRUE(copy.get("UTF8")) << got->type();
        EXPECT_TRUE(*copy.get("UTF8") == want->utf8Bytes()->convertToRawFormat()) << got->type();
        // Compares text and structure of the stream byte by byte, so padding has to be stored just
        // as an empty text would be.
        EXPECT_EQ(combinedStreamBytes(got->utf8Bytes()), combinedStreamBytes(want->utf8Bytes())) << got->type();
        EXPECT_EQ(got->utf8Offsets()->length(), want->utf8Offsets()->length()) << got->type();
    }
    // Asking for the whole stream has joined it in all three columns, so from here on they no
    // longer depend on the members' streams.
    EXPECT_EQ(joinedLater(), std::vector<bool>(3, false));

    // Editing after that works on the column's own stream.
    x->removeRowNumbers({0});
    xs.erase(xs.begin());
    EXPECT_EQ(cells(*x), xs);
    // With "1.5" gone the rows are "", "abc", "-2", "7", "1e3", and index 4 is 1000.
    EXPECT_EQ(x->numberVersion()->constDoublePointer()[4], 1000);
}

TEST_F(GroupMenus, TextMembersHeldAsDistinctTextsCombineInThatFormWithTheColumnsOwnOrderAndCounts) {
    // Long enough for the rows to be read in several chunks at once. When
    // every member holds its texts as distinct texts and indexes, so does
    // the combined column, exactly as the column would make that form from
    // the same cells (texts sorted without case, first seen first among
    // equals, counts); otherwise the texts are packed. The cells are the
    // same either way, padding included.
    constexpr int64_t kRows = 600'000;
    struct Case {
        bool firstCompact, secondCompact;
    };
    // Both members compact, neither, and a mixture; one packed member is enough for the combined
    // column to be packed.
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
        table().removeAllColumns();
        // Gives the same text for the same row and part, with many repeats and an empty text in
        // one row of seven. k = 2 gives "item 1" and k = 3 "Item 1", which differ only in case, so
        // ties in the sorting really occur. Multiples of 5 get a long ending, so both short and
        // long texts are present.
        auto text = [](int64_t i, int part) {
            if (i % 7 == 3) return std::string();
            const int64_t k = (i * 7919 + part * 13) % (part == 1 ? 300 : 250);
            return (k % 2 ? "Item " : "item ") + std::to_string(k / 2) + (k % 5 ? "" : " – long enough to pass 16 bytes");
        };
        // The column of ones gives the first subgroup its full height, so that its shorter text
        // column has to be padded.
        Strings first, second, xs(size_t(kRows), "1");
        for (int64_t i = 0; i < kRows - 5; ++i) first.push_back(text(i, 1));  // five padded rows follow
        for (int64_t i = 0; i < kRows; ++i) second.push_back(text(i, 2));
        auto g = group("G");
        group("first");
        auto t1 = texts("t", first);
        numbers("x", xs);
        close();
        group("second");
        auto t2 = texts("t", second);
        close();
        close();
        // Leaves the member just its distinct texts and indexes. This has to happen before the
        // append, which picks the combined form from what the members hold.
        if (c.firstCompact) t1->removeEverythingExceptCompactVersion();
        if (c.secondCompact) t2->removeEverythingExceptCompactVersion();
        KRColumnGroupMenus menus(table(), *g);
        ASSERT_TRUE(menus.appendSubgroups());
        auto* combined = dynamic_cast<KRDataColumnString*>(named("t", 2));
        ASSERT_NE(combined, nullptr);
        const bool compact = c.firstCompact && c.secondCompact;
        EXPECT_EQ(combined->uniqueStringValuesExist(), compact);
        // The combined column must hold one form and not both: packed texts exist exactly when the
        // distinct texts do not.
        EXPECT_EQ(combined->utf8OffsetVersionExists(), !compact);
        Strings expected = first;
        // Adds the five empty texts that pad the first member.
        expected.resize(size_t(kRows));
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(combined->howManyEntries(), int64_t(expected.size()));
        if (compact) {
            // What the column would have made of the same cells, worked out here.
            Strings seen;
            std::map<std::string, int32_t> count;
            // The count is zero only when a text first turns up, so "seen" lists the distinct
            // texts in order of appearance. Empty texts, padding included, are not listed or
            // counted.
            for (const std::string& t : expected)
                if (!t.empty() && count[t]++ == 0) seen.push_back(t);
            // The sort has to be stable: among texts equal but for case, such as "Item 1" and
            // "item 1", the one seen first stays in front.
            std::stable_sort(seen.begin(), seen.end(), [](const std::string& a, const std::string& b) {
                return platform::asciiCompareIgnoringCase(a, b) < 0;
            });
            // Collected after sorting, so each count stands at the index of its text.
            std::vector<int32_t> counts;
            for (const std::string& t : seen) counts.push_back(count[t]);
            EXPECT_EQ(combined->uniqueStringValues(), seen);
            EXPECT_EQ(combined->listOfStringsCount(), counts);
        }
        // Compares all 1,200,000 cells, so a mistake at the edge of a chunk of rows shows up too.
        EXPECT_EQ(combined->stringList(), expected);
        // The "Name" column: one name per subgroup's rows, counted.
        auto* names = dynamic_cast<KRDataColumnString*>(named("Name"));
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->listOfStringsCount(), (std::vector<int32_t>{int32_t(kRows), int32_t(kRows)}));
        // The last row of the first subgroup and the first row of the second, where an index off
        // by one would show.
        EXPECT_EQ(names->stringVersionForRow(kRows - 1), "first");
        EXPECT_EQ(names->stringVersionForRow(kRows), "second");
    }
}

TEST_F(GroupMenus, TheStructureTestRefusesOtherNamesTypesExtrasAndLinkedFollowers) {
    auto g = twoSubgroups(false);
    KRColumnGroupMenus menus(table(), *g);
    // A text block inside a subgroup is ignored.
    table().addDataColumnAtLocation(KRDataColumnTextBlock::createEmptyFor(&doc), table().indexOfColumn(named("x")));
    EXPECT_TRUE(menus.contentIsGroupsWithSameStructure());
    // Kept as a pointer because the first case renames this column, after which a search for the
    // second "x" would find nothing.
    auto* second = named("x", 1);
    // Each change has its own way back, so that the next case starts from a structure that is
    // accepted.
    struct Case {
        const char* what;
        std::function<void()> change, restore;
    };
    // Lives outside the two functions so that the restoring one can find the very column the other
    // one added.
    std::shared_ptr<KRDataColumnSpecified> extra;
    const Case cases[] = {
        {"renamed", [&] { second->setName("y"); }, [&] { second->setName("x"); }},
        {"extra column",
         [&] {
             extra = KRDataColumnSpecified::createFromListForDocument({"1"}, &doc);
             extra->setName("z");
             table().addDataColumnAtLocation(extra, table().indexOfColumn(named("t", 1)) + 1);
         },
         [&] { table().removeColumnNumber(table().indexOfColumn(extra.get())); }},
        {"types swapped",
         [&] { table().moveColumnFromTo(table().indexOfColumn(named("t", 1)), table().indexOfColumn(second)); },
         [&] { table().moveColumnFromTo(table().indexOfColumn(second), table().indexOfColumn(named("t", 1))); }},
    };
    // Checks three places for each change: the structure test itself, the menu item and the
    // action.
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(menus.contentIsGroupsWithSameStructure()) << c.what;
        // Built after the change, so the item's state reflects the group as it is now.
        auto gear = menus.gearMenuFor();
        auto append = findItem(*gear, "Append subgroups");
        ASSERT_TRUE(append);
        EXPECT_FALSE(append->isEnabled()) << c.what;
        EXPECT_EQ(append->toolTip(), KRColumnGroupMenus::kAppendSubgroupsToolTip);
        // The action tests the structure itself and does not rely on its menu item being disabled.
        EXPECT_FALSE(menus.appendSubgroups()) << c.what;
        c.restore();
        // Accepted again after the way back, so the refusal did come from this one change.
        EXPECT_TRUE(menus.contentIsGroupsWithSameStructure()) << c.what;
    }
}

TEST_F(GroupMenus, NormalizeAndScaleMakeExpressionSubgroupsAsTheLastMember) {
    auto g = group("G");
    numbers("a", {"1", "2"});
    numbers("my b", {"3", "4"});
    texts("t", {"q"});
    close();
    KRColumnGroupMenus menus(table(), *g);
    auto gear = menus.gearMenuFor();
    EXPECT_TRUE(findItem(*gear, "Normalize"));
    auto scale = findItem(*gear, "Scale with column");
    ASSERT_TRUE(scale && scale->submenu());
    // The text column "t" cannot be scaled with and is not offered.
    EXPECT_EQ(app_test::menuTitles(*scale->submenu()), (Strings{"a", "my b"}));
    EXPECT_TRUE(findItem(*gear, "Background"));

    // Item 1 is "my b", the second of the two titles checked above.
    scale->submenu()->items()[1]->choose();
    auto* scaled = named("Scaled with my b");
    ASSERT_TRUE(scaled);
    // The member right after the new subgroup's opening column.
    auto* expression = dynamic_cast<KRDataColumnExpression*>(table().entryAt(table().indexOfColumn(scaled) + 1));
    ASSERT_TRUE(expression);
    // A name with a space is put in quotes, while "a" stands as it is.
    EXPECT_EQ(expression->expressionString(), "a/\"my b\"");
    // The new subgroup ends right before G's end.
    EXPECT_EQ(table().endOfGroup(g.get()), table().entryAt(table().indexOfColumn(expression) + 2));
    doc.undo.undo();
    EXPECT_FALSE(named("Scaled with my b"));

    ASSERT_TRUE(menus.normalizeColumns());
    // Normalizing gives a column for both numbers, so "a" comes one place after the opening column
    // and "my b" two.
    auto* normalized = dynamic_cast<KRDataColumnExpression*>(table().entryAt(table().indexOfColumn(named("Normalize")) + 2));
    ASSERT_TRUE(normalized);
    // The quotes enclose the suffix as well. With a minimum of 3 and a range of 1, the values 3
    // and 4 become 0 and 1.
    EXPECT_EQ(normalized->expressionString(), "(\"my b\"-\"my b.min\")/\"my b.range\"");

    // A nested group has no "Background"; one scalable column, no "Scale with column".
    auto inner = group("inner");
    numbers("c", {"1"});
    close();
    // Built behind G and then moved to the place right after G's opening column, which makes it a
    // nested group.
    table().moveColumnFromTo(table().indexOfColumn(inner.get()), table().indexOfColumn(g.get()) + 1);
    KRColumnGroupMenus innerMenus(table(), *inner);
    auto innerGear = innerMenus.gearMenuFor();
    EXPECT_FALSE(findItem(*innerGear, "Background"));
}

TEST_F(GroupMenus, PastedColumnsOfOtherProgramsAreReadStrictly) {
    auto g = group("G");
    numbers("a", {"1"});
    close();
    KRColumnGroupMenus menus(table(), *g);
    auto numbersColumn = VQDoubleArrayContainer::createArrayOfLength(3);
    // The values are 0.5, NaN and 2.5; the NaN in the middle stands for a missing number.
    for (int i = 0; i < 3; ++i) numbersColumn->setValueAtIndex(i == 1 ? NAN : i + 0.5, uint64_t(i));
    // The form of other programs is a dictionary of two parallel lists: "Columns" with a raw
    // number array or a list of texts for each column, and "Titles" with the names in the same
    // order.
    PropertyList good = PropertyList::dictionary(
        {{"Columns", PropertyList::array({numbersColumn->convertToRawFormat(),
                                          PropertyList::array({PropertyList::string("u"), PropertyList::string("v")})})},
         {"Titles", PropertyList::array({PropertyList::string("n"), PropertyList::string("s")})}});
    putOnPasteboard(good, "QXDataColumns");
    EXPECT_TRUE(findItem(*menus.gearMenuFor(), "Paste columns")->isEnabled());
    // The same pasteboard allows pasting columns but not appending rows.
    EXPECT_FALSE(findItem(*menus.gearMenuFor(), "Append rows")->isEnabled());
    ASSERT_TRUE(menus.pasteDataIntoColumns());
    // The group's last members, in order.
    EXPECT_EQ(names(), (Strings{"#", "G", "a", "n", "s", "Close Collapser"}));
    EXPECT_EQ(cells(*named("n")), (Strings{"0.5", "?", "2.5"}));  // NaN is masked out
    EXPECT_EQ(cells(*named("s")), (Strings{"u", "v"}));
    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#", "G", "a", "Close Collapser"}));

    // Two by two values do not make one column, so an array with a second dimension is refused.
    auto matrix = VQDoubleArrayContainer::createArrayOfSizeMNO(2, 2, 1);
    // A single entry that is not a text makes the whole list unusable; it is not turned into one.
    PropertyList mixed = PropertyList::array({PropertyList::string("u"), PropertyList::integer(3)});
    const PropertyList bad[] = {
        PropertyList::dictionary({{"Columns", PropertyList::array({matrix->convertToRawFormat()})}}),
        PropertyList::dictionary({{"Columns", PropertyList::array({mixed})}}),
        PropertyList::dictionary({{"Columns", PropertyList::string("no list")}}),
        PropertyList::array({PropertyList::string("no dictionary")}),
    };
    for (const PropertyList& payload : bad) {
        putOnPasteboard(payload, "QXDataColumns");
        // Cleared for each payload, so the message found below belongs to this one.
        app_test::clearMessages();
        EXPECT_FALSE(menus.pasteDataIntoColumns());
        EXPECT_FALSE(app_test::messages().empty());
        // Nothing is left behind by a refused paste, not even an empty column.
        EXPECT_EQ(names(), (Strings{"#", "G", "a", "Close Collapser"}));
    }
    // Not a property list at all.
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({"QXDataColumns"});
    // Two bytes that cannot be decoded as a property list, although the type announced is the
    // right one.
    board->setDataForType({'x', 'y'}, "QXDataColumns");
    EXPECT_FALSE(menus.pasteDataIntoColumns());
    doc.readOnly = true;
    // The content is good again, so the refusals that follow come from the document being
    // read-only.
    putOnPasteboard(good, "QXDataColumns");
    EXPECT_FALSE(menus.pasteDataIntoColumns());
    EXPECT_FALSE(findItem(*menus.gearMenuFor(), "Paste columns")->isEnabled());
}

TEST_F(GroupMenus, OurOwnCopiesPasteIntoTheGroupAsItsLastMembers) {
    auto g = group("G");
    numbers("x", {"1", "2"});
    texts("t", {"a"});
    close();
    KRColumnGroupMenus menus(table(), *g);
    // Copies the members without the group around them, which is why no second "G" appears after
    // pasting.
    menus.copyColumnsInGroupToClipboard();
    ASSERT_TRUE(menus.pasteDataIntoColumns());
    // The copies keep their names and order and follow the originals inside the group.
    EXPECT_EQ(names(), (Strings{"#", "G", "x", "t", "x", "t", "Close Collapser"}));
    // One undo takes away both pasted columns.
    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#", "G", "x", "t", "Close Collapser"}));
}

}  // namespace
