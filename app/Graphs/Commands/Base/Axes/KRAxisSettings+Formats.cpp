// The number formats of automatic and uniform tick labels and the currency
// formatter of currency ticks.
#include <optional>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRPatternNumberFormatter.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Formatters/PlatformNumberPattern.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatterEngineering.h"
#include "shared/Inputs/VQNumberFormatterScientific.h"
#include "shared/Inputs/VQNumberFormatterThousands.h"

// Replaces the axis's formatter only for automatic or uniform ticks and a format of 2 or more;
// otherwise the formatter the axis already has stays. The axis must have its major ticks by now,
// because changeFormatFor builds formatters from their values.
void KRAxisSettings::setAutomaticFormat(const AxisFields& a, VQAxis& axis) const {
    const int32_t choice = a.ticksChoice->whichTagSelected();
    const int32_t format = a.automaticFormat->whichTagSelected();
    if ((choice != kTicksAutomatic && choice != kTicksUniform) || format < 2) return;
    changeFormatFor(axis, format, a.engineeringUnits->whichTagSelected(), a.thousands->whichTagSelected(),
                    a.formatString->stringValue());
}

void KRAxisSettings::setAutomaticFormatForXAxis(VQAxis& axis) const { setAutomaticFormat(x_, axis); }
void KRAxisSettings::setAutomaticFormatForYAxis(VQAxis& axis) const { setAutomaticFormat(y_, axis); }

void KRAxisSettings::changeFormatFor(VQAxis& axis, int32_t formatNumber, int64_t engineeringUnits,
                                     int32_t thousandsOption, const std::string& formatString) const {
    KRStyleSettings* s = style();
    // Without a style the separators fall back to a point and a comma.
    const std::string decimal = s ? s->decimalSeparator() : ".";
    const std::string thousands = s ? s->thousandsSeparator() : ",";
    // An axis without major ticks hands an empty list to the formatters.
    const std::vector<double> values = axis.majorTickMarks().value_or(std::vector<double>{});
    switch (formatNumber) {
        case 2: {
            auto f = VQNumberFormatterScientific::formatterForList(values);
            f->setFancyExponent(true);
            f->setUseUnicodeMinus(true);
            f->setDecimalSeparator(decimal);
            f->setThousandsSeparator(thousands);
            axis.setFormatter(f);
            return;
        }
        case 3: {
            auto f = VQNumberFormatterEngineering::formatterForList(values);
            f->setFancyExponent(true);
            f->setUseUnicodeMinus(true);
            // The tag of the engineering units menu is passed on unchanged, so the menu's numbers
            // must be the ones this formatter understands.
            f->setUnits(engineeringUnits);
            f->setDecimalSeparator(decimal);
            f->setThousandsSeparator(thousands);
            axis.setFormatter(f);
            return;
        }
        case 4: {
            // Splits the option into digits and grouping. Option 2 gives type 2 with the separator
            // (1,234.50); option 5 gives the same type 2 without one (1234.50).
            const int32_t type = thousandsOption <= 3 ? thousandsOption : thousandsOption - 3;
            auto f = VQNumberFormatterThousands::formatterForListType(values, type);
            f->setFancyExponent(true);
            f->setUseUnicodeMinus(true);
            f->setDecimalSeparator(decimal);
            f->setThousandsSeparator(thousandsOption <= 3 ? std::optional<std::string>(thousands) : std::nullopt);
            axis.setFormatter(f);
            return;
        }
        case 5:
            // Unlike the other formats this one does not look at the tick values: the user's
            // pattern and the two separators are all it is given.
            axis.setFormatter(std::make_shared<KRPatternNumberFormatter>(platform::NumberPatternStyle{
                formatString, decimal, thousands}));
            return;
        default:
            return;
    }
}

// Starts from the formatter for type 0 and overrides what the type asks for. The separators are
// fixed by the type here, not taken from the style as in changeFormatFor, so a currency axis keeps
// its form when the style's separators change.
std::shared_ptr<VQCurrencyFormatter> KRAxisSettings::currencyFormatter(int32_t type, bool negativeInParenthesis,
                                                                       bool negativeRed) const {
    auto f = VQCurrencyFormatter::createForCurrencyType(0);
    // These are exactly the types that set a fraction separator below. A new type with cents has
    // to be added in both places.
    f->setDrawCents(type == 2 || type == 4 || type == 5 || type == 12);
    switch (type) {
        case 1:
            f->setThousandsSeparator(std::string(","));
            break;
        case 2:
            f->setThousandsSeparator(std::string(","));
            f->setFractionSeparator(".");
            break;
        case 3:
            f->setThousandsSeparator(std::string(" "));
            break;
        // Types 4 and 5 set just the fraction separator; their thousands separator stays the one
        // the formatter was created with.
        case 4:
            f->setFractionSeparator(".");
            break;
        case 5:
            f->setFractionSeparator(",");
            break;
        case 11:
            f->setThousandsSeparator(std::string("."));
            break;
        case 12:
            f->setThousandsSeparator(std::string("."));
            f->setFractionSeparator(",");
            break;
        // Any other type keeps the created separators and draws no cents.
        default:
            break;
    }
    f->setNegativeInParenthesis(negativeInParenthesis);
    f->setNegativeRed(negativeRed);
    return f;
}
