/*
 * Checks plane maps as plain _Transform2D values, as functions over point arrays, as conversions
 * to and from the QX types, and as containers that describe, store and print themselves. Expected
 * numbers are worked by hand or reached by a second route, such as mapping a point there and back
 * or through two maps in turn. Stored forms go through a VQMemoryStorage, and a reader is
 * registered before a container is read back by its type name. Where a call reports a problem,
 * expectMessages lists the text right after it.
 */
#include "shared/Variables/2D/Transform2D/Transform2D.h"

#include <cmath>
#include <numbers>

#include "shared/Variables/2D/Mapping2D/VQContainerMapping2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/VQContainerTextForm.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

class PlaneMapsTest : public plane_test::PlaneTest {};

// Flattens a transform row by row so that one vector comparison covers all eight entries exactly.
// The ninth entry of the 3 x 3 matrix has no place here; the maps below work with it as 1.
std::vector<double> fields(const _Transform2D& t) { return {t.T11, t.T12, t.S1, t.T21, t.T22, t.S2, t.Px, t.Py}; }

TEST_F(PlaneMapsTest, PointsVectorsAndPerspective) {
    // The divisor at (2, 0) is 0.5 * 2 + 0 * 0 + 1 = 2, which brings x from 2 to 1. The vector
    // below is divided in the same way.
    _Transform2D p = CreatePerspectiveTransform2D(1, 0, 0, 0, 1, 0, 0.5, 0);
    _Point2D q = p * _Point2D{2, 0};
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 0);
    _Vector2D v = p * _Vector2D{2, 0};
    EXPECT_EQ(v.x, 1);
    // A positive angle turns counterclockwise, (1, 0) to (0, 1). The tolerance is needed because
    // the cosine of the rounded pi / 2 is not exactly 0.
    _Point2D r = RotateTransform2D(std::numbers::pi / 2) * _Point2D{1, 0};
    EXPECT_NEAR(r.x, 0, 1e-15);
    EXPECT_NEAR(r.y, 1, 1e-15);
    // The result has 0 for both perspective entries although p has 0.5: the combination gives an
    // affine map here.
    EXPECT_EQ(fields(CombineTransform2D(p, p)), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0}));
    _Transform2D ab = ShiftTransform2D(1, 2) * ScaleTransform2D(3);  // scale first, then shift
    // (1, 1) is scaled to (3, 3) and shifted to (4, 5). The other order would give (6, 9), so the
    // numbers fix the order of the product.
    _Point2D s = ab * _Point2D{1, 1};
    EXPECT_EQ(s.x, 4);
    EXPECT_EQ(s.y, 5);
}

TEST_F(PlaneMapsTest, Inverses) {
    _Transform2D t = CreateTransform2D(2, 0, 1, 0, 4, 0);
    // x' = 2x + 1 turns into x = 0.5x' - 0.5. The entries are exact in binary, so no tolerance is
    // needed.
    EXPECT_EQ(fields(InverseTransform2D(t)), (std::vector<double>{0.5, 0, -0.5, 0, 0.25, 0, 0, 0}));
    _Transform2D p = CreatePerspectiveTransform2D(2, 1, 3, -1, 1, 2, 0.1, 0.2);
    _Transform2D i = InverseTransform2D(p);
    _Point2D x{0.3, -0.7};
    // The round trip is compared, not the entries: a perspective matrix may be multiplied by a
    // common factor without changing where it sends points. At x the divisor is 0.03 - 0.14 + 1 =
    // 0.89, well away from 0.
    _Point2D back = i * (p * x);
    EXPECT_NEAR(back.x, x.x, 1e-12);
    EXPECT_NEAR(back.y, x.y, 1e-12);
}

TEST_F(PlaneMapsTest, ArraysShareWhenNothingChanges) {
    ArrayOf<_Point2D> points(2);
    points.Pointer()[0] = {1, 2};
    points.Pointer()[1] = {3, 4};
    // A zero shift with unit scales hands back the same buffer instead of a copy.
    EXPECT_TRUE(ShiftScaleArray(points, {0, 0}, 1, 1).SharesBufferWith(points));
    ArrayOf<_Point2D> moved = ShiftScaleArray(points, {1, 0}, 2, 1);
    // The scale comes before the shift: 3 * 2 + 1 = 7.
    EXPECT_EQ(moved(1).x, 7);
    EXPECT_EQ(TransformArray(points, ScaleTransform2D(2))(1).y, 8);
}

