/*
 * Checks a 3D path container against one small fixed path built by twoLoops(). The path is
 * described, combined and projected, then sent through its property-list form and through a data
 * file and compared with what went in. Failures are told apart by two signs, the returned pointer
 * and the messages logged, so the message checks belong right after the calls they cover.
 */
#include "shared/Variables/3D/Path3D/VQContainerPath3D.h"

#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/3D/PointCollection3D/VQContainerPointCollection3D.h"
#include "shared/Variables/3D/Region3D/VQContainerRegion3D.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class VQContainerPath3DTest : public plane_test::PlaneTest {};

using C = VQContainerPath3D;

// Loops of 2 and 3 points along x at heights 0 and 1.
C::Ptr twoLoops() {
    // Seven columns of three values, read column by column. Columns 0 and 3 open a loop and carry
    // its point count in the third value (2, then 3); the other five are points. A changed count
    // must match the columns that follow it.
    MutableDoubleArray a(3, 7, 1);
    const double v[21] = {0, 0, 2, -1, 0.5, 0.5, 2, 0.5, 0.5, 0, 0, 3, 0, 1, 0, 1, 1, 0, 1, 1, 1};
    std::copy_n(v, 21, a.Pointer());
    return C::createPathFromObject(Path3D(DoubleArray(a)));
}

TEST_F(VQContainerPath3DTest, DescriptionsAndParameters) {
    EXPECT_EQ(C::createEmpty()->description(), "Empty");
    auto p = twoLoops();
    EXPECT_EQ(p->description(), "5 points, 2 loops");
    EXPECT_EQ(p->returnParameter("Loops"), VQValue(VQNumber::integer(2)));
    EXPECT_EQ(p->memoryUsed(), 4 * 7 + 12 * 5 + 20);
    // A null first operand hands back the second object itself, so this compares pointers.
    // Combining the path with itself adds the loops, 2 + 2 = 4.
    EXPECT_EQ(C::combineFirstSecond(nullptr, p), p);
    EXPECT_EQ(C::combineFirstSecond(p, p)->numberOfLoops(), 4);
    EXPECT_EQ(p->pointCollection3D()->numberOfPoints(), 5);
    EXPECT_EQ(p->projectByRemovingZ()->path2D().NumberOfLoops(), 2);
    // The result is dropped on purpose: the call is made for the message that asking for loops in
    // single precision logs.
    p->loops();
    expectMessages({"Ask for double precision, not float"});
}

TEST_F(VQContainerPath3DTest, RawFormRoundTripAndCropBox) {
    auto p = twoLoops();
    const platform::PropertyList raw = p->convertToRawFormat();
    EXPECT_FALSE(raw.get("CropBox"));
    auto back = C::convertFromRawFormat(raw);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numberOfPoints(), 5);

    platform::PropertyList cropped = raw;
    auto box = VQDoubleArrayContainer::createArrayOfLength(6);
    const double b[6] = {0, 1, 0, 2, 0, 2};
    for (int i = 0; i < 6; ++i) box->setValueAtIndex(b[i], static_cast<uint64_t>(i));
    // The optional box is six doubles ordered xmin, xmax, ymin, ymax, zmin, zmax. The first loop
    // starts at x = -1, so a bounding box that begins at 0 shows that the crop took effect.
    cropped.set("CropBox", box->convertToRawFormat());
    auto cut = C::convertFromRawFormat(cropped);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->path3D().HasCroppingBox());
    EXPECT_EQ(cut->boundingBox3D().xmin, 0);
    EXPECT_TRUE(cut->convertToRawFormat().get("CropBox"));

    platform::PropertyList five = raw;
    // A box of the wrong length costs just the box: the path still loads with its 5 points and a
    // message is logged. Without any path data the result is null.
    five.set("CropBox", VQDoubleArrayContainer::createArrayOfLength(5)->convertToRawFormat());
    EXPECT_EQ(C::convertFromRawFormat(five)->numberOfPoints(), 5);
    expectMessages({"The cropping box for the path didn't have the right format."});
    EXPECT_FALSE(C::convertFromRawFormat(platform::PropertyList::dictionary()));
    expectMessages({"Could not extract path, needs to be either saved as matlab or segments."});
}

TEST_F(VQContainerPath3DTest, DataFileRoundTripAndLineSegments) {
    auto dir = ambrel_test::freshDir("path3d");
    const std::string path = (dir / "p.qxbin").string();
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        twoLoops()->saveIntoFile(*file, "P");
        C::createEmpty()->saveIntoFile(*file, "E");
        // The file is closed and its handle leaves scope before the same path is opened for
        // reading.
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    // Reading by type name needs the reader registered first; the direct readPath3D calls below
    // name the class themselves.
    C::registerReader();
    auto back = std::dynamic_pointer_cast<C>(file->readContainerOfType("Path3D", "P"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numberOfLoops(), 2);
    EXPECT_DOUBLE_EQ(back->pathLength(), twoLoops()->pathLength());
    // A stored empty path comes back as an object that is empty, while an absent name gives null.
    EXPECT_TRUE(std::dynamic_pointer_cast<C>(C::readPath3D(*file, "E"))->isEmpty());
    EXPECT_FALSE(C::readPath3D(*file, "missing"));

    auto empty = VQContainerRegion3D::createEmpty();
    // Cropping with an empty region gives an array of length 0, not null, and logs nothing.
    EXPECT_EQ(C::cropLineSegmentsWithRegion(twoLoops()->segments(), empty)->length(), 0);
    expectNoMessage();
}

}  // namespace
