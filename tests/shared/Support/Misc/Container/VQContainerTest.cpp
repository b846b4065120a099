/*
 * Saves and reads back the extra parameters that a container carries beside its own entry, using
 * an in-memory storage whose entry names can be inspected. A small point class stands in for a
 * real container kind, and its reader is registered under the type name that saving writes into
 * the info entries. Saving puts the parameters first and the point's own doubles last; reading
 * takes the doubles, builds the point and then lets the base class attach the parameters. Further
 * tests feed hand-written entries with wrong counts, gaps and unreadable texts, and check the base
 * class defaults and the archive. Reported problems are looked up in a shared message log, which
 * is why the fixture clears it before a test starts.
 */
#include "shared/Support/Misc/Container/VQContainer.h"

#include <gtest/gtest.h>

#include "platform/PropertyList/KeyedArchive.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"

using namespace container_test;

namespace {

// A container kind with its own entry: a point saved as two doubles.
class TestPoint : public VQContainer {
public:
    TestPoint(double x, double y) : x_(x), y_(y) {}
    // The part after VQContainer becomes the type name in info entries, so it must match the name
    // under which the fixture registers readPoint.
    std::string className() const override { return "VQContainerPoint2D"; }
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override {
        // The base class writes the extra parameters, so calling it first puts them ahead of the
        // point's own entry; the expected name lists depend on this order.
        VQContainer::saveIntoFile(storage, name);
        auto a = VQDoubleArrayContainer::createArrayOfLength(2);
        a->setValueAtIndex(x_, 0);
        a->setValueAtIndex(y_, 1);
        storage.writeDoubleArray(*a, name);
    }
    // Compares the coordinates and leaves the extra parameters out, so tests that care about
    // parameters have to look at them separately. The cast gives null for another kind of
    // container, which then counts as unequal.
    bool isEqualTo(const VQContainer& other) const override {
        auto p = dynamic_cast<const TestPoint*>(&other);
        return p && p->x_ == x_ && p->y_ == y_;
    }
    double x_, y_;
};

// Resolves the name once and uses the result for both the doubles and the parameters, so a
// redirected entry finds its parameters under the same name. Answers null when the entry is
// missing or does not hold exactly two values.
std::shared_ptr<VQContainer> readPoint(VQDataStorage& storage, const std::string& name) {
    std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    if (!a || a->length() != 2) return nullptr;
    auto p = std::make_shared<TestPoint>(a->valueAtIndex(0), a->valueAtIndex(1));
    p->readFromFile(storage, resolved);
    return p;
}

// The reader table belongs to the class and not to a storage, so a registration outlives the test
// that made it. TearDown puts null in its place to keep other tests from finding this reader.
class VQContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearMessages();
        VQDataStorage::registerContainerReader("Point2D", readPoint);
    }
    void TearDown() override { VQDataStorage::registerContainerReader("Point2D", nullptr); }
};

// Entries go in one by one in the order given, and the tests rely on that order for the numbers in
// the saved names.
std::shared_ptr<VQDictionary> dict(std::initializer_list<std::pair<std::string, VQValue>> entries) {
    auto d = VQDictionary::create();
    for (const auto& [k, v] : entries) d->set(k, v);
    return d;
}

}  // namespace

TEST_F(VQContainerTest, TypeNameIsTheClassNameAfterVQContainer) {
    EXPECT_EQ(TestPoint(0, 0).typeName(), "Point2D");
    EXPECT_EQ(VQContainer::typeNameOfClass("VQContainerPath2D"), "Path2D");
    // The base class has nothing after the prefix, so its type name is empty.
    EXPECT_EQ(VQContainer().typeName(), "");
    EXPECT_EQ(*VQParameterTypeName(VQNumber::real(1)), "Real Number");
    EXPECT_EQ(*VQParameterTypeName(std::string("a")), "String");
    EXPECT_EQ(*VQParameterTypeName(VQColor::rgb(1, 0, 0)), "Color");
    // Raw data has no type name, and a value without one cannot be saved as a parameter.
    EXPECT_FALSE(VQParameterTypeName(VQData()));
}

