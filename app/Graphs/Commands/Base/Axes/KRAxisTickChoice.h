#pragma once
// The tick settings an axis command other than the main axis carries (split
// axes, extra axes): what the main axis's tick computation is told of the
// "Ticks Choice", and the automatic number format asked of the main axis.
// The commands own the settings; this names them for the two answers.
#include <cstdint>

#include "platform/PropertyList/PropertyList.h"

class KRAxisSettings;
class KRButtonInputController;
class KRColumnSelectorController;
class KRDocumentLink;
class KRMenuInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRTextInputController;
class VQAxis;

struct KRAxisTickChoice {
    KRMenuInputController* tickChoice = nullptr;
    KRNumberInputController* tickStride = nullptr;
    KRNumberListInputController* tickValues = nullptr;
    KRNumberListInputController* minorTickMarksValues = nullptr;
    KRColumnSelectorController* tickLocations = nullptr;
    KRColumnSelectorController* tickLabels = nullptr;
    KRColumnSelectorController* categories = nullptr;
    KRMenuInputController* radDeg = nullptr;
    KRMenuInputController* currencyFormat = nullptr;
    KRButtonInputController* currencyNegativeParenthesis = nullptr;
    KRButtonInputController* currencyNegativeRed = nullptr;
    KRMenuInputController* automaticFormat = nullptr;
    KRMenuInputController* automaticEngineeringUnits = nullptr;
    KRMenuInputController* automaticThousandsOptions = nullptr;
    KRTextInputController* automaticFormatString = nullptr;

    // None, a stride or a dictionary by the choice (2 stride, 3 values, 4
    // columns, 5 categories, 6 angles, 8 currency); automatic ticks (1) and
    // other choices carry no description.
    platform::PropertyList locations(KRDocumentLink* document) const;
    // For choices 1 and 2 with an "Automatic Format" of 2 or more.
    void setAutomaticFormat(VQAxis& axis, const KRAxisSettings* main) const;
};

// The settings of an axis command that holds them under the same member
// names (split and extra axes declare this a friend).
template <class Axis>
KRAxisTickChoice KRAxisTickChoiceOf(const Axis& a) {
    KRAxisTickChoice t;
    t.tickChoice = a.tickChoice_.get();
    t.tickStride = a.tickStride_.get();
    t.tickValues = a.tickValues_.get();
    t.minorTickMarksValues = a.minorTickMarksValues_.get();
    t.tickLocations = a.tickLocations_.get();
    t.tickLabels = a.tickLabels_.get();
    t.categories = a.categories_.get();
    t.radDeg = a.radDeg_.get();
    t.currencyFormat = a.currencyFormat_.get();
    t.currencyNegativeParenthesis = a.currencyNegativeParenthesis_.get();
    t.currencyNegativeRed = a.currencyNegativeRed_.get();
    t.automaticFormat = a.automaticFormat_.get();
    t.automaticEngineeringUnits = a.automaticEngineeringUnits_.get();
    t.automaticThousandsOptions = a.automaticThousandsOptions_.get();
    t.automaticFormatString = a.automaticFormatString_.get();
    return t;
}
