/*
 * Translates the tick menu's selected tag into the value the tick computation reads: nothing, a
 * plain number or a dictionary whose keys depend on the tag. The settings are borrowed pointers
 * that start null and are dereferenced here unchecked, so the struct must be filled first, as
 * KRAxisTickChoiceOf does, and used only while the axis command is alive. A chosen number format
 * is not applied here but handed to the main axis.
 */
#include "app/Graphs/Commands/Base/Axes/KRAxisTickChoice.h"

#include <vector>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

namespace {
using PL = platform::PropertyList;

PL reals(const std::vector<double>& values) {
    PL list = PL::array();
    for (double v : values) list.push(PL::real(v));
    return list;
}
}  // namespace

platform::PropertyList KRAxisTickChoice::locations(KRDocumentLink* document) const {
    switch (tickChoice->whichTagSelected()) {
        case 2: {
            const auto stride = tickStride->number();
            // Without a number in the stride field the answer is the same empty value as for
            // automatic ticks.
            return stride ? PL::real(*stride) : PL();
        }
        case 3: {
            PL d = PL::dictionary();
            const auto major = tickValues->numbers();
            const auto minor = minorTickMarksValues->numbers();
            // An empty list leaves its key out, so "0,1,2" with no minor values gives only
            // "Major"; with both empty the result is still a dictionary, not none.
            if (major && !major->empty()) d.set("Major", reals(*major));
            if (minor && !minor->empty()) d.set("Minor", reals(*minor));
            return d;
        }
        case 4: {
            PL d = PL::dictionary();
            if (tickLocations->somethingSelected()) d.set("Locations", PL::boolean(true));
            if (tickLabels->somethingSelected()) d.set("Labels", PL::boolean(true));
            return d;
        }
        case 5: {
            PL d = PL::dictionary();
            KRDataTableLink* table = document ? document->table() : nullptr;
            // A null document or a table without column 0 only drops "Locations"; "Categories" is
            // set regardless.
            if (table && table->columnNumber(0)) d.set("Locations", PL::string("Row Numbers"));
            if (categories->somethingSelected()) d.set("Labels", PL::boolean(true));
            d.set("Categories", PL::string("YES"));
            return d;
        }
        case 6: {
            PL d = PL::dictionary();
            d.set("Angle", PL::integer(radDeg->whichTagSelected()));
            return d;
        }
        case 8: {
            PL d = PL::dictionary();
            d.set("Currency", PL::integer(currencyFormat->whichTagSelected()));
            d.set("Negative", PL::boolean(currencyNegativeParenthesis->selected()));
            d.set("Negative Red", PL::boolean(currencyNegativeRed->selected()));
            return d;
        }
        default:
            // Automatic ticks of a category axis are described by the main
            // axis (automaticCategoryInformation), others carry none.
            return {};
    }
}

void KRAxisTickChoice::setAutomaticFormat(VQAxis& axis, const KRAxisSettings* main) const {
    const int32_t choice = tickChoice->whichTagSelected();
    const int32_t format = automaticFormat->whichTagSelected();
    // Tag 1 of the format menu leaves the labels alone: choice 2 with format 3 goes on, choice 3
    // with format 3 stops here.
    if ((choice != 1 && choice != 2) || format < 2 || !main) return;
    main->changeFormatFor(axis, format, automaticEngineeringUnits->whichTagSelected(),
                          automaticThousandsOptions->whichTagSelected(), automaticFormatString->stringValue());
}