TEST_F(VQContainerTest, ExtraParametersAreSavedNextToTheEntryAndReadBack) {
    VQMemoryStorage storage;
    TestPoint point(1, 2);
    point.setExtraParameters(dict({{"Scale", VQNumber::real(2.5)},
                                   {"Label", std::string("north")},
                                   {"Tint", VQColor::rgb(0.5, 0.25, 1, 0.75)}}));
    point.saveIntoFile(storage, "Path");
    // Parameter i takes two entries, the text Type:Name in Path_prmtrs_i_info and the value in
    // Path_prmtrs_i. The count in Path_prmtrs follows after the last of them, then the container's
    // own entry.
    EXPECT_EQ(storage.names(), (std::vector<std::string>{"Path_prmtrs_0_info", "Path_prmtrs_0", "Path_prmtrs_1_info",
                                                         "Path_prmtrs_1", "Path_prmtrs_2_info", "Path_prmtrs_2",
                                                         "Path_prmtrs", "Path"}));
    EXPECT_EQ(storage.readRawString("Path_prmtrs_0_info"), "Real Number:Scale");
    EXPECT_EQ(storage.readRawString("Path_prmtrs_1_info"), "String:Label");
    EXPECT_EQ(storage.readRawString("Path_prmtrs_2_info"), "Color:Tint");
    // The count is stored as an ordinary number, here 3 for Scale, Label and Tint.
    EXPECT_EQ(storage.readNumber("Path_prmtrs")->doubleValue(), 2 + 1.0);
    auto colour = storage.readFloatArray("Path_prmtrs_2");
    ASSERT_TRUE(colour);
    // Five floats for four components: the first is 1 although red is 0.5, so the components do
    // not start at index 0.
    EXPECT_EQ(colour->length(), 5);
    EXPECT_EQ(colour->valueAtIndex(0), 1.0f);

    auto back = readPoint(storage, "Path");
    ASSERT_TRUE(back);
    EXPECT_EQ(VQAsNumber(back->returnParameter("Scale"))->doubleValue(), 2.5);
    // Texts and colours are read back too.
    EXPECT_EQ(*VQAsString(back->returnParameter("Label")), "north");
    const VQValue* tintValue = back->extraParameters()->find("Tint");
    ASSERT_TRUE(tintValue);
    auto tint = std::get_if<VQColor>(tintValue);
    ASSERT_TRUE(tint);
    double r, g, b, a;
    tint->getColorComponents(r, g, b, a);
    // All four components are exact in single precision, so the trip through a float array changes
    // nothing and an exact comparison holds.
    EXPECT_EQ(r + g + b + a, 0.5 + 0.25 + 1 + 0.75);
}

TEST_F(VQContainerTest, ContainerValuedParametersNestTheirOwnParameters) {
    VQMemoryStorage storage;
    auto inner = std::make_shared<TestPoint>(3, 4);
    inner->setExtraParameters(dict({{"Weight", VQNumber::integer(7)}}));
    TestPoint outer(0, 0);
    // The cast gives the shared pointer the base type that a dictionary value holds for
    // containers.
    outer.setExtraParameters(dict({{"Anchor", std::static_pointer_cast<VQContainer>(inner)}}));
    outer.saveIntoFile(storage, "P");
    EXPECT_EQ(storage.readRawString("P_prmtrs_0_info"), "Point2D:Anchor");
    // The inner container is saved under the name P_prmtrs_0, so its own parameters hang from that
    // name by the same rule as those of the outer one. Reading follows the same path: the type
    // name Point2D leads to readPoint, which reads the inner parameters in turn.
    EXPECT_TRUE(storage.contains("P_prmtrs_0_prmtrs_0_info"));

    auto back = readPoint(storage, "P");
    auto anchor = VQAsContainer(back->returnParameter("Anchor"));
    ASSERT_TRUE(anchor);
    EXPECT_TRUE(anchor->isEqualTo(*inner));
    EXPECT_EQ(VQAsNumber(anchor->returnParameter("Weight"))->doubleValue(), 7.0);
}

