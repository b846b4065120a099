#include "app/Foundation/Utilities/Dependency/KRDocumentListeners.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Listener : KRDocumentListener {
    int id = 0;
    std::vector<int>* told = nullptr;
    std::function<void()> whenTold;
    void updateViewIfNeeded() override {
        told->push_back(id);
        if (whenTold) whenTold();
    }
};

constexpr auto kView = KRDocumentNotice::UpdateViewIfNeeded;
constexpr auto kOther = KRDocumentNotice::ColumnsWereReordered;

// n listeners numbered from 0 that note in *told when they are told, each
// registered for kView in that order.
std::vector<Listener> registered(int n, std::vector<int>* told, KRDocumentListeners& listeners) {
    std::vector<Listener> all(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        all[size_t(i)].id = i;
        all[size_t(i)].told = told;
    }
    for (Listener& l : all) listeners.add(&l, kView);
    return all;
}

void tellAll(KRDocumentListeners& listeners) {
    listeners.send(kView, [](KRDocumentListener& l) { l.updateViewIfNeeded(); });
}

}  // namespace

// Many listeners come and go (the settings of every command of every graph
// of a document): those left are told once each, in the order they came,
// whatever was removed between them, and a notice has listeners of its own.
TEST(DocumentListeners, ThoseLeftAreToldInTheOrderTheyCame) {
    std::vector<int> told;
    KRDocumentListeners listeners;
    std::vector<Listener> all = registered(200, &told, listeners);
    for (Listener& l : all) listeners.add(&l, kView);  // once only
    listeners.add(&all[0], kOther);
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % 3 != 0) listeners.remove(&all[size_t(i)], kView);
        else expected.push_back(i);
    }
    listeners.remove(&all[1], kView);  // not registered any more: nothing
    listeners.add(&all[4], kView);     // back, at the end
    expected.push_back(4);
    EXPECT_EQ(listeners.count(kView), expected.size());
    EXPECT_EQ(listeners.count(kOther), 1u);
    tellAll(listeners);
    EXPECT_EQ(told, expected);
    for (int i : expected) listeners.remove(&all[size_t(i)], kView);
    EXPECT_EQ(listeners.count(kView), 0u);
    told.clear();
    tellAll(listeners);
    EXPECT_TRUE(told.empty());
}

// While told, a listener may remove others (they are not told) and itself,
// and may bring one back (told in its old place if still to come).
TEST(DocumentListeners, ThoseRemovedWhileOthersAreToldAreNotTold) {
    std::vector<int> told;
    KRDocumentListeners listeners;
    std::vector<Listener> all = registered(6, &told, listeners);
    all[1].whenTold = [&] {
        listeners.remove(&all[1], kView);
        listeners.remove(&all[3], kView);
        listeners.remove(&all[4], kView);
        listeners.add(&all[4], kView);
    };
    tellAll(listeners);
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 4, 5}));
    told.clear();
    tellAll(listeners);
    EXPECT_EQ(told, (std::vector<int>{0, 2, 5, 4}));
}
