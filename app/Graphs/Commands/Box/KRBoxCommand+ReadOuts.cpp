// What the box plot tells about its groups apart from the drawing: the
// hover read-out of a box, its whisker ends and outliers; the percentiles the
// user asks for; the two statistics tables; values by name for expressions
// and variables; the columns a "From Command" column can read; the tokens of
// label texts. All of it reads the groups of the last update and changes
// nothing but the percentiles, which are added to a group on first use.
#include <cmath>
#include <algorithm>
#include <cstdio>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

using platform::PropertyList;

// An unset setting, NaN and infinity all give the fallback.
double finiteOr(std::optional<double> v, double fallback) { return v && std::isfinite(*v) ? *v : fallback; }

// Hover points are written without the locale's decimal sign.
std::string pointText(double x, double y) { return KRSingleAxisCommand::pointText({x, y}); }

// The trailing percent sign is how the methods below tell a percentage's name from that of a fixed
// statistic.
bool endsWithPercent(const std::string& name) { return !name.empty() && name.back() == '%'; }

// Requests for a value by name answer with a dictionary in every case: the key "Number" on
// success, "Why Invalid" with a reason, or "Circular".
PropertyList invalid(const char* why) { return PropertyList::dictionary({{"Why Invalid", PropertyList::string(why)}}); }

PropertyList circular() { return PropertyList::dictionary({{"Circular", PropertyList::string("YES")}}); }

// The interval's ends, named as the tables name them.
std::optional<double> intervalEnd(const KRBoxGroupEntry& entry, const std::string& name) {
    // Names other than the two ends give nothing, so callers can try this lookup with any name and
    // go on when it fails.
    if (!entry.interval) return std::nullopt;
    if (name == "Lower") return entry.interval->start;
    if (name == "Upper") return entry.interval->end;
    return std::nullopt;
}

}  // namespace

// ---- hover ----

