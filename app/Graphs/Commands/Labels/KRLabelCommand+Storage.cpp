// Reading a stored label: the keys of older documents converted, stored
// values of the wrong kind and positions that are not finite replaced by the
// defaults (with one message naming them), and the label an older image's
// arrow became, moved to where the image's arrow started.
#include <cmath>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"


// Reads from the given list and writes to a copy, so the caller's list stays as it was.
platform::PropertyList KRLabelCommand::convertOldKeys(const platform::PropertyList& list) {
    platform::PropertyList converted = list;
    KRConvertOldFontColor(list, converted);
    if (const platform::PropertyList* draw = list.get("Draw Background")) {
        // A stored number 1 becomes option 2, anything else option 1: a 0 gives 1, and so does a
        // value that is not a number. The result replaces a "Background Options" already in the
        // list.
        const bool on = draw->isNumber() && draw->asInteger() == 1;
        converted.set("Background Options", platform::PropertyList::integer(on ? 2 : 1));
    }
    // The hot spot can't be applied yet because the image's size is unknown here; the list is kept
    // until adjustBecauseOfConversionImageSize supplies it.
    if (list.contains("Hot Spot")) storedForUpdate_ = converted;
    return converted;
}

platform::PropertyList KRLabelCommand::withoutDamagedValues(const platform::PropertyList& list) {
    platform::PropertyList kept = list;
    // Removes the damaged entries from the copy and returns their names for the message. A removed
    // key is then absent when the base class reads the list.
    const std::vector<std::string> damaged = KRRemoveValuesOfTheWrongKind(*this, kept);
    if (!damaged.empty())
        VQMessageCenter::addMessage("The stored label \"" + labelText() + "\" has settings of the wrong kind (" +
                                    KRQuotedNames(damaged) + "); their defaults are used.");
    return kept;
}

void KRLabelCommand::resetPointsThatAreNotFinite() {
    // Pairs every point input with the text it falls back to. Offsets along an axis point away
    // from it: "0,25" for the x axis, "25,0" for the y axis.
    const std::pair<KRPointInputController*, const char*> points[] = {
        {anchor_.get(), "0,0"},         {offset_.get(), "25,15"},       {endPoint_.get(), "25,15"},
        {endOffset_.get(), "25,15"},    {arrowX_Offset_.get(), "0,25"}, {arrowY_Offset_.get(), "25,0"}};
    std::vector<std::string> reset;
    for (const auto& [input, fallback] : points) {
        // A text with names may only lack its values now; a plain one is what it is.
        const auto p = input->usesAParameter() ? nullptr : input->pointWithoutParameters();
        // Skips inputs that have no plain point as well as finite ones; a point that depends on a
        // parameter may become finite later and must not be overwritten.
        if (!p || (std::isfinite(p->x()) && std::isfinite(p->y()))) continue;
        reset.push_back(nameForObject(*input));
        input->setPointStringRecordUndo(fallback, false);
    }
    for (const auto& [input, fallback] : {std::pair{arrowX_Ypos_.get(), "0"}, std::pair{arrowY_Xpos_.get(), "0"}}) {
        const std::optional<double> v = input->number();
        // The same rule for numbers: no value, a finite value, or an expression that still has
        // unknowns is left alone.
        if (!v || std::isfinite(*v) || (input->unknowns() && !input->unknowns()->empty())) continue;
        reset.push_back(nameForObject(*input));
        input->setNumberStringRecordUndo(fallback, false);
    }
    if (!reset.empty())
        VQMessageCenter::addMessage("The stored label \"" + labelText() + "\" has positions that are not finite (" +
                                    KRQuotedNames(reset) + "); their defaults are used.");
}

void KRLabelCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) {
        VQMessageCenter::addMessage(std::string("A stored label is not a dictionary; the label keeps its defaults."));
        return;
    }
    // The order is fixed: old keys are converted first so that the check sees current names, then
    // damaged values go, then the base class fills the inputs. The finiteness check must follow,
    // since it reads those inputs.
    KRDrawingCommand::fillFromPropertyListDataFile(withoutDamagedValues(convertOldKeys(list)), file);
    resetPointsThatAreNotFinite();
}

void KRLabelCommand::adjustBecauseOfConversionImageSize(double W, double H) {
    // Taken and cleared before any early return, so one loaded label is shifted at most once even
    // if this is called again.
    const platform::PropertyList held = storedForUpdate_;
    storedForUpdate_ = platform::PropertyList();
    if (held.isNone()) return;
    const auto c = endOffset_->point();
    const platform::PropertyList* spot = held.get("Hot Spot");
    if (!c || !spot || !spot->isString()) return;
    const std::optional<std::vector<double>> h = VQNumbersFromExpressionText(spot->asString());
    if (!h || h->size() != 2) return;
    const double h0 = (*h)[0], h1 = (*h)[1];
    double x = c->x(), y = c->y();
    // The hot spot is a fraction of the image's size, and the shift is the distance from the spot
    // to the image's edges at the chosen corner. With W 200 and h0 0.25, a right corner adds 200 *
    // 0.75 = 150 to x and a left corner adds 50.
    switch (endType_->whichTagSelected()) {
        case kTopRight: x += W * (1 - h0); y += H * (1 - h1); break;
        case kTopLeft: x += W * h0; y += H * (1 - h1); break;
        case kBottomLeft: x += W * h0; y += H * h1; break;
        case kBottomRight: x += W * (1 - h0); y += H * h1; break;
        default: break;
    }
    const auto formatter = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(6, true);
    // Written with up to six significant digits and without an undo step.
    endOffset_->setPointStringRecordUndo(formatter->convertNumber(x) + "," + formatter->convertNumber(y), false);
}
