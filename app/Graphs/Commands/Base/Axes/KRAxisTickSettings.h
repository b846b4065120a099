#pragma once
// The tick and number-format settings that the axis commands other than the
// main axis (split and extra axes) carry under the same member names: made
// with the values both start from, and the number-format menus both show.
// Each command connects them under its own keys (KRAxisTickChoice names
// them for the tick computation).
#include <memory>

#include "app/Graphs/Commands/Base/Axes/KRAxisMenus.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"

struct KRAxisTickSettings {
    template <class Axis>
    static void make(Axis& a) {
        a.tickLocations_ = std::make_shared<KRColumnSelectorController>();
        a.tickLabels_ = std::make_shared<KRColumnSelectorController>();
        a.categories_ = std::make_shared<KRColumnSelectorController>();
        a.tickChoice_ = std::make_shared<KRMenuInputController>(1);
        a.tickStride_ = std::make_shared<KRNumberInputController>("1");
        a.tickValues_ = std::make_shared<KRNumberListInputController>("0,1,2");
        a.minorTickMarksValues_ = std::make_shared<KRNumberListInputController>("0.5,1.5");
        a.radDeg_ = std::make_shared<KRMenuInputController>(1);
        a.currencyFormat_ = std::make_shared<KRMenuInputController>(1);
        a.currencyNegativeParenthesis_ = std::make_shared<KRButtonInputController>(false);
        a.currencyNegativeRed_ = std::make_shared<KRButtonInputController>(false);
        a.automaticFormat_ = std::make_shared<KRMenuInputController>(1);
        a.automaticEngineeringUnits_ = std::make_shared<KRMenuInputController>(1);
        a.automaticThousandsOptions_ = std::make_shared<KRMenuInputController>(1);
        a.automaticFormatString_ = std::make_shared<KRTextInputController>("#0.##");
    }

    template <class Axis>
    static void describeFormatMenus(Axis& a) {
        a.radDeg_->setSharedMenuDescription(KRAxisMenus::angleUnits());
        a.currencyFormat_->setSharedMenuDescription(KRAxisMenus::currency());
        a.automaticFormat_->setSharedMenuDescription(KRAxisMenus::automaticFormat(true));
        a.automaticEngineeringUnits_->setSharedMenuDescription(KRAxisMenus::engineeringUnits());
        a.automaticThousandsOptions_->setSharedMenuDescription(KRAxisMenus::thousands());
    }
};
