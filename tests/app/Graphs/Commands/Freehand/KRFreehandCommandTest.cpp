/*
 * Drives a freehand command through the text cells of its table and checks what comes out: parsed
 * entries, path elements, undo and the stored property list. The tests fill the table with rows(),
 * then read it back with column() for the texts or elements() for the drawn path. Changes meant to
 * be undone run inside doc.inStream, and the state before and after is compared as XML of the
 * stored entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/Graphs/Commands/Freehand/KRFreehandTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using freehand_test::PL;
using freehand_test::row;

struct FreehandFixture : freehand_test::FreehandFixture {
    std::vector<std::string> column(const std::string& key) {
        std::vector<std::string> out;
        // Counts the stored rows, so the extra empty row that the table view offers is not in the
        // result.
        for (int64_t i = 0; i < static_cast<int64_t>(freehand->tableContent().size()); ++i)
            out.push_back(freehand->objectValueForColumnRow(key, i));
        return out;
    }
    // The path elements the curve draws with data [0, 10] over 100 points.
    std::vector<platform::GraphicsPath::ElementType> elements() {
        KRDrawingScratch scratch;
        auto group = freehand->computeDrawingObjectForScale(graph_test::screenInfo(10), scratch);
        // No drawing and an empty one both give an empty list, so a test sees a mismatch in its
        // comparison instead of a null dereference.
        if (!group || group->isEmpty()) return {};
        // The curve is looked for as the group's last child; if that is not a Bezier path, the
        // list stays empty.
        auto bezier = std::dynamic_pointer_cast<VQDrawingPathBezier>(group->children().back());
        std::vector<platform::GraphicsPath::ElementType> kinds;
        if (bezier)
            for (const auto& e : bezier->bezierPath().path.elements()) kinds.push_back(e.type);
        return kinds;
    }
};

using E = platform::GraphicsPath::ElementType;

}  // namespace

TEST_F(FreehandFixture, DefaultsAndRegistry) {
    EXPECT_TRUE(KRCommandRegistry::shared().knows("Freehand"));
    EXPECT_EQ(freehand->type(), "Freehand");
    EXPECT_EQ(freehand->numberOfRowsInTableView(), 1);  // the empty row for a new point
    // -1 means that no point is selected.
    EXPECT_EQ(freehand->selectedPoint(), -1);
    // Without points there is neither a range nor a drawing object, so callers must handle both
    // answers.
    EXPECT_FALSE(freehand->domainRangeXLinearYLinear(true, true).couldBeFound);
    KRDrawingScratch scratch;
    EXPECT_FALSE(freehand->computeDrawingObjectForScale(graph_test::screenInfo(10), scratch));
}

TEST_F(FreehandFixture, EntriesAndInvalidCells) {
    rows({row({{"XY", "1,2"}, {"After", "0.5,0"}}), row({{"XY", "oops"}, {"Before", "1,1"}}), row({{"XY", "3"}})});
    const auto& e = freehand->tableEntries();
    // Unreadable rows keep their entries, so an entry's index still matches its table row.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].x, 1);
    EXPECT_EQ(e[0].ay, 0);
    EXPECT_TRUE(std::isnan(e[0].bx));
    // A bad point after a good one is a break: its handles are not read.
    EXPECT_TRUE(std::isnan(e[1].x));
    // The cell holds a readable "1,1", so this NaN comes from the row's bad XY and not from the
    // handle's own text.
    EXPECT_TRUE(std::isnan(e[1].bx));
    EXPECT_EQ(e[2].row, 2);
    EXPECT_TRUE(freehand->cellIsInvalid("XY", 1));
    EXPECT_TRUE(freehand->cellIsInvalid("XY", 2));  // one number is not a point
    EXPECT_FALSE(freehand->cellIsInvalid("XY", 0));
    // Row 0 has no Before cell at all, and an absent handle counts as invalid too.
    EXPECT_TRUE(freehand->cellIsInvalid("Before", 0));
    // The texts are kept exactly, the marks never stored.
    EXPECT_EQ(column("XY"), (std::vector<std::string>{"1,2", "oops", "3"}));
    const PL stored = freehand->propertyList();
    // The reference points into stored, which is why the property list is held in a local for as
    // long as entries is used.
    const PL& entries = *stored.get("Entries");
    ASSERT_EQ(entries.asArray().size(), 3u);
    EXPECT_FALSE(entries.asArray()[1].contains("XY_Invalid"));
}

TEST_F(FreehandFixture, StraightBezierAndBrokenPieces) {
    // Two straight segments.
    rows({row({{"XY", "0,0"}}), row({{"XY", "1,1"}}), row({{"XY", "2,0"}})});
    EXPECT_EQ(elements(), (std::vector<E>{E::MoveTo, E::LineTo, E::LineTo}));
    // Handles on both ends of the first segment make it a curve; the second stays straight.
    rows({row({{"XY", "0,0"}, {"After", "0.3,0.3"}}), row({{"XY", "1,1"}, {"Before", "-0.5,0"}, {"After", "0.5,0"}}),
          row({{"XY", "2,0"}})});
    // The second segment has an After handle at its start but no Before at its end, and one handle
    // alone leaves it a line.
    EXPECT_EQ(elements(), (std::vector<E>{E::MoveTo, E::CurveTo, E::LineTo}));
    // One unreadable point, or two in a row, gives one gap.
    for (int bad : {1, 2}) {
        std::vector<PL> list{row({{"XY", "0,0"}}), row({{"XY", "1,1"}})};
        for (int k = 0; k < bad; ++k) list.push_back(row({{"XY", "x"}}));
        list.push_back(row({{"XY", "3,3"}}));
        list.push_back(row({{"XY", "4,4"}}));
        rows(list);
        // Both lists expect the same four elements: a line from 0,0 to 1,1, a fresh MoveTo past
        // the gap, and a line from 3,3 to 4,4.
        EXPECT_EQ(elements(), (std::vector<E>{E::MoveTo, E::LineTo, E::MoveTo, E::LineTo})) << bad;
    }
    // A piece that returns to its first point is closed.
    rows({row({{"XY", "0,0"}}), row({{"XY", "5,0"}}), row({{"XY", "5,5"}}), row({{"XY", "0,0"}})});
    EXPECT_EQ(elements().back(), E::Close);
    // Segments wholly left of the graph are left out without breaking the piece.
    rows({row({{"XY", "1,1"}}), row({{"XY", "-5,1"}}), row({{"XY", "-6,2"}}), row({{"XY", "2,2"}})});
    // Of the three segments the middle one, from x = -5 to x = -6, is dropped. The two that cross
    // the edge remain, with no second MoveTo between them.
    EXPECT_EQ(elements(), (std::vector<E>{E::MoveTo, E::LineTo, E::LineTo}));
}

TEST_F(FreehandFixture, RowOperationsAndTheirUndo) {
    rows({row({{"XY", "0,0"}}), row({{"XY", "1,1"}})});
    // Typing in the extra row appends a point; in an existing cell it replaces the text.
    doc.inStream([&] { freehand->setObjectValueForColumnRow("2,2", "XY", 2); });
    // With two rows stored, index 2 is the extra row.
    EXPECT_EQ(column("XY"), (std::vector<std::string>{"0,0", "1,1", "2,2"}));
    doc.inStream([&] { freehand->setObjectValueForColumnRow("5,5", "XY", 0); });
    EXPECT_EQ(column("XY")[0], "5,5");
    // Undo runs backwards, one step for each inStream call: first the replaced text in row 0, then
    // the appended row.
    doc.undo.undo();
    EXPECT_EQ(column("XY")[0], "0,0");
    doc.undo.undo();
    EXPECT_EQ(column("XY").size(), 2u);

    // Each case is one change to the same two rows; the name tells in a failure which one it was.
    // The last also lists row 5, which doesn't exist, beside the two that do.
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"insert", [&] { PL a = PL::dictionary(); a.set("Object", row({{"XY", "9,9"}})); a.set("Number", PL::integer(1));
                         freehand->addAMapLine(a); }},
        {"remove", [&] { freehand->removeAPointLine(PL::integer(0)); }},
        {"replace", [&] { PL a = PL::dictionary(); a.set("Object", row({{"Before", "1,0"}})); a.set("Number", PL::integer(1));
                          freehand->replaceMapLine(a); }},
        {"reset", [&] { PL a = row({{"XY", "7,7"}}); a.set("Which", PL::integer(0)); freehand->resetPointInfo(a); }},
        {"delete rows", [&] { freehand->deleteTableRows({0, 1, 5}); }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case. The undo at the end of a pass has brought the rows back, so
        // the cases don't depend on their order.
        const PL before = *freehand->propertyList().get("Entries");
        doc.inStream(c.change);
        // Without this check a change that did nothing would pass the undo comparison below.
        EXPECT_NE(platform::PropertyListCodec::toXML(*freehand->propertyList().get("Entries")), platform::PropertyListCodec::toXML(before)) << c.name;
        doc.undo.undo();
        EXPECT_EQ(platform::PropertyListCodec::toXML(*freehand->propertyList().get("Entries")), platform::PropertyListCodec::toXML(before)) << c.name;
    }
    // Out-of-range rows change nothing.
    freehand->removeAPointLine(PL::integer(7));
    EXPECT_EQ(column("XY").size(), 2u);
}

// Splits a cubic at a parameter t and checks that the two halves trace the same curve, first on
// bare points and then through the table's rows.
TEST_F(FreehandFixture, SplitKeepsTheCurve) {
    const _Point2D S{0, 0}, C1{1, 2}, C2{3, 2}, E{4, 0};
    // Evaluates the cubic directly from its four control points, independently of the code under
    // test.
    auto bezier = [](_Point2D a, _Point2D b, _Point2D c, _Point2D d, double t) {
        const double u = 1 - t;
        return _Point2D{u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                        u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
    };
    for (double t : {0.3, 0.5, 0.8}) {
        const KRBezierSplit s = KRFreehandCommand::splitBezier(S, C1, C2, E, t);
        const _Point2D Q = s.point;
        // Both halves, sampled, lie on the original curve.
        for (double v = 0; v <= 1.0001; v += 0.125) {
            // The split gives its handles as offsets from their own points, so each is added to
            // its point to get a control point. The step of 0.125 is exact in binary, so v reaches
            // 1 and both ends are compared.
            const _Point2D a = bezier(S, {S.x + s.startAfter.x, S.y + s.startAfter.y},
                                      {Q.x + s.before.x, Q.y + s.before.y}, Q, v);
            const _Point2D b = bezier(Q, {Q.x + s.after.x, Q.y + s.after.y}, {E.x + s.endBefore.x, E.y + s.endBefore.y}, E, v);
            // The first half covers 0 to t of the original and the second t to 1. For t = 0.3 and
            // v = 0.5 the matching parameters are 0.15 and 0.65.
            const _Point2D oa = bezier(S, C1, C2, E, v * t), ob = bezier(S, C1, C2, E, t + v * (1 - t));
            EXPECT_NEAR(a.x, oa.x, 1e-12);
            EXPECT_NEAR(a.y, oa.y, 1e-12);
            EXPECT_NEAR(b.x, ob.x, 1e-12);
            EXPECT_NEAR(b.y, ob.y, 1e-12);
        }
    }
    // Through the rows: one undo step restores them.
    rows({row({{"XY", "0,0"}, {"After", "1,2"}}), row({{"XY", "4,0"}, {"Before", "-1,2"}})});
    const std::string before = platform::PropertyListCodec::toXML(*freehand->propertyList().get("Entries"));
    // Segment 1 runs from row 0 to row 1, so the new point becomes row 1 and the old end moves to
    // row 2.
    doc.inStream([&] { EXPECT_TRUE(freehand->insertPointInSegment(1, 0.5)); });
    // The control points are 0,0, 1,2, 3,2 and 4,0. At t = 0.5 that gives x = (0 + 3 + 9 + 4) / 8
    // = 2 and y = (0 + 6 + 6 + 0) / 8 = 1.5.
    EXPECT_EQ(column("XY"), (std::vector<std::string>{"0,0", "2,1.5", "4,0"}));
    // The outer handles shrink with their halves: 1,2 becomes 0.5,1 here, and -1,2 becomes -0.5,1
    // at the far end.
    EXPECT_EQ(column("After")[0], "0.5,1");
    EXPECT_EQ(column("Before")[2], "-0.5,1");
    // A split this close to the segment's end is refused, and the single undo below must still
    // lead back to the original rows.
    EXPECT_FALSE(freehand->insertPointInSegment(1, 0.995));
    doc.undo.undo();
    EXPECT_EQ(platform::PropertyListCodec::toXML(*freehand->propertyList().get("Entries")), before);
}

TEST_F(FreehandFixture, StoredRowsThroughPlistlib) {
    rows({row({{"XY", "1,2"}, {"Before", "a+b"}}), row({{"XY", "not a point"}, {"After", "0.5,-1"}})});
    const auto dir = ambrel_test::freshDir("freehand-plistlib");
    {
        // The stream lives in its own block so that it is closed, and the file complete, before
        // Python opens it.
        std::ofstream out(dir / "in.plist");
        out << platform::PropertyListCodec::toXML(freehand->propertyList());
    }
    // Python loads the first file, prints each entry with its keys sorted so that the expected
    // text is fixed, and writes the second file for the way back.
    const auto result = ambrel_test::run("/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                                         "print([sorted(e.items()) for e in d['Entries']]); "
                                         "plistlib.dump(d, open(sys.argv[2],'wb'))\" " +
                                         (dir / "in.plist").string() + " " + (dir / "out.plist").string());
    // Stops here on failure, since the second file may then not exist.
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "[[('Before', 'a+b'), ('XY', '1,2')], [('After', '0.5,-1'), ('XY', 'not a point')]]\n");
    std::ifstream in(dir / "out.plist");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<PL> back = platform::PropertyListCodec::fromXML(text);
    ASSERT_TRUE(back);
    auto other = KRFreehandCommand::createNewFor(graph.get());
    // Wrong types are dropped, not fatal.
    PL damaged = *back;
    // An integer among the row dictionaries must vanish on loading while both real rows survive.
    damaged.get("Entries")->push(PL::integer(3));
    other->fillFromPropertyListDataFile(damaged, nullptr);
    EXPECT_EQ(platform::PropertyListCodec::toXML(*other->propertyList().get("Entries")),
              platform::PropertyListCodec::toXML(*freehand->propertyList().get("Entries")));
    // The file carries no invalid marks, so the loaded command has to find the bad text by itself.
    EXPECT_TRUE(other->cellIsInvalid("XY", 1));
}
