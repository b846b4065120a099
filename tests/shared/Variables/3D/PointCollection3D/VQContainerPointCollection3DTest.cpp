/*
 * Checks the container around a 3D point collection: its descriptions and its data-file, text and
 * archive forms. The helper numbered() supplies four points in either precision, and the round
 * trips test whether precision, point numbers and serial number survive. The forms differ here:
 * the archive keeps the serial number, while a data file gives a new one. Damaged input is handled
 * in two ways, either by dropping the bad part and logging a message or by returning null.
 */
#include "shared/Variables/3D/PointCollection3D/VQContainerPointCollection3D.h"

#include <cstdio>
#include <string>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class VQContainerPointCollection3DTest : public plane_test::PlaneTest {};

// Four points numbered 10 to 13, which differ from the default 0 to 3, so lost numbers show up in
// a comparison. In double form y is 1/3, which a float cannot hold, so a detour through single
// precision is noticed too. The float values are exactly representable.
PointCollection3D numbered(bool doubles) {
    MutableIntArray n(4, 1, 1);
    for (int i = 0; i < 4; ++i) n.Pointer()[i] = 10 + i;
    if (doubles) {
        ArrayOf<_DoublePoint3D> p(4);
        for (int i = 0; i < 4; ++i) p.Pointer()[i] = _DoublePoint3D{i + 0.125, 1.0 / 3, -2.0 * i};
        return PointCollection3D(p, n);
    }
    ArrayOf<_Point3D> p(4);
    for (int i = 0; i < 4; ++i) p.Pointer()[i] = _Point3D{i + 0.5f, 1, -2.0f * i};
    return PointCollection3D(p, n);
}

TEST_F(VQContainerPointCollection3DTest, Descriptions) {
    ArrayOf<_Point3D> one(1);
    one.Pointer()[0] = {1, 2, 3};
    // A single point is described with its coordinates; larger collections give just the count, as
    // in "4 points".
    EXPECT_EQ(VQContainerPointCollection3D::createWithObject(PointCollection3D(one))->description(), "1 point - (1,2,3)");
    EXPECT_EQ(VQContainerPointCollection3D::createEmpty()->description(), "No points");
    EXPECT_EQ(VQContainerPointCollection3D::createWithObject(numbered(false))->returnParameter("Points"), VQValue(VQNumber::integer(4)));
}

TEST_F(VQContainerPointCollection3DTest, DataFileRoundTripKeepsPrecisionAndNumbers) {
    auto dir = ambrel_test::freshDir("pointcollection3d");
    // Both precisions run through the same steps, with a separate file for each.
    for (bool doubles : {false, true}) {
        const std::string path = (dir / (doubles ? "d.qxbin" : "f.qxbin")).string();
        auto original = VQContainerPointCollection3D::createWithObject(numbered(doubles));
        {
            auto file = VQDataFile::openNewFileWithName(path);
            ASSERT_TRUE(file);
            original->saveIntoFile(*file, "P");
            VQContainerPointCollection3D::createEmpty()->saveIntoFile(*file, "E");
            file->closeFile();
        }
        auto file = VQDataFile::openFileName(path);
        ASSERT_TRUE(file);
        auto back = VQContainerPointCollection3D::readPointCollection3D(*file, "P");
        EXPECT_EQ(back->pointCollection().HasDoublePoints(), doubles);
        EXPECT_TRUE(back->isEqualTo(*original));
        // The content is equal but the object read from the file is a new one with its own serial
        // number, so serial numbers cannot be used to match data across a save.
        EXPECT_NE(back->serialNumber(), original->serialNumber());
        EXPECT_TRUE(VQContainerPointCollection3D::readPointCollection3D(*file, "E")->isEmpty());
        EXPECT_EQ(VQContainerPointCollection3D::descriptionFor("P", *file), "4 points");
    }
    // The empty list means that neither pass may have logged anything.
    expectMessages({});
}

