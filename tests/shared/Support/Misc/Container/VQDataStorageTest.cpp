/*
 * Exercises the storage base class, first bare and then through an in-memory subclass that
 * supplies the primitives. The bare class answers each primitive with a harmless default and a
 * message, while the subclass shows what the shared code builds on top: locking, numbers as small
 * arrays, the choice of writer by element type, and dictionaries spread over derived entry names.
 * Writing an object walks down its dictionaries and joins the keys with underscores; reading
 * gathers the entries below a name into a tree again. Errors show up both in the return value and
 * in a shared message log, so the tests check the two together.
 */
#include "shared/Support/Misc/Container/VQDataStorage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shared/Support/Misc/Container/VQContainer.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_data_storage_test_file {

using namespace container_test;

namespace {

class VQDataStorageTest : public ::testing::Test {
protected:
    // The log is shared by the whole test program, so a text left by an earlier test would
    // otherwise satisfy received().
    void SetUp() override { clearMessages(); }
};

// Keeps the order of the entries, which decides what is already written when a later entry fails.
std::shared_ptr<VQDictionary> dict(std::initializer_list<std::pair<std::string, VQValue>> entries) {
    auto d = VQDictionary::create();
    for (const auto& [k, v] : entries) d->set(k, v);
    return d;
}

// A data container that wraps an array container.
class ArrayHolder : public VQContainer {
public:
    explicit ArrayHolder(std::shared_ptr<VQArrayContainer> a) : array_(std::move(a)) {}
    std::string className() const override { return "VQContainerArray"; }
    std::shared_ptr<VQArrayContainer> numbersArray() const override { return array_; }

private:
    std::shared_ptr<VQArrayContainer> array_;
};

}  // namespace

TEST_F(VQDataStorageTest, BasePrimitivesReportThatASubclassMustProvideThem) {
    VQDataStorage base;
    // Passed by reference for the sizes; the base class reports failure, so their values are not
    // looked at.
    int64_t m = 0, n = 0, o = 0;
    EXPECT_FALSE(base.contains("x"));
    EXPECT_FALSE(base.isANumber("x"));
    EXPECT_FALSE(base.isAString("x"));
    EXPECT_FALSE(base.getSizeOfVariable("x", m, n, o));
    EXPECT_FALSE(base.variablesWithPrefix("x"));
    // Numbers, arrays and texts come back as 0, empty array and empty string and not as null, so a
    // caller can use the result without a check but cannot tell it from real empty content.
    EXPECT_EQ(base.readNumber("x")->doubleValue(), 0.0);
    EXPECT_EQ(base.readDoubleArray("x")->length(), 0);
    EXPECT_EQ(base.readFloatArray("x")->length(), 0);
    EXPECT_EQ(base.readIntArray("x")->length(), 0);
    EXPECT_EQ(base.readRawString("x"), std::string());
    EXPECT_FALSE(base.writeString("t", "x"));
    EXPECT_FALSE(base.writeFloatArray(*VQFloatArrayContainer::createArrayOfLength(1), "x"));
    EXPECT_FALSE(base.writeDataBlock(VQData(), "x"));
    // Without redirection a name stands for itself.
    EXPECT_EQ(base.resolveNameAllowingRedirection("x"), "x");
    // Some texts name an InsideLock method although the test calls the public one: the public
    // method takes the lock and passes the work on, and the inner one is what a subclass
    // overrides.
    for (const char* text :
         {"Need to overwrite containsInsideLock", "Need to overwrite isANumber", "Need to overwrite isAString",
          "Need to overwrite getSizeOfVariable", "Need to overwrite variablesWithPrefix", "Need to overwrite readNumber",
          "Need to overwrite readDoubleArray", "Need to overwrite readFloatArray", "Need to overwrite readIntArray",
          "Need to overwrite readRawString", "Need to overwrite writeString",
          "Need to overwrite writeFloatArrayInsideLock", "Need to overwrite writeDataBlock:"})
        EXPECT_TRUE(received(text)) << text;
}

TEST_F(VQDataStorageTest, PublicOperationsTakeTheAccessLock) {
    VQMemoryStorage storage;
    // Held by this thread while another one calls in, since what is tested is that a second thread
    // has to wait.
    storage.lockFileAccess();
    std::atomic<bool> done{false};
    std::thread other([&] {
        storage.contains("x");
        done = true;
    });
    // The pause gives the other thread time to reach the lock. On a slow machine it may not get
    // there, but then done is still false and the test does not fail by mistake.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A non-fatal check on purpose: leaving the test here would destroy a thread that has not been
    // joined, which ends the program.
    EXPECT_FALSE(done);
    // Has to come before join, because the other thread cannot finish while the lock is held.
    storage.unlockFileAccess();
    other.join();
    EXPECT_TRUE(done);
}