TEST_F(PlaneMapsTest, ShiftScaleContainer) {
    // The wording depends on whether the shift is zero, whether the scales are 1 and whether they
    // are equal. The text is compared as it stands, so "Scale by 2" has no full stop while its
    // neighbours do.
    struct Case {
        _Point2D p;
        double sx, sy;
        const char* text;
    } cases[] = {{{0, 0}, 1, 1, "Identity mapping."},
                 {{0, 0}, 2, 2, "Scale by 2"},
                 {{0, 0}, 2, 3, "Scale x by 2, y by 3."},
                 {{1, 2}, 1, 1, "Shift by (1,2)."},
                 {{1, 2}, 2, 3, "Scale by (2,3) then shift by (1,2)."},
                 {{1, 2}, 2, 2, "Scale by 2 then shift by (1,2)."}};
    for (const Case& c : cases)
        EXPECT_EQ(VQContainerShiftScale2D::createWithPointAndScaleXY(c.p, c.sx, c.sy)->description(), c.text);
    // An infinite scale yields a null pointer, so a caller has to test the result before using it.
    EXPECT_FALSE(VQContainerShiftScale2D::createWithPointAndScale({0, 0}, INFINITY));

    auto s1 = VQContainerShiftScale2D::createWithPointAndScale({1, 0}, 2);
    auto s2 = VQContainerShiftScale2D::createWithPointAndScale({0, 1}, 3);
    // s1 acts first, then s2: x becomes 3 * (2x + 1) = 6x + 3 and y becomes 3 * 2y + 1 = 6y + 1.
    // The point (5, 7) goes to (11, 14) and on to (33, 43), the same as in one step.
    auto both = s1->mapWith(*s2);
    EXPECT_TRUE(both->isEqualToMap(*VQContainerShiftScale2D::createWithPointAndScale({3, 1}, 6)));
    _Point2D a = both->mapPoint({5, 7}), b = s2->mapPoint(s1->mapPoint({5, 7}));
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);

    auto mirror = VQContainerShiftScale2D::createWithPointAndScaleXY({0, 0}, -1, 1);
    // The box edges are not swapped for a negative scale: x from 0 to 1 becomes 0 to -1, which box
    // creation refuses with a message.
    EXPECT_FALSE(mirror->mapBox(VQBoundingBox2DCreate(0, 1, 0, 1)).couldBeFound);
    expectMessages({"Bounding box creation: xmin>xmax or ymin>ymax."});
    // With unequal scales the answer is still the x scale, and the message tells that a single
    // scale was asked for.
    EXPECT_EQ(VQContainerShiftScale2D::createWithPointAndScaleXY({0, 0}, 2, 3)->scale(), 2);
    expectMessages({"For a shift and scale2D: scaleX!=scaleY, but asking for scale."});
}