platform::PropertyList KRBoxCommand::hoverInfoForPoint(_Point2D p, double maximumDistance,
                                                       const VQ1DAdezDrawingInfo& info) {
    const std::optional<double> widthSetting = width_->number();
    // Only the box and whisker kind has a hover read-out; the other kinds, a missing width and an
    // empty list of groups give an empty property list.
    if (boxType() != kBoxAndWhisker || !widthSetting || !std::isfinite(*widthSetting) || groups_.entries.empty())
        return PropertyList();
    const double w = *widthSetting;
    const bool alongX = locationsAlongX();
    const double o = finiteOr(offsetForBins_->number(), 0);
    const double fixedLocation = finiteOr(location_->number(), 0);
    // Two coordinate systems meet here. pLoc stays in drawing coordinates, to be compared with the
    // box's drawn centre, while valueAtPointer is converted back to data units, to be compared
    // with the quartiles.
    const double pLoc = alongX ? p.x : p.y;
    const double valueAtPointer = alongX ? info.inverseTransformY(p.y) : info.inverseTransformX(p.x);
    const bool locLinear = alongX ? info.xLinear() : info.yLinear();
    const double scale = alongX ? info.scaleX() : info.scaleY();
    auto tLoc = [&](double v) { return alongX ? info.transformX(v) : info.transformY(v); };
    auto tVal = [&](double v) { return alongX ? info.transformY(v) : info.transformX(v); };
    // c is already a drawing coordinate along the location axis, while value is in data units and
    // is transformed here. Passing an untransformed location would misplace the point.
    auto at = [&](double c, double value) {
        return alongX ? _Point2D{c, tVal(value)} : _Point2D{tVal(value), c};
    };
    // Outside a drawing, or when it has no style settings, numbers are written by formatG with 4.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    auto format = [&](double v) { return style ? style->formatNumber(v) : VQAsciiFormat::formatG(v, 4); };
    const std::string suffix = alongX ? "" : "X";
    // The serial joins the kind of part, the direction and the numbers: command 12, statistics
    // cache 3 and group 0 give "BoxMax-12-3-0", or "BoxMaxX-12-3-0" when the locations run along
    // y. As the cache number is part of it, the text differs once that number changes.
    auto serial = [&](const std::string& kind, std::initializer_list<int64_t> numbers) {
        std::string text = "Box" + kind + suffix;
        for (int64_t n : numbers) text += "-" + std::to_string(n);
        return text;
    };
    auto record = [&](_Point2D point, double distance, const std::string& text, const std::string& id) {
        return PropertyList::dictionary({{"Point", PropertyList::string(pointText(point.x, point.y))},
                                         {"Distance", PropertyList::real(distance)},
                                         {"Info", PropertyList::string(text)},
                                         {"Serial", PropertyList::string(id)}});
    };
    KRColumnLink* names = hoverNames_->heldColumn();
    const int64_t namesSerial = names ? names->serialNumber() : 0;
    const int64_t id = serialNumber(), stats = cacheNumberForStatistics_;

    // best is shared by all groups and parts and only shrinks. A candidate must be strictly nearer
    // than it, so the first of two equally near ones is kept and nothing at maximumDistance itself
    // is reported.
    double best = maximumDistance;
    PropertyList result;
    for (size_t gi = 0; gi < groups_.entries.size(); ++gi) {
        const KRBoxGroupEntry& entry = groups_.entries[gi];
        const KRBoxGroupStatistics& st = entry.computed;
        const int64_t i = int64_t(gi);
        // A group without its own location stands at the location from the settings; the offset is
        // added in both cases.
        const double L = (entry.location ? *entry.location : fixedLocation) + o;
        // W is the box's width in drawing units. On a linear axis, w = 2 and a scale of 30 give
        // 60. On a logarithmic one it is twice the distance from L to L + w / 2: L = 10, w = 4 and
        // a scale of 100 give 2 * ln(1.2) * 100, about 36.5.
        const double W = locLinear ? std::fabs(w * scale) : std::fabs(2 * (std::log(L + w / 2) - std::log(L)) * scale);
        const double c = tLoc(L);
        // The test is written as a negation so that a NaN centre or width, as from the logarithm
        // of a negative location, also skips the group.
        if (!(std::fabs(pLoc - c) < W / 2)) continue;
        const double q1 = st.firstQuartile, q3 = st.thirdQuartile;
        // A pointer strictly between the quartiles ends the search at once, with distance 0 and
        // the median as the point. It wins even over a whisker end or outlier already found in an
        // earlier group.
        if (std::isfinite(q1) && std::isfinite(q3) && q1 < valueAtPointer && valueAtPointer < q3) {
            const std::string text = "count = " + std::to_string(st.count) + "\n1st Quartile = " + format(q1) +
                                     "\nmedian = " + format(st.median) + "\nmean = " + format(st.mean) +
                                     "\n3rd Quartile = " + format(q3);
            return record(at(c, st.median), 0, text, serial("", {id, stats, i}));
        }
        auto whiskerEnd = [&](double end, const char* title, const char* kind) {
            const _Point2D point = at(c, end);
            const double d = std::hypot(point.x - p.x, point.y - p.y);
            // A NaN distance fails this comparison too, so a whisker end that is NaN is never
            // reported.
            if (!(d < best)) return;
            best = d;
            result = record(point, d, std::string(title) + " = " + format(end) + "\n" + addRowInformationFor(end, st),
                            serial(kind, {id, stats, i}));
        };
        whiskerEnd(st.largestNonOutlier, "largest non outlier", "Max");
        whiskerEnd(st.smallestNonOutlier, "smallest non outlier", "Min");
        // The loop only remembers the nearest value, and the record with its texts is built once
        // afterwards. If nothing in the list beats best, the result found earlier stands.
        auto outliers = [&](const std::vector<double>& values, const char* title) {
            int64_t found = -1;
            _Point2D foundPoint{};
            for (size_t j = 0; j < values.size(); ++j) {
                const _Point2D point = at(c, values[j]);
                const double d = std::hypot(point.x - p.x, point.y - p.y);
                if (!(d < best)) continue;
                best = d;
                found = int64_t(j);
                foundPoint = point;
            }
            if (found < 0) return;
            const double v = values[size_t(found)];
            // The third number in an outlier's serial is its index within its own list of values,
            // and the fourth is the serial of the column of hover names, or 0 when there is none.
            result = record(foundPoint, best, std::string(title) + " = " + format(v) + "\n" + addRowInformationFor(v, st),
                            serial("Outlier", {id, stats, found, namesSerial}));
        };
        outliers(st.normalOutliers, "outlier");
        // Both lists compete through best, so an extreme outlier replaces an ordinary one only
        // when it is strictly nearer.
        outliers(st.extremeOutliers, "extreme outlier");
    }
    return result;
}

