/*
 * Exercises a list of shared objects that locks itself, and at the end a small matrix of objects.
 * A list made with a capacity grows on demand and answers null for reads past its end; one made
 * with a length stays at that length, throws on such reads and reports such writes to the message
 * center. The tests follow capacity, count and non-null entries separately, since an entry may be
 * null and still count. Ownership is checked through reference counts, and locking by using the
 * list from a second thread.
 */
#include "shared/Support/Misc/VQObjectArray.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQObjectMatrix.h"

namespace {

// Element whose effects can be observed: visit and add leave traces in visits and value, and
// description supplies the text that fullDescription prints for an entry.
struct Item : VQObject {
    explicit Item(int v) : value(v) {}
    int value;
    int visits = 0;
    void visit() { ++visits; }
    void add(int k) { value += k; }
    std::string description() const override { return "Item " + std::to_string(value); }
};
using List = VQObjectArray<Item>;

std::vector<std::string> messageTexts() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    return texts;
}

class VQObjectArrayTest : public ::testing::Test {
protected:
    // The message center is shared by the tests of the process. Draining comes first so that
    // messages from work still queued are wiped by the reset and do not appear in the next test.
    void SetUp() override {
        platform::RunLoop::main().drain();
        VQMessageCenter::resetForTesting();
    }
};

// A full list doubles its capacity, with 4 as the minimum: 0 gives 4, then 8, 16 and 32, while 3
// gives 6. Entry k of capacities is taken after k + 1 appends, so the changes show at indexes 4, 8
// and 16.
TEST_F(VQObjectArrayTest, GrowthOfCapacity) {
    auto list = List::arrayWithCapacity(0);
    std::vector<std::uint64_t> capacities;
    for (int k = 0; k < 17; ++k) {
        list->addObject(std::make_shared<Item>(k));
        capacities.push_back(list->capacity());
    }
    EXPECT_EQ(capacities[0], 4u);
    EXPECT_EQ(capacities[4], 8u);
    EXPECT_EQ(capacities[8], 16u);
    EXPECT_EQ(capacities[16], 32u);
    auto three = List::arrayWithCapacity(3);
    for (int k = 0; k < 4; ++k) three->addObject(std::make_shared<Item>(k));
    EXPECT_EQ(three->capacity(), 6u);

    auto bulk = List::arrayWithCapacity(2);
    // The bulk path grows here although both items would fit exactly, unlike single appends, which
    // fill the capacity first.
    bulk->addObjectsFromArray(std::vector<List::Ref>{std::make_shared<Item>(1), std::make_shared<Item>(2)});
    EXPECT_EQ(bulk->capacity(), 6u);  // 2 + 0 >= 2: max(4, 2 + 2 * 2)
    EXPECT_EQ(bulk->count(), 2u);
}

