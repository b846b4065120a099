// The list of stored images: the listing as received, the table's order,
// cell texts and the HTML preview of the selection.
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"

#include <algorithm>

#include "app/Foundation/Utilities/Cloud/KRCloudControllerSend.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/VQStringAdditions.h"

namespace {

using platform::PropertyList;

// "y-M-d k:m:s" in UTC: numeric fields, the hour 1 to 24 (24 is midnight);
// the hour 0 is taken as midnight as well, which services counting from 0 send.
std::optional<double> parseServerDate(const std::string& text) {
    // Each pass of the loop fills one field or leaves the function, so all six are set once it
    // ends.
    int f[6];
    size_t at = 0;
    const char separators[] = {'-', '-', ' ', ':', ':', '\0'};
    for (int i = 0; i < 6; ++i) {
        size_t start = at;
        long value = 0;
        // At most nine digits are taken, so the value fits an int; a tenth digit then fails the
        // separator check below. Signs are not accepted, which keeps every field at zero or above.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9)
            value = value * 10 + (text[at++] - '0');
        // An empty field refuses the whole text, as in "2024--1 5:0:0".
        if (at == start) return std::nullopt;
        f[i] = static_cast<int>(value);
        if (separators[i] == '\0') {
            // The seconds must end the text; a trailing zone or fraction makes it no date.
            if (at != text.size()) return std::nullopt;
        } else if (at >= text.size() || text[at++] != separators[i]) {
            return std::nullopt;
        }
    }
    const int year = f[0], month = f[1], day = f[2], hour = f[3], minute = f[4], second = f[5];
    // February is let through with 29 days here; the leap year test below refuses the 29th in
    // other years.
    static const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > lengths[month - 1] || hour < 0 || hour > 24 || minute > 59 ||
        second > 59)
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return std::nullopt;
    // Days since 1970-01-01 (proleptic Gregorian).
    const int y = year - (month <= 2);
    // The division truncates toward zero, so negative years are shifted first: January of year 0
    // gives y = -1, era -1 and yoe 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // The year is counted from March, which puts the leap day at its end. For 1970-1-1: y = 1969,
    // era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0 days.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const double days = static_cast<double>(era) * 146097 + doe - 719468;
    // The hour 24 becomes 0 of the same day: "2024-3-1 24:5:0" is five minutes into March 1.
    const double unix = days * 86400 + (hour % 24) * 3600.0 + minute * 60.0 + second;
    return unix - PropertyList::kReferenceDateOffset;
}

std::string text(const PropertyList* value) {
    return value ? KRCloudControllerSend::textValue(*value) : std::string();
}

// Three-way order of two cells. A missing value comes before any present one, and two missing ones
// are equal. Two numbers or two dates compare by value, so 9 comes before 10; any other pair
// compares as text, where "10" comes before "9".
int compareValues(const PropertyList* a, const PropertyList* b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    if ((a->isNumber() && b->isNumber()) || (a->isDate() && b->isDate())) {
        const double x = a->isDate() ? a->asDate() : a->asReal();
        const double y = b->isDate() ? b->asDate() : b->asReal();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return text(a).compare(text(b));
}


}  // namespace

// A reply that is missing, not a dictionary or without an array under "List" gives no records.
// Entries that are not dictionaries are skipped, so the result can be shorter than the list.
std::vector<PropertyList> KRAmbrelCloudController::recordsFromListing(const std::optional<PropertyList>& reply) {
    std::vector<PropertyList> records;
    const PropertyList* list = reply && reply->isDictionary() ? reply->get("List") : nullptr;
    if (!list || !list->isArray()) return records;
    for (const auto& entry : list->asArray()) {
        if (!entry.isDictionary()) continue;
        PropertyList record = entry;
        for (const auto& [source, target] : {std::pair{"created", "createdDate"}, {"modified", "modifiedDate"}}) {
            record.remove(target);  // the dates are ours, parsed from the texts; never the service's own
            const PropertyList* when = record.get(source);
            // A record without a readable text simply has no date, and compareValues then treats
            // it as missing. The pointer leads into the record itself, so it is read for the last
            // time before set() changes the record.
            if (!when || !when->isString()) continue;
            if (auto date = parseServerDate(when->asString())) record.set(target, PropertyList::date(*date));
        }
        records.push_back(std::move(record));
    }
    return records;
}

// Ends a load begun by loadContentFromDatabase, on the main thread. A failed load replaces the old
// records with none, and the flag is lowered in that case too, since no further load starts while
// it is up.
void KRAmbrelCloudController::receiveListing(const std::optional<PropertyList>& reply) {
    contentFromServer_ = recordsFromListing(reply);
    const PropertyList* list = reply && reply->isDictionary() ? reply->get("List") : nullptr;
    // An empty array still counts as an answer; this is what tells "no images" from "no reply".
    listingAnswered_ = list && list->isArray();
    sortForTable();
    checkingContent_ = false;
}