// ---- percentages ----

void KRBoxCommand::updatePercentageCache() {
    // The labels and the label and value pairs are filled together, in the same order. They are
    // then kept until percentageCache_ is emptied, so a change of the percentages shows only after
    // that reset.
    if (percentageCache_) return;
    percentageCache_ = percentages();
    percentageNames_.clear();
    for (const auto& [label, value] : *percentageCache_) percentageNames_.push_back(label);
}

// The reference is to the member itself. Do not hold it across a reset of the percentage cache,
// because the next request refills the vector.
const std::vector<std::string>& KRBoxCommand::percentageNames() {
    updatePercentageCache();
    return percentageNames_;
}

const std::vector<std::pair<std::string, double>>& KRBoxCommand::percentageInformation() {
    updatePercentageCache();
    return *percentageCache_;
}

bool KRBoxCommand::addPercentageToEntry(const std::string& label, KRBoxGroupStatistics& stats) {
    // A percentile is computed once per group and then read from the map under its label. Callers
    // should index the map only after this method has returned true, since operator[] would
    // otherwise insert a 0 for the missing label.
    if (stats.percentiles.contains(label)) return true;
    double v = 0;
    // The loop does not stop at a match, so of two equal labels the last one's value is used.
    for (const auto& [name, value] : percentageInformation())
        if (name == label) v = value;
    if (v == 0) {
        VQMessageCenter::addMessage("Could not find " + label);
        return false;
    }
    stats.percentiles[label] = MBComputePercentile(stats.values, v, 7);
    return true;
}

// ---- the statistics tables ----

int64_t KRBoxCommand::numberOfRowsInTable(StatisticsTable table) {
    if (!cacheIsNotEmpty_) return 0;
    switch (table) {
        case StatisticsTable::Property:
            // The fixed statistics come first and the percentages follow.
            // objectValueForTableColumnRow counts in the same order, so the two must change
            // together.
            return int64_t(entriesInParameterTable().size() + percentageNames().size());
        case StatisticsTable::Full:
            return int64_t(groups_.entries.size());
        case StatisticsTable::Other:
            break;
    }
    VQMessageCenter::addMessage(std::nullopt);
    return 0;
}

