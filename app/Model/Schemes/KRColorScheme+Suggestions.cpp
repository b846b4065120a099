// Filling a colour scheme from a suggestion or from a column.
#include <cmath>
#include <set>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Model/Schemes/KRColorRamp.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSuggestions.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Existing lines are reused by position, and the list is then brought to the number of entries.
// The checks come before the undo stream is opened, so an unusable suggestion leaves no stream
// open and changes nothing.
void KRColorScheme::selectColorScheme(const platform::PropertyList& suggestion) {
    const platform::PropertyList* entries = suggestion.get("Entries");
    if (!entries || !entries->isArray() || entries->asArray().empty() || !hasLineList()) return;
    startingAnUndoStream();
    const auto& list = entries->asArray();
    for (size_t j = 0; j < list.size(); ++j) {
        std::static_pointer_cast<KRColorSchemeSingleLine>(lineForEntry(int64_t(j)))->applySuggestionEntry(list[j]);
    }
    // Runs after the loop, when there is a line for each entry, so only lines past the last entry
    // are affected: 5 lines and 3 entries leave 3.
    keepLines(int64_t(list.size()));
    lineList().resetViews();
    adjustView();
    clearCache();
    announceChange();
    endingAnUndoStream();
}

namespace {

constexpr size_t kMaxDistinct = 40;

// Whether v is a whole multiple of 1/32.
bool onGrid(double v) { return v * 32 == std::round(v * 32); }

} // namespace

// Makes one line per distinct value or text, or a row of equal intervals when the numbers do not
// suit that, and then colours the lines along a ramp. The new contents are gathered in a list
// first, so the old lines go only once there is something to replace them. The setters are told
// not to record undo.
void KRColorScheme::setContentFromColumn(AmbrelColumn* column) {
    if (!column || !hasLineList()) return;
    std::vector<std::tuple<int32_t, std::string, std::string>> made;  // kind, text, title
    bool replace = false;
    if (column->isNumberColumn()) {
        auto values = column->numberVersion();
        auto mask = column->whichAreIncluded();
        // Returning here leaves even the colours untouched, unlike the cases below that find
        // nothing to replace but still reach the recolouring.
        if (!values || !mask || column->isRowNumberColumn() || column->howManyEntries() == 0) return;
        const int64_t n = std::min(values->length(), mask->length());
        const double* v = values->constDoublePointer();
        const char* in = mask->constCharPointer();
        bool any = false, distinctChoice = true;
        double lo = 0, hi = 0;
        std::set<double> distinct;
        for (int64_t i = 0; i < n && v && in; ++i) {
            // Excluded rows and non-finite values are left out, as a single NaN or infinity would
            // spoil the extremes.
            if (!in[i] || !std::isfinite(v[i])) continue;
            lo = any ? std::min(lo, v[i]) : v[i];
            hi = any ? std::max(hi, v[i]) : v[i];
            any = true;
            // The extremes are still collected after distinct values have been ruled out, because
            // the intervals need the full span.
            if (!distinctChoice) continue;
            // One value off the 1/32 grid is enough to choose intervals: 0.25 * 32 is the whole
            // number 8, but 0.1 * 32 is 3.2.
            if (!onGrid(v[i]) || distinct.size() >= kMaxDistinct) distinctChoice = false;
            else distinct.insert(v[i]);
        }
        if (distinctChoice && any) {
            const bool dates = column->isDateColumn();
            platform::PlatformDateFormatter formatter(KRColorSchemeSuggestions::MBformatterForNumbers(distinct));
            for (double x : distinct) {
                if (dates)
                    made.emplace_back(1, VQNumberFormatter::convertFromDate(x), formatter.stringFromDate(x).value_or(""));
                else
                    made.emplace_back(1, KRColorSchemeSuggestions::significant(x, 14),
                                      KRColorSchemeSuggestions::significant(x, 5));
            }
            replace = true;
        } else if (any) {
            const double span = hi - lo;
            // Starts well below the wanted width, with span / s between about 32 and 316. If all
            // values are equal the span is 0, s becomes 0 and the loop does not run, so the
            // existing lines stay.
            double s = std::pow(10.0, std::round(std::log10(span))) / 100;
            const double cycle[3] = {2, 2.5, 2};
            // The factors 2, 2.5 and 2 walk through widths of the form 1, 2, 5, 10. For a span of
            // 100, s goes 1, 2, 5, 10; at 5 the quotient is exactly 20 and fails, and at 10 it is
            // 10 and is taken.
            for (int step = 0; s > 0 && std::isfinite(s) && s < span && span / s < 2000; ++step) {
                const double from = std::floor(lo / s), to = std::floor(hi / s);
                if (span / s > 1 && span / s < 20 && from < to) {
                    // The last index is included so that the interval holding the maximum is made.
                    // Values from 3 to 103 with s = 10 give indices 0 to 10, that is "0,10" up to
                    // "100,110".
                    for (double i = from; i <= to; ++i) {
                        std::string text = KRColorSchemeSuggestions::significant(i * s, 5) + "," +
                                           KRColorSchemeSuggestions::significant((i + 1) * s, 5);
                        made.emplace_back(3, text, text);
                    }
                    replace = true;
                    break;
                }
                s *= cycle[step % 3];
            }
        }
    } else if (column->isStringColumn()) {
        auto texts = KRColorSchemeSuggestions::distinctTexts(*column, kMaxDistinct - 1);
        if (texts && !texts->empty()) {
            KRColorSchemeSuggestions::sortForUser(*texts);
            for (const auto& t : *texts) made.emplace_back(6, t, t);
            replace = true;
        }
    } else {
        VQMessageCenter::seriousErrorMessage("Unknown column type (color scheme)");
    }
    if (replace) {
        // The old lines are detached from the document before the list lets go of them, since
        // others may still hold a reference.
        for (const auto& line : allLines()) line->setDocument(nullptr);
        lineList().removeAllControllers();
        for (const auto& [kind, text, title] : made) {
            auto line = KRColorSchemeSingleLine::createNewFor(this);
            // The kind decides which input receives the text: 1 a number, 3 a range, 6 a text
            // pattern. Each line is filled before it joins the list and is connected.
            line->type().setTagRecordUndo(kind, false);
            if (kind == 1) line->value().setNumberStringRecordUndo(text, false);
            else if (kind == 3) line->range().setRangeStringRecordUndo(text, false);
            else line->match().setStringValueRecordUndo(text, false);
            line->title().setStringValueRecordUndo(title, false);
            lineList().addControllerToEnd(line);
            connectLine(*line);
        }
    }
    // Colours along the rainbow; a single line takes its start.
    auto hot = KRColorRampHot::createMinMax(0, 1);
    // Read again here because the lines may just have been replaced; otherwise the old ones are
    // recoloured. Three lines get 0, 0.5 and 1, and the test for a single line avoids dividing by
    // zero.
    const Lines lines = allLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const double t = lines.size() > 1 ? double(i) / double(lines.size() - 1) : 0;
        lines[i]->setColorRecordUndo(hot->colorForValue(t), false);
    }
    lineList().resetViews();
    adjustView();
    clearCache();
}
