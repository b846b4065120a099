/*
 * Checks the list class for arbitrary element types. Handles share one set of elements, each
 * handle owns a spare element for bad indices, and resizing makes a new list. Counted tracks
 * object lifetimes, and errors are read and cleared through TakeErrors.
 */
#include <string>

#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXList.h"
#include "tests/core/Arrays/QXErrorsFixture.h"

using QXListTest = QXErrorsTest;
using Strings = std::vector<std::string>;

namespace {
// Counts how many elements are alive, to see each destroyed exactly once.
struct Counted {
    static int alive;
    int value = 0;
    Counted() { ++alive; }
    // Copies must be counted too, since their destructors count down.
    Counted(const Counted& o) : value(o.value) { ++alive; }
    // Assignment creates no object, so the count stays.
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
};
int Counted::alive = 0;
}  // namespace

TEST_F(QXListTest, EmptyListsReportEveryIndex) {
    // A negative length acts as 0 and is not itself reported: the list holds just the text for the
    // bad index. The upper bound -1 is the length minus 1.
    for (int64_t length : {0, -4}) {
        QXList<double*> list(length);
        EXPECT_EQ(list.Length(), 0);
        EXPECT_EQ(list(0), nullptr);
        EXPECT_EQ(TakeErrors(), Strings{"QXList<T>(0) is not valid, needs to be lie in [0,-1]."});
    }
    QXList<std::string> three(3);
    EXPECT_EQ(three(5), "");
    EXPECT_EQ(TakeErrors(), Strings{"QXList<T>(5) is not valid, needs to be lie in [0,2]."});
}

TEST_F(QXListTest, BadWriteLandsInTheHandlesSpare) {
    QXMutableList<int> list(2);
    list(0) = 1;
    list(1) = 2;
    QXMutableList<int> other = list;
    list(7) = 99;
    EXPECT_EQ(list(-1), 99);
    EXPECT_EQ(other(-1), 0);
    EXPECT_EQ(other(0), 1);
    EXPECT_EQ(other(1), 2);
    // One bad write and two bad reads.
    EXPECT_EQ(TakeErrors().size(), 3u);
}

TEST_F(QXListTest, WritesAreSharedAndElementsDestroyedOnce) {
    {
        QXMutableList<Counted> a(3);
        EXPECT_EQ(Counted::alive, 3 + 1);  // three elements and a's spare
        QXList<Counted> b = a;
        QXMutableList<Counted> c = a;
        a(1).value = 8;
        EXPECT_EQ(b(1).value, 8);
        c = a;  // already shared: nothing happens
        // The three elements are shared, and a, b and c add one spare each: 3 + 3 = 6.
        EXPECT_EQ(Counted::alive, 3 + 3);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(QXListTest, IncreaseAndTruncateMakeNewLists) {
    QXMutableList<std::string> names(2);
    names(0) = "a";
    names(1) = "b";
    // A negative increase counts as 0, yet the result still has its own storage.
    QXMutableList<std::string> same = IncreaseSize(names, -3);
    EXPECT_EQ(same.Length(), 2);
    EXPECT_FALSE(same.SharesStorageWith(names));
    QXMutableList<std::string> longer = IncreaseSize(names, 2);
    EXPECT_EQ(longer.Length(), 4);
    EXPECT_EQ(longer(1), "b");
    // Added elements are default-constructed.
    EXPECT_EQ(longer(3), "");

    QXMutableList<QXDoubleArray> arrays(4);
    // Asking for more than the list holds keeps its length without an error, whereas TruncateSize
    // on a numeric array reports one.
    EXPECT_EQ(TruncateSize(arrays, 10).Length(), 4);
    EXPECT_EQ(TruncateSize(arrays, 0).Length(), 0);
    EXPECT_EQ(TruncateSize(names, 1)(0), "a");
    EXPECT_EQ(TakeErrors(), None());
}
