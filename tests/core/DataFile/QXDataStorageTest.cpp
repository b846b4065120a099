/*
 * Checks the reading, writing and name-following helpers of the storage interface, with
 * QXMemoryStorage as the store behind them. Values go in through Store(), Write() or WriteOne()
 * and come back through the Read functions, where a missing entry gives a zero or an empty value
 * without a message. Texts double as references to other entries, which ResolveName() follows.
 */
#include "tests/core/Arrays/QXErrorsFixture.h"
#include "tests/core/DataFile/QXMemoryStorage.h"

using QXDataStorageTest = QXErrorsTest;
using Strings = std::vector<std::string>;

namespace {
// Copies the list into a vector so that it can be compared with a Strings value in one
// expectation.
Strings names(const QXList<std::string>& list) {
    Strings out;
    for (int64_t i = 0; i < list.Length(); ++i) out.push_back(list(i));
    return out;
}
}  // namespace

TEST_F(QXDataStorageTest, NumbersReadFromSingleElements) {
    QXMemoryStorage s;
    Write(s, "one", 2.7);
    Write(s, "negative", -2.7);
    // Braces list the elements, so this holds two numbers. ReadNumber() and ReadInt() want exactly
    // one and give 0 for it.
    Write(s, "two", QXDoubleArray{1, 2});
    s.Store(QXIntArray{5}, "int");
    EXPECT_EQ(s.ReadNumber("one"), 2.7);
    EXPECT_EQ(s.ReadNumber("two"), 0);
    EXPECT_EQ(s.ReadNumber("missing"), 0);
    EXPECT_EQ(s.ReadInt("int"), 5);
    EXPECT_EQ(s.ReadInt("two"), 0);
    int32_t i = 9;
    Read(s, "one", i);
    // The fraction is cut off towards zero: 2.7 gives 2, and -2.7 gives -2, not -3.
    EXPECT_EQ(i, 2);
    Read(s, "negative", i);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(TakeErrors(), None());
    Write(s, "huge", 1e20);
    Read(s, "huge", i);
    // 1e20 does not fit in 32 bits, so the result is the largest int32_t, and one message is left.
    EXPECT_EQ(i, 2147483647);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(QXDataStorageTest, ArraysAndTextsRoundTrip) {
    QXMemoryStorage s;
    QXMutableFloatArray f(2, 2);
    f = 1.5f;
    Write(s, "f", f);
    Write(s, "text", std::string("hello"));
    QXFloatArray back;
    Read(s, "f", back);
    // The store keeps a handle to the array and not a copy of its elements, so a later change to f
    // would show in back too.
    EXPECT_TRUE(back.SharesStorageWith(f));
    std::string text;
    Read(s, "text", text);
    EXPECT_EQ(text, "hello");
    QXUShortIntArray none;
    Read(s, "absent", none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(QXDataStorageTest, ResolveNameFollowsTexts) {
    QXMemoryStorage s;
    s.Store(std::string("b"), "a");
    s.Store(std::string("c"), "b");
    s.Store(QXDoubleArray{1}, "c");
    EXPECT_EQ(s.ResolveName("a"), "c");
    EXPECT_EQ(s.ResolveName("c"), "c");
    EXPECT_EQ(s.ResolveName("nothing"), "nothing");

    s.Store(std::string("x"), "dangling");
    EXPECT_EQ(s.ResolveName("dangling"), "x");  // one step: existence is not tested
    s.Store(std::string("d"), "p");
    s.Store(std::string("e"), "d");
    s.Store(std::string("gone"), "e");
    // The chain p, d, e, gone ends at a name with no entry, so the starting name is returned.
    EXPECT_EQ(s.ResolveName("p"), "p");  // longer chain to a missing entry gives the name itself
    EXPECT_EQ(TakeErrors(), None());

    QXMemoryStorage loop;
    loop.Store(std::string("b"), "a");
    loop.Store(std::string("a"), "b");
    // a leads to b and b back to a. The walk has to stop by itself, and it gives the starting name
    // with a message.
    EXPECT_EQ(loop.ResolveName("a"), "a");
    EXPECT_EQ(TakeErrors(), Strings{"QXDataStorage::ResolveName: Circular reference for a"});
}

TEST_F(QXDataStorageTest, WriteOneRecordsTheKind) {
    QXMemoryStorage s;
    // Parentheses give dimensions here: 5 by 1 is recorded as a list, while 5 by 2 below is an
    // array.
    WriteOne(s, "list", QXDoubleArray(5, 1));
    WriteOne(s, "matrix", QXIntArray(5, 2));
    WriteOne(s, "label", std::string("t"));
    WriteOne(s, "value", 3.0);
    EXPECT_EQ(s.ReadString("Seq_list"), "NumberList");
    EXPECT_EQ(s.ReadString("Seq_matrix"), "Array");
    EXPECT_EQ(s.ReadString("Seq_label"), "String");
    EXPECT_EQ(s.ReadString("Seq_value"), "Real Number");
    EXPECT_EQ(s.flushes, 4);
    EXPECT_EQ(names(s.AllVariableNamesWithPrefix("Seq_")),
              (Strings{"Seq_list", "Seq_matrix", "Seq_label", "Seq_value"}));
    // Four calls stored eight names, each value and its Seq_ companion; the empty prefix matches
    // them all.
    EXPECT_EQ(s.AllVariableNamesWithPrefix("").Length(), 8);
}
