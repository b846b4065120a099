/*
 * Fills a read-only number column from the data object an enclosing group links to.
 * updateBasedOnDataSources hands takeNumbers to updateFrom, which looks for a link through
 * linkOffering and skips the fetch when the content already came from that element and column.
 * takeNumbers replaces values and mask together, and only when the values differ.
 */
#include "app/DataTable/Columns/KRDataColumnDataObject.h"

#include <cmath>

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/KRDataColumnCollapser.h"
#include "app/DataTable/Columns/KRGroupDataSource.h"
#include "app/InputControllers/KRMenuInputController.h"

KRGroupDataSource* linkOffering(const std::vector<AmbrelColumn*>& sources, const std::string& name, bool numbers) {
    // Walked from the back, where the innermost source stands; a group without a link or without
    // this column lets the search go on outward.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
        if (auto* group = dynamic_cast<KRDataColumnCollapserOpen*>(*it))
            if (KRGroupDataSource* link = group->dataLink(); link && link->offersColumn(name, numbers)) return link;
    return nullptr;
}

std::shared_ptr<KRDataColumnDataObjectBinary> KRDataColumnDataObjectBinary::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnDataObjectBinary>(document);
}

void KRDataColumnDataObjectBinary::createForCommandLine() {
    KRDataObjectColumnBase::createForCommandLine();
    dateFormatSelector()->setTagNoNotification(1);
}

std::string KRDataColumnDataObjectBinary::description() {
    std::string d = "Data object column (binary) with " + std::to_string(howManyEntries()) + " entries";
    if (std::optional<std::string> n = name(); n && !n->empty()) d += " " + *n;
    return d;
}

bool KRDataColumnDataObjectBinary::updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) {
    return updateFrom(sources, true, [this](KRGroupDataSource& link) { return takeNumbers(link); });
}

bool KRDataColumnDataObjectBinary::takeNumbers(KRGroupDataSource& link) {
    std::optional<std::vector<double>> values = link.numbersForColumn(dataObjectName());
    const std::vector<double> none;
    // No answer from the link is treated as an empty column, which clears older rows.
    const std::vector<double>& v = values ? *values : none;
    // The length is compared first so that equal stays inside the old array. NaN does not equal
    // itself, so without the isnan pair a column with a gap would count as changed each time.
    if (AmbrelColumn::Numbers old = numberVersion();
        old && old->length() == int64_t(v.size()) &&
        std::equal(v.begin(), v.end(), old->constDoublePointer(),
                   [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }))
        return false;
    auto numbers = krcol::numbersFrom(v);
    auto mask = krcol::makeMask(int64_t(v.size()), 1);
    // NaN stands for a missing value: 1, NaN, 3 gets the mask 1, 0, 1.
    for (size_t i = 0; i < v.size(); ++i)
        if (std::isnan(v[i])) mask->setValueAtIndex(0, i);
    overwriteDataMask(numbers, mask);
    return true;
}