TEST_F(VQDataStorageTest, WriteNumberWritesAOneByOneByOneDoubleArray) {
    VQMemoryStorage storage;
    EXPECT_TRUE(storage.writeNumber(VQNumber::integer(7), "seven"));
    // A text is accepted for its leading number, 2.5 here, but the call is reported as not being
    // given a number.
    EXPECT_TRUE(storage.writeNumber(std::string("2.5abc"), "text"));
    EXPECT_TRUE(received("Not handing in a number"));
    for (auto [name, value] : {std::pair{"seven", 7.0}, std::pair{"text", 2.5}}) {
        auto a = storage.readDoubleArray(name);
        ASSERT_TRUE(a) << name;
        // Packs the three sizes into one number, so 1 x 1 x 1 gives 100 + 10 + 1 = 111.
        EXPECT_EQ(a->m() * 100 + a->n() * 10 + a->o(), 111) << name;
        EXPECT_EQ(a->valueAtIndex(0), value) << name;
    }
}

TEST_F(VQDataStorageTest, WriteArrayPicksTheWriterByElementType) {
    VQMemoryStorage storage;
    // This call passes a value that holds an array, while the following ones pass the arrays
    // directly, so both ways in are covered.
    EXPECT_TRUE(storage.writeArray(VQValue(std::static_pointer_cast<VQArrayContainer>(
                                       VQDoubleArrayContainer::createArrayOfLength(2))),
                                   "d"));
    EXPECT_TRUE(storage.writeArray(*VQFloatArrayContainer::createArrayOfLength(2), "f"));
    EXPECT_TRUE(storage.writeArray(*VQIntArrayContainer::createArrayOfLength(2), "i"));
    EXPECT_TRUE(storage.writeArray(*VQCharacterArrayContainer::createArrayOfLength(2), "c"));
    EXPECT_TRUE(storage.writeArray(*VQUCharArrayContainer::createArrayOfLength(2), "uc"));
    EXPECT_TRUE(storage.writeArray(*VQShortArrayContainer::createArrayOfLength(2), "s"));
    EXPECT_TRUE(storage.writeArray(*VQUShortArrayContainer::createArrayOfLength(2), "us"));
    EXPECT_TRUE(storage.writeArray(VQData("ab", 2), "data"));
    auto held = std::make_shared<ArrayHolder>(VQIntArrayContainer::createArrayOfLength(3));
    // The holder's inner array is what gets written, so the entry is expected below with the type
    // Int.
    EXPECT_TRUE(storage.writeArray(VQValue(std::static_pointer_cast<VQContainer>(held)), "held"));
    struct Case {
        const char* name;
        VQArrayElementType type;
    } cases[] = {{"d", VQArrayElementType::Double}, {"f", VQArrayElementType::Float},
                 {"i", VQArrayElementType::Int},    {"c", VQArrayElementType::Character},
                 {"uc", VQArrayElementType::UChar}, {"s", VQArrayElementType::Short},
                 {"us", VQArrayElementType::UShort}, {"held", VQArrayElementType::Int}};
    for (const auto& c : cases) {
        auto e = storage.entry(c.name);
        ASSERT_TRUE(e && e->array) << c.name;
        EXPECT_EQ(e->array->elementType(), c.type) << c.name;
    }
    // Raw data becomes a data block and not an array, which is why it is missing from the table of
    // cases.
    EXPECT_EQ(storage.entry("data")->data->size(), 2u);

    // A single number is no array: writeArray refuses it and does not fall back on writeNumber.
    EXPECT_FALSE(storage.writeArray(VQNumber::integer(1), "n"));
    EXPECT_TRUE(received("Unrecognized array.  Could not write it (writeArray)"));
}