TEST_F(VQContainerTest, NothingIsWrittenWithoutSavableParameters) {
    struct Case {
        std::shared_ptr<VQDictionary> parameters;
    } cases[] = {{nullptr}, {VQDictionary::create()}, {dict({{"Raw", VQData("x", 1)}, {"Sub", dict({})}})}};
    for (const auto& c : cases) {
        VQMemoryStorage storage;
        TestPoint point(1, 1);
        point.setExtraParameters(c.parameters);
        point.saveIntoFile(storage, "E");
        EXPECT_EQ(storage.names(), (std::vector<std::string>{"E"}));
        auto back = readPoint(storage, "E");
        // Without a count entry the parameters stay null; they do not become an empty dictionary.
        EXPECT_EQ(back->extraParameters(), nullptr);
    }
}

TEST_F(VQContainerTest, ReadingSkipsWhatItCannotInterpret) {
    VQMemoryStorage storage;
    // The count promises entries 0 to 5. Entries 1, 2 and 3 are passed over one at a time, so a
    // bad entry does not hide the good one at 4, while the gap at 5 ends the reading.
    storage.writeNumber(VQNumber::integer(6), "X_prmtrs");
    storage.writeString("Real Number:Good", "X_prmtrs_0_info");
    storage.writeNumber(VQNumber::real(1.5), "X_prmtrs_0");
    storage.writeString("Real Number:", "X_prmtrs_1_info");  // ends at its colon
    storage.writeNumber(VQNumber::real(2), "X_prmtrs_1");
    storage.writeString("NoColon", "X_prmtrs_2_info");
    storage.writeNumber(VQNumber::real(3), "X_prmtrs_2");
    storage.writeString("DoubleArray:Evil", "X_prmtrs_3_info");  // no reader of that type name
    storage.writeNumber(VQNumber::real(4), "X_prmtrs_3");
    storage.writeString("Real Number:Good", "X_prmtrs_4_info");  // a later one replaces an earlier one
    storage.writeNumber(VQNumber::real(5), "X_prmtrs_4");
    // X_prmtrs_5_info is missing.
    TestPoint point(0, 0);
    point.readFromFile(storage, "X");
    ASSERT_TRUE(point.extraParameters());
    // Entries 0 and 4 share the name Good, which leaves one parameter holding the later value 5.
    EXPECT_EQ(point.extraParameters()->count(), 1u);
    EXPECT_EQ(VQAsNumber(point.returnParameter("Good"))->doubleValue(), 5.0);
}

TEST_F(VQContainerTest, ACountOfZeroOrBelowKeepsThePreviousParameters) {
    // The last count, 2 to the power 40, lies beyond 32 bits. It is treated like 0 and -3, whereas
    // INT32_MAX is accepted as a count further below.
    for (int64_t count : {int64_t(0), int64_t(-3), int64_t(1) << 40}) {
        VQMemoryStorage storage;
        storage.writeNumber(VQNumber::integer(count), "Z_prmtrs");
        TestPoint point(0, 0);
        auto previous = dict({{"Keep", VQNumber::integer(1)}});
        point.setExtraParameters(previous);
        point.readFromFile(storage, "Z");
        // Compares pointers: the previous dictionary must stay in place, not be replaced by an
        // equal or empty one.
        EXPECT_EQ(point.extraParameters(), previous);
    }
    // Messages gather over the three passes, so this finds the report of a refused count whichever
    // pass made it.
    EXPECT_TRUE(received("The parameter count Z_prmtrs is out of range."));
}

// A storage that counts the parameter texts asked for, to show that the
// reading stays within what the storage holds.
class CountingStorage : public VQMemoryStorage {
public:
    std::optional<std::string> readRawString(const std::string& name) override {
        ++textReads;
        return VQMemoryStorage::readRawString(name);
    }
    int textReads = 0;
};

