/*
 * Checks a bounded number setting: values set in code are clamped to the bounds, while values read
 * from a property list are taken as they are. Input that is not a finite number leaves the value
 * alone in both paths.
 */
#include "app/InputControllers/KRNumberSliderInputController.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KRNumberSliderInputController, ValuesAreClampedAndShownWithThreeDigits) {
    KRNumberSliderInputController slider(0, 0.3, 0.1, "0.1");
    EXPECT_EQ(slider.number(), 0.1);
    EXPECT_EQ(slider.valueString(), "0.1");
    slider.setNumberRecordUndo(0.123456, false);
    EXPECT_EQ(slider.number(), 0.123456);
    // Only the text is shortened; number() keeps 0.123456.
    EXPECT_EQ(slider.valueString(), "0.123");
    slider.setNumberRecordUndo(7, false);
    EXPECT_EQ(slider.number(), 0.3);
    slider.setDoubleValue(-1);
    EXPECT_EQ(slider.number(), 0);
    slider.setNumberRecordUndo(NAN, false);
    EXPECT_EQ(slider.number(), 0) << "a value that is not finite is ignored";
    // New bounds do not move the value.
    slider.setDoubleValue(0.2);
    // The value 0.2 now lies above the upper bound of 0.1, so a reader of number() cannot count on
    // it being within the bounds.
    slider.setMaxValue(0.1);
    EXPECT_EQ(slider.number(), 0.2);
    EXPECT_EQ(slider.maxValue(), 0.1);
}

TEST(KRNumberSliderInputController, StoredAsTheValueAlone) {
    KRNumberSliderInputController slider(0, 1, 0.5);
    EXPECT_EQ(slider.propertyList(platform::PropertyList()).asReal(), 0.5);
    slider.setFromPropertyList(platform::PropertyList::real(0.75));
    EXPECT_EQ(slider.number(), 0.75);
    EXPECT_EQ(slider.valueString(), "0.75");
    slider.setFromPropertyList(platform::PropertyList::real(5));
    EXPECT_EQ(slider.number(), 5) << "not clamped when read";
    // A string that spells a number, a dictionary, NaN and an empty list are each passed over, so
    // the 5 read before stays.
    for (const auto& wrong : {platform::PropertyList::string("0.2"), platform::PropertyList::dictionary(),
                              platform::PropertyList::real(NAN), platform::PropertyList()}) {
        slider.setFromPropertyList(wrong);
        EXPECT_EQ(slider.number(), 5);
    }
}