TEST_F(VQDataStorageTest, WriteObjectExpandsDictionariesUnderDerivedNames) {
    VQMemoryStorage storage;
    // The empty key stands for the name of the dictionary itself: the 2 goes to T_b, not to T_b_,
    // so one name can hold a value and also have entries below it.
    auto tree = dict({{"a", VQNumber::integer(1)},
                      {"b", dict({{"", VQNumber::integer(2)}, {"c", std::string("x")}})}});
    EXPECT_TRUE(storage.writeObject(tree, "T"));
    EXPECT_EQ(storage.names(), (std::vector<std::string>{"T_a", "T_b", "T_b_c"}));
    EXPECT_EQ(storage.readNumber("T_a")->doubleValue(), 1.0);
    EXPECT_EQ(storage.readNumber("T_b")->doubleValue(), 2.0);
    EXPECT_EQ(storage.readRawString("T_b_c"), "x");

    // Read back: the same tree (numbers come back as reals).
    auto back = VQAsDictionary(storage.readObject("T"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(received("Unknown if this works."));
    ASSERT_TRUE(back->find("a"));
    EXPECT_EQ(VQAsNumber(*back->find("a"))->doubleValue(), 1.0);
    auto b = VQAsDictionary(*back->find("b"));
    ASSERT_TRUE(b);
    EXPECT_EQ(VQAsNumber(*b->find(""))->doubleValue(), 2.0);
    EXPECT_EQ(*VQAsString(*b->find("c")), "x");
}

TEST_F(VQDataStorageTest, DictionariesDeeperThanSixLevelsAreRefused) {
    VQMemoryStorage storage;
    auto deepest = dict({{"z", VQNumber::integer(9)}});
    std::shared_ptr<VQDictionary> tree = deepest;
    // Wraps the innermost dictionary six times, which makes seven levels. Setting v before k means
    // that a level's number is written before the descent into the next one.
    for (int level = 0; level < 6; ++level) tree = dict({{"v", VQNumber::integer(level)}, {"k", tree}});
    EXPECT_FALSE(storage.writeObject(tree, "D"));
    EXPECT_TRUE(received("Reached the recursive depth."));
    // The entries of the upper levels that came first stay written.
    auto names = storage.names();
    // Six levels leave one number each, from D_v down to the name with five k's. The z on the
    // seventh level is refused, and nothing already written is taken back.
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), "D_v");
    EXPECT_EQ(names.back(), "D_k_k_k_k_k_v");
}

TEST_F(VQDataStorageTest, DictionaryFormsAreWrittenAsTypedArrays) {
    VQMemoryStorage storage;
    auto floats = VQFloatArrayContainer::createArrayOfLength(2);
    floats->setValueAtIndex(1.5f, 0);
    floats->setValueAtIndex(2.5f, 1);
    auto ints = VQIntArrayContainer::createArrayOfLength(1);
    ints->setValueAtIndex(4, 0);
    // The raw form is itself a dictionary with a VQType. It must be recognised as an array and
    // stored as one entry, not spread over names such as A_f_Data.
    auto tree = dict({{"f", VQValueFromPropertyList(floats->convertToRawFormat())},
                      {"i", VQValueFromPropertyList(ints->convertToRawFormat())}});
    EXPECT_TRUE(storage.writeObject(tree, "A"));
    ASSERT_TRUE(storage.readFloatArray("A_f"));
    EXPECT_EQ(storage.readFloatArray("A_f")->valueAtIndex(1), 2.5f);
    EXPECT_EQ(storage.readIntArray("A_i")->valueAtIndex(0), 4);

    auto shorts = VQDictionary::create();
    // UShort has no writer on this path, although writeArray accepts such arrays, so the write
    // fails and does not store the dictionary key by key.
    shorts->set("VQType", std::string("UShort"));
    EXPECT_FALSE(storage.writeObject(shorts, "S"));
    EXPECT_TRUE(received("Unknown saving type for saving a dictionary."));
    // The same text is expected again below, so the first report has to go.
    clearMessages();
    EXPECT_FALSE(storage.writeObject(std::static_pointer_cast<VQArrayContainer>(VQUShortArrayContainer::createEmpty()),
                                     "U"));
    EXPECT_TRUE(received("Unknown saving type for saving a dictionary."));
}

TEST_F(VQDataStorageTest, ReadObjectOfAPlainArrayIsItsDictionaryForm) {
    VQMemoryStorage storage;
    auto a = VQDoubleArrayContainer::createArrayOfLength(3);
    for (int i = 0; i < 3; ++i) a->setValueAtIndex(i, i);
    storage.writeDoubleArray(*a, "Col");
    auto form = VQAsDictionary(storage.readObject("Col"));
    ASSERT_TRUE(form);
    EXPECT_FALSE(received("Unknown if this works."));
    EXPECT_EQ(*VQAsString(*form->find("VQType")), "Double");
    EXPECT_EQ(*VQAsString(*form->find("Endian")), "Little");
    EXPECT_EQ(VQAsNumber(*form->find("m"))->int64Value(), 3);
    // Three doubles of 8 bytes each.
    EXPECT_EQ(VQAsData(*form->find("Data"))->size(), 24u);

    // An unknown name gives an empty dictionary and not a null one, so the message is the sign
    // that nothing was stored under exactly that name.
    auto nothing = VQAsDictionary(storage.readObject("Missing"));
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty());
    EXPECT_TRUE(received("Unknown if this works."));
}

}  // namespace vq_data_storage_test_file
