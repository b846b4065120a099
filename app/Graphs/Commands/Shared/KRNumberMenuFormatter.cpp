/*
 * Translates a menu tag into a number or currency formatter, sets its separators from the style
 * when there is one, and wraps it with the suffix for labels.
 */
#include "app/Graphs/Commands/Shared/KRNumberMenuFormatter.h"

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"

std::shared_ptr<KRLabelFormatterInstance> KRNumberMenuFormatter(int32_t tag, const KRStyleSettings* style,
                                                                 const std::string& suffix) {
    // No formatter is made for this tag, so the suffix is dropped too and callers must accept
    // null.
    if (tag == 1) return nullptr;
    std::shared_ptr<VQNumberFormatter> number;
    std::shared_ptr<VQCurrencyFormatter> currency;
    // The digit count is the tag less the base of its range: 13 gives 3 significant digits, 52
    // gives 2 decimals, 104 gives 4 for scientific notation. A tag outside these cases still
    // yields an instance, with neither formatter set.
    if (tag == 12 || tag == 13 || tag == 14 || tag == 18) number = VQNumberFormatter::createWithSignificantDigits(tag - 10);
    else if (tag >= 50 && tag <= 56) number = VQNumberFormatter::createWithFixedDigitsAfterDecimal(tag - 50);
    else if (tag == 102 || tag == 104 || tag == 108 || tag == 115)
        number = VQNumberFormatter::createWithScientificNotationDigits(tag - 100);
    else if (tag >= 201 && tag <= 204) currency = VQCurrencyFormatter::createForCurrencyType(0);
    if (number) {
        number->setFancyExponent(true);
        number->setUseUnicodeMinus(true);
        if (style) number->setDecimalSeparator(style->decimalSeparator());
    }
    if (currency) {
        currency->setDrawCents(tag == 202 || tag == 204);
        if (style) {
            currency->setThousandsSeparator(style->thousandsSeparator());
            currency->setFractionSeparator(style->decimalSeparator());
        }
    }
    return std::make_shared<KRLabelFormatterInstance>(KRLabelFormatterInstance::kNumberColumn, tag,
                                                      KRLabelFormatterInstance::Formatters{number, currency, {}, {}},
                                                      suffix, "", false);
}