TEST_F(VQObjectArrayTest, SetObjectBeyondTheEnd) {
    auto empty = List::arrayWithCapacity(0);
    auto item = std::make_shared<Item>(5);
    // Writing past the end of a growable list fills the gap with nulls, and the count becomes
    // index + 1.
    empty->setObjectAtIndex(item, 5);
    EXPECT_EQ(empty->capacity(), 15u);
    EXPECT_EQ(empty->count(), 6u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(empty->objectAtIndex(k), nullptr);
    EXPECT_EQ(empty->objectAtIndex(5), item);

    auto full = List::arrayWithCapacity(4);
    for (int k = 0; k < 4; ++k) full->addObject(std::make_shared<Item>(k));
    full->setObjectAtIndex(item, 5);
    // One doubling from 4 to 8 already makes room for index 5.
    EXPECT_EQ(full->capacity(), 8u);
    EXPECT_EQ(full->count(), 6u);

    auto fixed = List::arrayWithLength(3);
    // Index 3 is one past the end of a fixed list. The write is dropped with a message instead of
    // an exception, and the three entries stay null.
    fixed->setObjectAtIndex(item, 3);
    EXPECT_EQ(fixed->count(), 3u);
    EXPECT_EQ(fixed->numberOfNonEmptyObjects(), 0u);
    // ASSERT is needed here because the next line indexes the vector.
    ASSERT_FALSE(messageTexts().empty());
    EXPECT_EQ(messageTexts()[0], "VQObjectArray-setObject:atIndex: index out of range.");
}

TEST_F(VQObjectArrayTest, ReadsBeyondTheEnd) {
    auto growable = List::arrayWithCapacity(4);
    EXPECT_EQ(growable->objectAtIndex(10), nullptr);
    EXPECT_EQ(growable->lastObject(), nullptr);
    auto fixed = List::arrayWithLength(2);
    try {
        fixed->objectAtIndex(2);
        FAIL() << "no exception";
    } catch (const VQRangeException& e) {
        EXPECT_STREQ(e.what(), "Out of range (2), length is 2");
    }
    // The lock was released: another thread can still use the list.
    std::thread([&] { fixed->setObjectAtIndex(std::make_shared<Item>(1), 0); }).join();
    EXPECT_EQ(fixed->objectAtIndex(0)->value, 1);

    // Inside sole access the exception ends the sole access.
    fixed->getSoleAccess();
    // No releaseSoleAccess follows, because the throw has already given up the lock. The check
    // uses another thread, since a lock that lets its own holder in again would hide that it is
    // still held; in that case the join would hang.
    EXPECT_THROW(fixed->objectAtIndexInsideLock(7), std::out_of_range);
    std::thread([&] { fixed->setObjectAtIndex(std::make_shared<Item>(2), 1); }).join();
    EXPECT_EQ(fixed->objectAtIndex(1)->value, 2);
}

TEST_F(VQObjectArrayTest, RemovingAndDeleting) {
    auto list = List::arrayWithCapacity(0);
    std::vector<List::Ref> items;
    for (int k = 0; k < 4; ++k) {
        // The vector keeps its own reference to each item, so items can be compared by identity
        // after removal and their use counts read.
        items.push_back(std::make_shared<Item>(k));
        list->addObject(items.back());
    }
    EXPECT_TRUE(list->containsObject(items[2]));
    EXPECT_FALSE(list->containsObject(std::make_shared<Item>(2)));  // by identity
    list->removeObject(items[1]);
    EXPECT_EQ(list->count(), 3u);
    EXPECT_EQ(list->objectAtIndex(1), items[2]);
    // Removal shifts later entries down and clears the freed slot; the storage returned here
    // reaches past the count, so slot 3 can be read.
    EXPECT_EQ(list->listOfObjects()[3], nullptr);
    // Removing an object that the list does not hold changes nothing.
    list->removeObject(std::make_shared<Item>(9));
    EXPECT_EQ(list->count(), 3u);
    list->removeLastObject();
    EXPECT_EQ(list->lastObject(), items[2]);

    EXPECT_EQ(list->description(), "2 objects (2 non-zero) - fullDescription shows everything");
    list->setObjectAtIndex(nullptr, 0);
    EXPECT_EQ(list->fullDescription(), "(\n    (null),\n    Item 2\n)");

    // deleteAllObjects nulls the entries but keeps the count at 2, while removeAllObjects brings
    // the count to 0.
    list->deleteAllObjects();
    EXPECT_EQ(list->count(), 2u);
    EXPECT_EQ(list->numberOfNonEmptyObjects(), 0u);
    list->removeAllObjects();
    EXPECT_EQ(list->count(), 0u);
    EXPECT_EQ(items[2].use_count(), 1);  // the list released its reference
}

TEST_F(VQObjectArrayTest, SetLengthAndReferencesAreReleased) {
    auto list = List::arrayWithCapacity(0, false);
    auto item = std::make_shared<Item>(1);
    std::weak_ptr<Item> watch = item;
    // Moving the pointer in leaves the list as the only owner, so the weak pointer expires exactly
    // when the list lets go.
    list->addObject(std::move(item));
    list->addObject(std::make_shared<Item>(2));
    // A length above the count does not pad the list: 5 leaves the count at 2. Only the shortening
    // to 0 takes effect.
    list->setLengthTo(5);
    EXPECT_EQ(list->count(), 2u);
    list->setLengthTo(0);
    EXPECT_EQ(list->count(), 0u);
    EXPECT_TRUE(watch.expired());
}

TEST_F(VQObjectArrayTest, TransferNonNil) {
    auto source = List::arrayWithLength(4);
    auto a = std::make_shared<Item>(1), b = std::make_shared<Item>(2);
    source->setObjectAtIndex(a, 1);
    source->setObjectAtIndex(b, 3);
    auto target = List::arrayWithCapacity(0);
    target->addObject(std::make_shared<Item>(0));
    // Non-null entries are appended in order, and their slots in the source become null while its
    // count stays 4. The target goes from 1 to 1 + 2 = 3.
    target->transferNonNilFromArray(source.get());
    EXPECT_EQ(source->count(), 4u);
    EXPECT_EQ(source->numberOfNonEmptyObjects(), 0u);
    ASSERT_EQ(target->count(), 3u);
    EXPECT_EQ(target->objectAtIndex(1), a);
    EXPECT_EQ(target->objectAtIndex(2), b);
    // The two owners are the local variable a and the target; a third would mean that the source
    // had kept its reference.
    EXPECT_EQ(a.use_count(), 2);  // moved, not copied

    target->transferNonNilFromArray(target.get());  // itself: nothing
    EXPECT_EQ(target->count(), 3u);
    // A null source is reported, and the target's entries become null while its count stays 3. As
    // this is message 0, the transfer to itself reported nothing.
    target->transferNonNilFromArray(nullptr);
    EXPECT_EQ(target->count(), 3u);
    EXPECT_EQ(target->numberOfNonEmptyObjects(), 0u);
    EXPECT_EQ(messageTexts().at(0), "Internal error: Handing in a nil pointer to transferNonNilFromArray");
}

TEST_F(VQObjectArrayTest, PerformVisitsEntriesAppendedMeanwhile) {
    auto list = List::arrayWithCapacity(0);
    list->addObject(std::make_shared<Item>(1));
    list->addObject(nullptr);
    list->addObject(std::make_shared<Item>(2));
    int calls = 0;
    // The null entry is skipped, and the item appended during the walk is visited too, giving 1 +
    // 1 + 1 = 3 calls. This needs a lock that the same thread can take again and an end that is
    // read anew at each step.
    list->makeObjectsPerform([&](Item& item) {
        ++calls;
        if (item.value == 2) list->addObject(std::make_shared<Item>(3));  // calls back on the same thread
    });
    EXPECT_EQ(calls, 3);
    list->makeObjectsPerformSelector(&Item::visit);
    list->makeObjectsPerformSelectorWithObject(&Item::add, 10);
    EXPECT_EQ(list->objectAtIndex(3)->visits, 1);
    EXPECT_EQ(list->objectAtIndex(3)->value, 13);
}

TEST_F(VQObjectArrayTest, SharedBetweenThreads) {
    auto list = List::arrayWithCapacity(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 500; ++k) list->addObject(std::make_shared<Item>(k));
            // Between getSoleAccess and releaseSoleAccess the thread uses the calls meant for a
            // held lock. The count can be relied on to rise by exactly one only because no other
            // thread can append in between.
            list->getSoleAccess();
            auto n = list->countInsideLock();
            list->addObjectWithoutLock(nullptr);
            EXPECT_EQ(list->countInsideLock(), n + 1);
            list->releaseSoleAccess();
        });
    for (auto& th : threads) th.join();
    // 4 threads add 500 items and one null each: 4 * 501 = 2004 entries, of which 2000 are not
    // null.
    EXPECT_EQ(list->count(), 2004u);
    EXPECT_EQ(list->numberOfNonEmptyObjects(), 2000u);
}