platform::PropertyList KRBoxCommand::objectValueForTableColumnRow(StatisticsTable table, const std::string& identifier,
                                                                  int64_t row) {
    std::vector<KRBoxGroupEntry>& entries = groups_.entries;
    if (table == StatisticsTable::Property) {
        // The property table describes a single group, so with two or more there is no one value
        // to show, and even the key column gets this text.
        if (entries.size() >= 2) {
            VQMessageCenter::addMessage(std::nullopt);
            return PropertyList::string("Multiple bins");
        }
        const std::vector<std::string>& rows = entriesInParameterTable();
        const std::vector<std::string>& labels = percentageNames();
        const bool key = identifier == "Key";
        if (row >= 0 && size_t(row) < rows.size()) {
            const std::string& name = rows[size_t(row)];
            if (key) return PropertyList::string(name);
            if (entries.empty()) return PropertyList::string("");
            // The interval's ends are kept in the entry, apart from the computed statistics, and
            // therefore need their own lookup.
            const std::optional<double> v =
                name == "Lower" || name == "Upper" ? intervalEnd(entries[0], name) : entries[0].computed.numberFor(name);
            // The fixed statistics are returned as text with 10 significant digits, and as empty
            // text when there is no value. The percentages further down are returned as numbers.
            // The formatter is created once and shared by all calls.
            static const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(10);
            return PropertyList::string(v ? formatter->convertNumber(*v) : std::string());
        }
        if (row >= 0 && size_t(row) < rows.size() + labels.size()) {
            // With 5 fixed rows and 3 percentages, row 6 is labels[1], and row 8 falls through to
            // the out of bounds answer.
            const std::string& label = labels[size_t(row) - rows.size()];
            if (key) return PropertyList::string(label);
            if (!entries.empty() && addPercentageToEntry(label, entries[0].computed))
                return PropertyList::real(entries[0].computed.percentiles[label]);
            VQMessageCenter::addMessage("Could not find " + label);
            return PropertyList::string("out of bounds");
        }
        VQMessageCenter::addMessage(std::nullopt);
        return PropertyList::string("Out of bounds");
    }
    if (table == StatisticsTable::Full) {
        // In the full table each row is a group and the column's identifier names the statistic.
        if (row < 0 || size_t(row) >= entries.size()) {
            if (entries.empty()) VQMessageCenter::addMessage("List of values is empty");
            else VQMessageCenter::addMessage("Value out of bounds, length = " + std::to_string(entries.size()));
            return PropertyList::string("Value out of bounds");
        }
        KRBoxGroupEntry& entry = entries[size_t(row)];
        if (identifier == "Category") return PropertyList::string(entry.category.value_or(""));
        // A group without its own location does not stop here but goes on to the lookups by name
        // below.
        if (identifier == "Location" && entry.location) return PropertyList::real(*entry.location);
        // A percentile is computed when its cell is first asked for, and must be in the map before
        // the lookup that follows.
        if (endsWithPercent(identifier) && !entry.computed.percentiles.contains(identifier))
            addPercentageToEntry(identifier, entry.computed);
        if (const std::optional<double> v = entry.computed.numberFor(identifier)) return PropertyList::real(*v);
        if (const std::optional<double> v = intervalEnd(entry, identifier)) return PropertyList::real(*v);
        return PropertyList::string("");
    }
    VQMessageCenter::addMessage(std::nullopt);
    return PropertyList::string("");
}

// ---- values by name ----

void KRBoxCommand::appendPercentageAndIntervalNames(std::vector<std::string>& names) {
    const std::vector<std::string>& labels = percentageNames();
    if (!labels.empty()) {
        names.emplace_back();  // a separator in the menus
        names.insert(names.end(), labels.begin(), labels.end());
    }
    // Only the interval kind offers the two ends. With percentages 5% and 95%, the names appended
    // for it are an empty one, "5%", "95%", "Lower" and "Upper".
    if (boxType() == kInterval) names.insert(names.end(), {"Lower", "Upper"});
}

std::vector<std::string> KRBoxCommand::numericalValueNames() {
    // The update has to come first, because the number of groups tested next is its result. Two or
    // more groups offer no names, as a name would not tell which group is meant; with no group the
    // names are still listed.
    updateCommandResultNeeded();
    if (groups_.entries.size() >= 2) return {};
    std::vector<std::string> names = {"Mean",     "1st Quartile", "Median",  "3rd Quartile", "IQR",   "σ", "s",
                                      "Skewness", "Kurtosis",     "Maximum", "Minimum",      "Range", "#"};
    appendPercentageAndIntervalNames(names);
    return names;
}

