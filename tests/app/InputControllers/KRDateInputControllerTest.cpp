/*
 * Follows the time of a date input through its stored form, undo and redo, and the change count of
 * its owner.
 */
#include "app/InputControllers/KRDateInputController.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

using app_test::Fixture;
struct DateInput : Fixture {};

TEST_F(DateInput, SavedAsSecondsAndUndoneThroughTheOwner) {
    auto input = connect(std::make_shared<KRDateInputController>(), "Day");
    EXPECT_EQ(input->timeInSeconds(), 0);
    EXPECT_EQ(*input->propertyList({}).get("Seconds"), platform::PropertyList::real(0));
    input->setTimeInSecondsRecordUndo(86400, true);
    EXPECT_EQ(owner->changes, 1);
    doc.undo.undo();
    EXPECT_EQ(input->timeInSeconds(), 0);
    doc.undo.redo();
    EXPECT_EQ(input->timeInSeconds(), 86400);
    // An integer is accepted too, although the input itself writes a real number.
    input->setFromPropertyList(platform::PropertyList::dictionary({{"Seconds", platform::PropertyList::integer(60)}}));
    EXPECT_EQ(input->timeInSeconds(), 60);
    input->setFromPropertyList(platform::PropertyList::string("not a date"));
    // A stored value of the wrong kind leaves the time at 60 and does not reset it to 0.
    EXPECT_EQ(input->timeInSeconds(), 60);
    int before = owner->changes;
    input->setTimeInSecondsNoNotification(5);
    EXPECT_EQ(owner->changes, before);
}