TEST_F(VQContainerTest, AHugeCountFromTheFileStopsAtTheFirstMissingEntry) {
    CountingStorage storage;
    storage.writeNumber(VQNumber::integer(INT32_MAX), "H_prmtrs");
    storage.writeString("Real Number:A", "H_prmtrs_0_info");
    storage.writeNumber(VQNumber::real(1), "H_prmtrs_0");
    // An info entry that is there but not a text is skipped, not taken for the end.
    storage.writeNumber(VQNumber::real(7), "H_prmtrs_1_info");
    storage.writeString("Real Number:B", "H_prmtrs_2_info");
    storage.writeNumber(VQNumber::real(2), "H_prmtrs_2");
    TestPoint point(0, 0);
    point.readFromFile(storage, "H");
    // Four texts are asked for: entry 0, entry 1 that is no text, entry 2, and entry 3, whose
    // absence ends the loop. Without that stop the loop would run two billion times.
    EXPECT_EQ(storage.textReads, 4);
    ASSERT_TRUE(point.extraParameters());
    EXPECT_EQ(point.extraParameters()->count(), 2u);
    EXPECT_EQ(VQAsNumber(point.returnParameter("A"))->doubleValue(), 1.0);
    EXPECT_EQ(VQAsNumber(point.returnParameter("B"))->doubleValue(), 2.0);
    // The 3 counts entries passed, including the skipped one, so it is higher than the two
    // parameters kept.
    EXPECT_TRUE(received("The entry H_prmtrs_3_info is missing: read 3 of the 2147483647 parameters counted in H_prmtrs."))
        << ::testing::PrintToString(messages());
}

TEST_F(VQContainerTest, ReturnParameterAndRootBehaviour) {
    VQContainer root;
    // An unknown name and a missing name both answer none, but with different messages.
    EXPECT_TRUE(VQIsNone(root.returnParameter(std::string("Missing"))));
    EXPECT_TRUE(received("Missing parameters"));
    EXPECT_TRUE(VQIsNone(root.returnParameter(std::nullopt)));
    EXPECT_TRUE(received("Internal error for returnParameter: nil parameter name."));
    EXPECT_TRUE(root.convertToRawFormat().isNone());
    EXPECT_TRUE(received("Need to implement convertToRawFormat."));
    VQContainer other;
    // The base class has no contents to compare, so equality means being the same object; kinds
    // with data have to override it.
    EXPECT_FALSE(root.isEqualTo(other));
    EXPECT_TRUE(root.isEqualTo(root));
    EXPECT_FALSE(root.isEmpty());
    EXPECT_EQ(root.memoryUsed(), 0);
    EXPECT_TRUE(root.possibleParameters()->empty());
    auto shared = std::make_shared<VQContainer>();
    // The answer is compared as a shared pointer, so this container is made on the heap, unlike
    // the others here.
    EXPECT_EQ(shared->overwriteSharedPortion(nullptr), shared);
}

TEST_F(VQContainerTest, ArchivedRootHoldsOnlyTheSerialNumber) {
    VQContainer root;
    platform::KeyedArchiver coder;
    root.encodeWithCoder(coder);
    EXPECT_EQ(coder.root().keys(), (std::vector<std::string>{"SN"}));
    // Goes through the archived bytes and not the coder's tree, so the encoding itself is part of
    // the check.
    auto decoded = VQContainer::initWithCoder(*platform::KeyedUnarchiver::fromData(coder.archivedData()));
    ASSERT_TRUE(decoded->serialNumber());
    EXPECT_EQ(*decoded->serialNumber(), 0);
    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    // Python's plistlib is an independent reader: it shows that the archive is an ordinary
    // property list whose single key holds the integer 0.
    EXPECT_EQ(runPython("import plistlib,sys\nprint(plistlib.load(open(sys.argv[1],'rb')))\n", coder.archivedData()),
              "{'SN': 0}\n");
}