std::optional<platform::PropertyList> KRBoxCommand::numericalValueFor(const std::string& name) {
    // Another thread asking at the same time waits for the running request;
    // only a request from inside the computation itself is circular.
    std::optional<PropertyList> answer = derivedDataGuard_.run([&]() -> PropertyList {
        // The update runs inside the guard on purpose: if the computation itself asks for one of
        // this command's values, that request meets the guard again and is answered as circular
        // instead of recursing.
        updateCommandResultNeeded();
        std::vector<KRBoxGroupEntry>& entries = groups_.entries;
        if (entries.empty()) return invalid("Empty.");
        if (entries.size() >= 2) return invalid("Only works when you have a single box and whisker.");
        KRBoxGroupEntry& entry = entries[0];
        auto number = [](double v) { return PropertyList::dictionary({{"Number", PropertyList::real(v)}}); };
        const std::vector<std::string>& labels = percentageNames();
        // The percentages set by the user are looked up before the statistics, so a name that is
        // one of their labels never reaches numberFor.
        if (std::find(labels.begin(), labels.end(), name) != labels.end()) {
            if (addPercentageToEntry(name, entry.computed)) return number(entry.computed.percentiles[name]);
            return invalid("Could not compute");
        }
        // A percent name that is not among the current labels, such as "10%" when only 5% and 95%
        // are set, is answered as missing and not computed on the fly.
        if (endsWithPercent(name)) {
            VQMessageCenter::addMessage(std::nullopt);
            return invalid("Missing");
        }
        if (const std::optional<double> v = entry.computed.numberFor(name)) return number(*v);
        if (boxType() == kInterval)
            if (const std::optional<double> v = intervalEnd(entry, name)) return number(*v);
        VQMessageCenter::addMessage(std::nullopt);
        return invalid("Could not compute");
    });
    // An empty answer means that the guard refused to run the request; every path inside returns a
    // dictionary.
    return answer ? *answer : circular();
}

// ---- derived columns ----

std::vector<std::string> KRBoxCommand::columnNamesExtractedFromCommand() {
    // Whether "Category" is offered depends on groups_.categoryNames, so the values are brought up
    // to date before the list is chosen.
    updateValues();
    static const std::vector<std::string> base = {"Location", "#",        "Minimum",  "Maximum",     "Range",
                                                  "1st Quartile", "Median", "Mean",   "3rd Quartile", "IQR",
                                                  "σ",        "s",        "Skewness", "Kurtosis",    "Outliers"};
    // This list is built from base, which must therefore stay declared above it. Both are built
    // once and copied for each call.
    static const std::vector<std::string> withCategory = [] {
        std::vector<std::string> names = {"Category"};
        names.insert(names.end(), base.begin(), base.end());
        return names;
    }();
    std::vector<std::string> names = groups_.categoryNames ? withCategory : base;
    appendPercentageAndIntervalNames(names);
    return names;
}

KRDerivedColumn::Info KRBoxCommand::derivedColumnInfoForName(const std::string& name) {
    // The categories are the only column of text; all other names take the base class's answer.
    if (name == "Category") return KRDerivedColumn::Info{"String", false};
    return KRDrawingCommand::derivedColumnInfoForName(name);
}