TEST(VQObjectMatrix, ShapeAndRangeRules) {
    EXPECT_EQ(VQObjectMatrix<Item>::createWithMN(-1, 2), nullptr);
    // A zero in one dimension makes both zero, so 3 by 0 becomes 0 by 0; a negative one gives no
    // matrix at all.
    auto flat = VQObjectMatrix<Item>::createWithMN(3, 0);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->m(), 0);
    EXPECT_EQ(flat->n(), 0);

    auto grid = VQObjectMatrix<Item>::createWithMN(2, 3);
    auto item = std::make_shared<Item>(7);
    grid->setObjectIJ(item, 1, 2);
    EXPECT_EQ(grid->objectAtIJ(1, 2), item);
    EXPECT_EQ(grid->objectAtIJ(0, 0), nullptr);
    try {
        grid->objectAtIJ(2, 0);
        FAIL();
    } catch (const VQRangeException& e) {
        // The text names the failing call and gives inclusive ranges, so a 2 by 3 matrix shows
        // [0,1],[0,2].
        EXPECT_STREQ(e.what(), "objectAtI:j: Out of range (2,0), Needs to be in [0,1],[0,2]");
    }
    try {
        grid->setObjectIJ(item, 0, -1);
        FAIL();
    } catch (const VQRangeException& e) {
        EXPECT_STREQ(e.what(), "setObject:atI:j: Out of range (0,-1), Needs to be in [0,1],[0,2]");
    }
}

}  // namespace