TEST_F(VQContainerPointCollection3DTest, ShortPointNumbersAreDropped) {
    auto dir = ambrel_test::freshDir("pointcollection3d-numbers");
    const std::string path = (dir / "n.qxbin").string();
    {
        auto file = VQDataFile::openNewFileWithName(path);
        // The numbers are removed first so that the save leaves the name "P_ptN" free for the
        // array written next.
        VQContainerPointCollection3D::createWithObject(RemovePointNumbers(numbered(false)))->saveIntoFile(*file, "P");
        // Three numbers for four points, stored under the name the reader looks up for the point
        // numbers of "P". The mismatch discards the numbers but keeps the points.
        file->writeIntArray(*VQIntArrayContainer::createArrayOfLength(3), "P_ptN");
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    auto back = VQContainerPointCollection3D::readPointCollection3D(*file, "P");
    EXPECT_EQ(back->numberOfPoints(), 4);
    EXPECT_FALSE(back->pointCollection().HasPointNumbers());
    expectMessages({"Format error for a 3D Point Collection - point numbers"});
}

TEST_F(VQContainerPointCollection3DTest, TextFormRoundTripAndShortTexts) {
    // The text form is compared without point numbers, so they are removed from the original
    // before it is written.
    auto original = VQContainerPointCollection3D::createWithObject(RemovePointNumbers(numbered(false)));
    FILE* f = std::tmpfile();
    ASSERT_TRUE(original->appendAsText(f));
    // Reading starts at the current position, which is at the end after writing.
    std::rewind(f);
    auto back = VQContainerPointCollection3D::createFromTextFile(f);
    std::fclose(f);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTo(*original));

    // The text starts with the point count, followed by three coordinates per point. The cases are
    // a count one higher than the points present, a negative count, no count at all, and a huge
    // count with a single point. The last must end with the "file ended" message, so the count
    // cannot be relied on before the points have been read.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"5\n1 2 3\n1 2 3\n1 2 3\n1 2 3\n", "Internal error when reading a 3D Point Collection from a text file (file ended)."},
        {"-2\n", "Error when reading a 3D Point Collection from a text file (invalid length)."},
        {"", "Error when reading a 3D Point Collection from a text file (invalid length)."},
        {"2000000000\n1 2 3\n", "Internal error when reading a 3D Point Collection from a text file (file ended)."},
    };
    for (const auto& c : cases) {
        FILE* t = std::tmpfile();
        std::fputs(c.text, t);
        std::rewind(t);
        EXPECT_FALSE(VQContainerPointCollection3D::createFromTextFile(t));
        std::fclose(t);
        expectMessages({c.message});
    }
}

TEST_F(VQContainerPointCollection3DTest, ArchiveRoundTripAndWrongKinds) {
    for (bool doubles : {false, true}) {
        auto original = VQContainerPointCollection3D::createWithObject(numbered(doubles));
        platform::KeyedArchiver coder;
        original->encodeWithCoder(coder);
        auto back = VQContainerPointCollection3D::initWithCoder(platform::KeyedUnarchiver(coder.root()));
        EXPECT_TRUE(back->isEqualTo(*original));
        // In contrast to the data file, decoding restores the serial number along with the
        // content.
        EXPECT_EQ(back->serialNumber(), original->serialNumber());
        EXPECT_EQ(back->pointCollection().HasDoublePoints(), doubles);
    }
    platform::KeyedArchiver damaged;
    // A string where a number is expected and an integer where point data is expected. Both values
    // are ignored with a message each, and decoding still returns an object, empty and without a
    // serial number.
    damaged.encodeString("SN", "seven");
    damaged.encodeInteger("FloatPoints", 3);
    auto empty = VQContainerPointCollection3D::initWithCoder(platform::KeyedUnarchiver(damaged.root()));
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(empty->serialNumber());
    expectMessages({"The archived value \"FloatPoints\" of a 3D Point Collection is of the wrong kind and was ignored.",
                    "The archived value \"SN\" of a 3D Point Collection is of the wrong kind and was ignored."});
}

TEST_F(VQContainerPointCollection3DTest, SparsifyBounds) {
    ArrayOf<_Point3D> p(10);
    for (int i = 0; i < 10; ++i) p.Pointer()[i] = {static_cast<float>(i), 0, 0};
    auto c = VQContainerPointCollection3D::createWithObject(PointCollection3D(p));
    // Starting at 2 in steps of 3 picks points 2, 5 and 8.
    EXPECT_EQ(c->sparsifyStartStride(2, 3)->numberOfPoints(), 3);
    EXPECT_EQ(c->sparsifyStartStride(-4, 5)->numberOfPoints(), 2);
    // A stride of 0, or a start at or past the end, gives null here, whereas Sparsify on the bare
    // collection returns an empty collection.
    EXPECT_FALSE(c->sparsifyStartStride(0, 0));
    EXPECT_FALSE(c->sparsifyStartStride(10, 1));
}

}  // namespace