TEST_F(PlaneMapsTest, ShiftScaleStoredAndTextForms) {
    VQMemoryStorage storage;
    VQContainerShiftScale2D::registerReader();
    auto map = VQContainerShiftScale2D::createWithPointAndScaleXY({0.5, -1}, 2, 1e-3);
    map->saveIntoFile(storage, "m");
    auto back = std::dynamic_pointer_cast<VQContainerShiftScale2D>(storage.readContainerOfType("ShiftScale2D", "m"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualToMap(*map));
    // No line end: two written one after the other share a line.
    std::string text = plane_test::textOf([&](FILE* f) {
        map->appendAsText(f);
        VQWriteText(f, " ");
        map->appendAsText(f);
    });
    // The order is shift x, shift y, scale x, scale y. The separating blank has to come from the
    // caller.
    EXPECT_EQ(text, "0.5 -1 2 0.001 0.5 -1 2 0.001");
    auto read = plane_test::readFrom(text, [](FILE* f) { return VQContainerShiftScale2D::createFromTextFile(f); });
    EXPECT_TRUE(read->isEqualToMap(*map));
}

TEST_F(PlaneMapsTest, TransformContainer) {
    struct Case {
        _Transform2D t;
        const char* text;
    } cases[] = {{CreateTransform2D(2, 0, 0, 0, 2, 0), "Scale"},
                 {CreateTransform2D(2, 0, 0, 0, 3, 0), "Scale each dimension"},
                 {CreateTransform2D(1, 0, 5, 0, 1, 0), "Shift"},
                 {CreateTransform2D(2, 0, 5, 0, 2, 0), "Scale and shift"},
                 {CreatePerspectiveTransform2D(1, 0, 0, 0, 1, 0, 0.1, 0), "Perspective"},
                 {RotateTransform2D(std::numbers::pi / 6), "Rotation & scale"},
                 {CreateIdentityTransform2D(), "Identity"}};
    for (const Case& c : cases) EXPECT_EQ(VQContainerTransform2D::createTransform2D(c.t)->description(), c.text);
    // An empty container counts as the identity, yet its inverse is a real identity container and
    // no longer empty.
    auto empty = VQContainerTransform2D::createEmpty();
    EXPECT_EQ(empty->description(), "Empty");
    EXPECT_TRUE(empty->isIdentity());
    EXPECT_FALSE(empty->invert()->isEmpty());
    EXPECT_TRUE(empty->invert()->isIdentity());
}

TEST_F(PlaneMapsTest, TransformStoredForms) {
    VQMemoryStorage storage;
    VQContainerTransform2D::registerReader();
    // Six different entries, so that a swapped row or column would show in the comparison.
    _Transform2D affine = CreateTransform2D(1, 2, 3, 4, 5, 6);
    VQContainerTransform2D::createTransform2D(affine)->saveIntoFile(storage, "a");
    auto stored = std::static_pointer_cast<VQDoubleArrayContainer>(storage.entry("a")->array);
    // An affine map is stored as two rows, without a perspective row.
    EXPECT_EQ(stored->m(), 2);
    EXPECT_EQ(stored->valueAtIJ(0, 2), 3);  // row 0, column 2
    auto back = std::dynamic_pointer_cast<VQContainerTransform2D>(storage.readContainerOfType("Transform2D", "a"));
    EXPECT_EQ(fields(back->transform2D()), fields(affine));

    // A 3 x 3 array: its last entry is not read.
    auto full = VQDoubleArrayContainer::createArrayOfSizeMN(3, 3);
    // With 7 in the last corner, a reader that divided by it would change the other entries; they
    // are expected back as written.
    const double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0.5, 0.25, 7}};
    for (long i = 0; i < 3; ++i)
        for (long j = 0; j < 3; ++j) full->setValueAtIJ(v[i][j], i, j);
    storage.writeDoubleArray(*full, "p");
    auto p = std::dynamic_pointer_cast<VQContainerTransform2D>(VQContainerTransform2D::readTransform2D(storage, "p"));
    EXPECT_EQ(fields(p->transform2D()), (std::vector<double>{1, 0, 0, 0, 1, 0, 0.5, 0.25}));
    // Two columns leave no room for the shift, and the read gives null.
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfSizeMN(2, 2), "small");
    EXPECT_FALSE(VQContainerTransform2D::readTransform2D(storage, "small"));
    // The text form holds the two affine rows; the 0.5 and 0.25 of the perspective row do not
    // appear in it.
    EXPECT_EQ(plane_test::textOf([&](FILE* f) { p->appendAsText(f); }), "1 0 0\n0 1 0\n");
}

TEST_F(PlaneMapsTest, ConversionsToAndFromTheBaseLibraryKeepEveryEntry) {
    const _Transform2D perspective = CreatePerspectiveTransform2D(1, 2, 3, 4, 5, 6, 0.5, 0.25);
    const QXTransform2D qx = ConvertToQX(perspective);
    EXPECT_TRUE(qx.HasPerspective());
    // Indices are row, then column, from 0: (0, 2) is S1, (1, 0) is T21 and (2, 1) is Py.
    EXPECT_EQ(qx(0, 2), 3);
    EXPECT_EQ(qx(1, 0), 4);
    EXPECT_EQ(qx(2, 1), 0.25);
    EXPECT_EQ(fields(ConvertToVQ(qx)), fields(perspective));
    // Both map a point alike.
    const _Point2D p = perspective * _Point2D{2, -1};
    // The divisor is 1 - 0.25 + 1 = 1.75 and the result (3 / 1.75, 9 / 1.75). The comparison
    // allows a few units in the last place, as the two libraries may round differently.
    const QXPoint2D q = qx * QXPoint2D{2, -1};
    EXPECT_DOUBLE_EQ(p.x, q.x);
    EXPECT_DOUBLE_EQ(p.y, q.y);
    // The base library's scale leaves every other entry at 0.
    EXPECT_EQ(fields(ConvertToVQ(QXTransform2D::Scale(2, 3))), (std::vector<double>{2, 0, 0, 0, 3, 0, 0, 0}));
}

TEST_F(PlaneMapsTest, TheMappingBaseMapsNothing) {
    // The base class can be created but has no mapping of its own; a derived class that does not
    // override mapPoints ends in this message.
    VQContainerMapping2D mapping;
    EXPECT_FALSE(mapping.mapPoints(nullptr));
    expectMessages({"Internal error: Map object should overwrite mapPoints"});
}

}  // namespace