std::optional<KRDerivedColumn> KRBoxCommand::derivedColumnWithName(const std::string& name) {
    auto answer = derivedDataGuard_.run([&]() -> std::optional<KRDerivedColumn> {
        updateCommandResultNeeded();
        std::vector<KRBoxGroupEntry>& entries = groups_.entries;
        // Two kinds of nothing are kept apart: no groups gives an empty optional from inside the
        // guard, while a refused request leaves answer itself empty and becomes the circular
        // answer at the end.
        if (entries.empty()) return std::nullopt;
        KRDerivedColumn column;
        if (name == "Category") {
            column.strings.emplace();
            for (const KRBoxGroupEntry& entry : entries) {
                if (!entry.category) VQMessageCenter::addMessage(std::nullopt);
                // A group without a category still adds an empty string, so that row i of the
                // column remains group i.
                column.strings->push_back(entry.category.value_or(""));
            }
            return column;
        }
        // Makes a column of n rows with the same value and the same mask flag throughout; the
        // callers then overwrite the rows they know.
        auto filled = [](int64_t n, double value, char flag) {
            KRDerivedColumn c;
            c.values = VQDoubleArrayContainer::createArrayOfLength(uint64_t(n));
            c.mask = VQCharacterArrayContainer::createArrayOfLength(uint64_t(n));
            std::fill_n(c.values->mutableDoublePointer(), n, value);
            std::fill_n(c.mask->mutableCharPointer(), n, flag);
            return c;
        };
        // Unlike the other columns, this one has a row for each entry of the value column and not
        // for each group. Rows that no group used keep NaN and mask 0.
        if (name == "Outliers") {
            KRColumnLink* valueColumn = values_->selectedColumn();
            const int64_t n = valueColumn ? valueColumn->howManyEntries() : 0;
            column = filled(n, NAN, 0);
            double* v = column.values->mutableDoublePointer();
            char* m = column.mask->mutableCharPointer();
            auto mark = [&](const std::vector<int32_t>& rows, double value) {
                for (int32_t r : rows)
                    if (r >= 0 && r < n) v[r] = value, m[r] = 1;
            };
            for (const KRBoxGroupEntry& entry : entries) {
                // The order matters: all rows of the group are set to 0 first and the outliers
                // then overwrite their own. Rows 0 to 3 with 2 as a normal and 3 as an extreme
                // outlier give 0, 0, 1, 2.
                mark(entry.computed.rows, 0);
                mark(entry.computed.normalOutlierRows, 1);
                mark(entry.computed.extremeOutlierRows, 2);
            }
            return column;
        }
        const int64_t n = int64_t(entries.size());
        const std::vector<std::string>& labels = percentageNames();
        const bool isLabel = std::find(labels.begin(), labels.end(), name) != labels.end();
        const bool isEnd = boxType() == kInterval && (name == "Lower" || name == "Upper");
        // A percent name that is not a current label gives a default column, not a row of NaN for
        // each group.
        if (!isLabel && !isEnd && endsWithPercent(name)) {
            VQMessageCenter::addMessage(std::nullopt);
            return KRDerivedColumn();
        }
        // From here on there is one row per group. The mask is 1 throughout, so a statistic that
        // cannot be found shows as NaN in a row that still counts.
        column = filled(n, NAN, 1);
        double* v = column.values->mutableDoublePointer();
        for (int64_t i = 0; i < n; ++i) {
            KRBoxGroupEntry& entry = entries[size_t(i)];
            if (isLabel) {
                if (addPercentageToEntry(name, entry.computed)) v[i] = entry.computed.percentiles[name];
            } else if (isEnd) {
                v[i] = intervalEnd(entry, name).value_or(NAN);
            } else if (name == "Location") {
                // A group without its own location reports the one from the settings, or 0 if that
                // is not finite. The offset that shifts the drawn box is not included.
                v[i] = entry.location.value_or(finiteOr(location_->number(), 0));
            } else if (const std::optional<double> value = entry.computed.numberFor(name)) {
                v[i] = *value;
            } else {
                VQMessageCenter::addMessage(std::nullopt);
            }
        }
        return column;
    });
    return answer ? *answer : KRDerivedColumn::circularAnswer();
}

// ---- legend and tokens ----

std::string KRBoxCommand::legendName() const {
    KRColumnLink* column = values_->heldColumn();
    if (!column) return "Box Plot (No column)";
    // The legend typesets its entries; the column's name is drawn as typed.
    return "Box Plot for \"" + VQDrawingExpressionText::escapeMarkup(column->displayNameForToken()) + "\"";
}

platform::PropertyList KRBoxCommand::labelForTokenName(const std::string& label) {
    KRColumnLink* column = values_->selectedColumn();
    // These two tokens need only the selected column, so they are answered before the update and
    // do not depend on the number of groups.
    if (label == "Values") return PropertyList::string(column ? column->displayNameForToken() : std::string());
    if (label == "Values Group") {
        const KRColumnLink* group = column ? column->parentGroupColumn() : nullptr;
        return PropertyList::string(group ? group->displayNameForToken() : std::string());
    }
    updateCommandResultNeeded();
    // A label can quote a statistic only when there is exactly one group. Several groups give an
    // empty text quietly, while none at all also leaves a message.
    if (groups_.entries.size() != 1) {
        if (groups_.entries.empty()) VQMessageCenter::addMessage(std::nullopt);
        return PropertyList::string("");
    }
    const KRBoxGroupEntry& entry = groups_.entries[0];
    if (std::optional<double> v = entry.computed.numberFor(label)) return PropertyList::real(*v);
    if (std::optional<double> v = intervalEnd(entry, label)) return PropertyList::real(*v);
    // For a name that neither lookup knows, the count is given as 0 and anything else as NaN, so
    // the token still receives a number.
    return PropertyList::real(label == "#" ? 0 : NAN);
}
