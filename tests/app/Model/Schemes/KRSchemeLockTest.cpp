// A locked scheme's line list: a reorder by drag is refused with the reason.
#include <gtest/gtest.h>

#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "shared/Support/DragSupport/VQListAlert.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Drags the first line below the second, as the list's view list would hand it over.
void dragFirstLineDown(VQDraggableViewsController& lines) {
    // Leaves the first entry as the only one selected, so the drop concerns that line alone.
    lines.deselectAll();
    lines.selectEntry(lines.controllerAtIndex(0));
    VQViewListDrop drop;
    // Indices count from 0. With two lines, taking from 0 and putting in at 1 swaps them, which
    // the unlocked half of the test relies on.
    drop.removeFrom = 0;
    drop.putIn = 1;
    lines.moveView(platform::Notification{VQViewList::kMoveViewNotification, nullptr, drop});
}

TEST(SchemeLock, ALockedSchemeRefusesAReorderByDragWithTheReason) {
    std::vector<std::string> alerts;
    // The presenter keeps a reference to the local vector, so it is taken out again at the end of
    // the test.
    VQListAlert::setPresenter([&alerts](const std::string& text, const platform::View*) { alerts.push_back(text); });
    app_test::TestDocument doc;
    auto marker = KRMarkerScheme::createMarkerSchemeFor(&doc);
    auto color = KRColorScheme::createColorSchemeFor(&doc);
    auto ramp = KRColorRampVariable::createColorRampFor(&doc);
    marker->addLineAfter(nullptr);
    color->addLineAfter(nullptr);
    ramp->addLineAfter(nullptr);
    for (KRVariable* scheme : std::vector<KRVariable*>{marker.get(), color.get(), ramp.get()}) {
        // The cast is to a reference, so a scheme that is no KRLineListOwner throws here and fails
        // the test.
        auto& lines = dynamic_cast<KRLineListOwner&>(*scheme).lineList();
        ASSERT_GE(lines.numberOfControllers(), 2) << scheme->className();
        // Holding the entry itself lets the checks compare identity, whatever the line's title or
        // number shows after a move.
        const VQEntryPtr first = lines.controllerAtIndex(0);
        scheme->setLocked(true);
        alerts.clear();
        dragFirstLineDown(lines);
        EXPECT_EQ(lines.controllerAtIndex(0), first) << scheme->className();
        EXPECT_EQ(alerts, std::vector<std::string>{"Locked"}) << scheme->className();
        scheme->setLocked(false);
        // The same drop now succeeds, which shows that the lock caused the refusal and not a
        // malformed drop.
        dragFirstLineDown(lines);
        EXPECT_EQ(lines.controllerAtIndex(1), first) << scheme->className();
    }
    VQListAlert::setPresenter(nullptr);
    for (KRVariable* v : std::vector<KRVariable*>{marker.get(), color.get(), ramp.get()}) v->setDocument(nullptr);
}

}  // namespace