// Starts from the service's order each time, not from the last sorted one. Rows that tie on every
// descriptor therefore keep the order of the listing, and without descriptors the listing is shown
// as it came.
void KRAmbrelCloudController::sortForTable() {
    contentForTable_ = contentFromServer_;
    std::stable_sort(contentForTable_.begin(), contentForTable_.end(),
                     [this](const PropertyList& a, const PropertyList& b) {
                         for (const auto& d : sortDescriptors_) {
                             int order = compareValues(a.get(d.key), b.get(d.key));
                             // The first descriptor that tells the rows apart decides. A
                             // descending one turns the whole order round, so missing values come
                             // last there.
                             if (order != 0) return d.ascending ? order < 0 : order > 0;
                         }
                         // Equal rows must answer false: stable_sort needs a strict ordering.
                         return false;
                     });
    // Row numbers mean other records after sorting, or none in a shorter list. They are cleared
    // before the preview is rebuilt, because updatePreview indexes the table with them unchecked.
    selectedRows_.clear();
    updatePreview();
}

void KRAmbrelCloudController::setSortDescriptors(std::vector<SortDescriptor> descriptors) {
    sortDescriptors_ = std::move(descriptors);
    sortForTable();
}

std::string KRAmbrelCloudController::objectValueForTableColumnRow(const std::string& column, int64_t row) const {
    if (row < 0 || row >= numberOfRowsInTableView()) return {};
    const PropertyList& record = contentForTable_[static_cast<size_t>(row)];
    const PropertyList* value = record.get(column);
    if (column == "contentsize") return value ? VQNumberFormatter::sizeString(value->asInteger()) : std::string();
    return text(value);
}

// Rows outside the table are dropped, which lets updatePreview and deleteTableSelection use
// selectedRows_ as indexes without a check.
void KRAmbrelCloudController::setSelectedRows(std::set<int64_t> rows) {
    selectedRows_.clear();
    for (int64_t row : rows)
        if (row >= 0 && row < numberOfRowsInTableView()) selectedRows_.insert(row);
    updatePreview();
}

void KRAmbrelCloudController::updatePreview() {
    std::vector<PropertyList> records;
    // The set runs in ascending order, so the page shows the images in table order whatever the
    // order of selection.
    for (int64_t row : selectedRows_) records.push_back(contentForTable_[static_cast<size_t>(row)]);
    previewHTML_ = previewPage(records);
    previewBase_ = serviceAddress();
}

// The texts that come from the service (titles, paths) are escaped: a title
// with "<" or "&" would otherwise break the page or run as markup.
std::string KRAmbrelCloudController::previewPage(const std::vector<PropertyList>& records) {
    std::string page = "<!DOCTYPE html>\n<html>\n<body>\n\n<head>\n<style>\n"
                       "p {\n  font-family: \"Lucida Grande\";\n  font-size:9pt;\n}\n"
                       "</style>\n</head>\n";
    for (const auto& record : records) {
        const std::string title = text(record.get("title"));
        const PropertyList* path = record.get("path");
        const std::string width = encodeForXML(text(record.get("width")));
        const std::string height = encodeForXML(text(record.get("height")));
        // Escaped once to stand inside the src attribute of the image tag.
        const std::string address = encodeForXML(
            publicAddress(text(record.get("ID")), text(record.get("passkey")), text(record.get("type"))));
        const std::string attributes = " src=\"" + address + "\" width=\"" + width + "\" height=\"" + height + "\"";
        page += "<p>\n";
        page += title.empty() ? "<b>No title</b>\n" : "<b>Title</b> : " + encodeForXML(title) + "<br>\n";
        // A record with an empty path still gets the path line; only a missing one reads "No
        // path". For the title, empty and missing are treated alike.
        page += path ? "<b>Path name</b> : " + encodeForXML(text(path)) + "<br>\n" : "<b>No path</b><br>\n";
        page += "<b>Dimension</b> " + height + " x " + width + "<br>\n";
        page += "<b>Size</b> : " + VQNumberFormatter::sizeString(record.get("contentsize")
                                                                     ? record.get("contentsize")->asInteger()
                                                                     : 0) +
                "<br>";
        // The attributes are escaped a second time here, so that the page shows the tag as text to
        // copy. An "&" in the address is "&amp;amp;" in this line, reads as "&amp;" on screen, and
        // is right once pasted into a page.
        page += "<b>HTML link</b> : &ltimg" + encodeForXML(attributes) + "&gt<br>";
        page += "</p>\n";
        page += "<img" + attributes + ">\n\n";
    }
    page += "</body>\n</html>\n";
    return page;
}
