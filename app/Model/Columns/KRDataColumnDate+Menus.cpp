// The items of the date column's menu settings: the tags of the tag tables
// that the converters and formatters read, with titles for the pop-ups.
// A tag a pop-up does not list cannot be chosen in it, so every tag that
// format detection or a default picks is listed.
#include <map>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace {

using Entries = std::vector<KRMenuEntry>;

KRMenuEntry item(const char* title, int32_t tag) { return KRMenuEntry{std::string(title), tag}; }

Entries fullDates() {
    Entries out;
    for (int32_t tag : {1, 2, 3, 4, 5, 6, 7, 0, 10, 11, 12, 13, 14, 15, 16, 0, 20, 21, 22, 23, 24}) {
        // The month-first, day-first and year-first days are kept apart.
        if (tag == 0) out.push_back(KRMenuEntry::separator());
        else out.push_back(KRMenuEntry{KRDataColumnDate::patternForFullDateDayTagTimeTag(tag, 1), tag});
    }
    return out;
}

Entries timesOfDay() {
    return {item("No time", 1), item("h:m a", 2), item("H:m", 3), item("H:m:s", 4), item("h:m:s a", 5), item("H:m:s.S", 6)};
}

Entries fixedYearDays() {
    return {item("M/d", 1),  item("M-d", 2),  item("MMM-d", 3), item("MMM d", 4),
            KRMenuEntry::separator(), item("d/M", 10), item("d-M", 11), item("d-MMM", 12), item("d MMM", 13)};
}

Entries timesOnADay() {
    Entries out;
    for (int32_t tag : {1, 3, 2, 4, 5, 6}) {
        std::string description;
        KRDataColumnDate::patternForFixedYearAndDayDateTimeTag(tag, &description);
        // Tags 1 and 3 read the same texts; 3 with the faster reader.
        if (tag == 3) description += " (24 hours)";
        out.push_back(KRMenuEntry{description, tag});
    }
    return out;
}

Entries displays() {
    return {item("As typed", 1),
            KRMenuEntry::separator(),
            item("yyyy/M/d", 2),
            item("yyyy/M", 3),
            item("M/d", 4),
            item("d/M", 5),
            item("yyyy/M/d H:mm", 6),
            item("yyyy/M/d H:mm:ss", 7),
            item("M/d H:mm:ss", 8),
            item("d/M H:mm:ss", 9),
            item("d MMMM 'yy", 10),
            item("MMMM d 'yy", 11),
            item("d MMMM", 12),
            item("MMMM d", 13),
            KRMenuEntry::separator(),
            item("Pattern (ICU Output)", 40)};
}

std::map<std::string, KRMenuDescription> allDescriptions() {
    auto shared = [](Entries entries) { return std::make_shared<const Entries>(std::move(entries)); };
    const KRMenuDescription times = shared(timesOfDay());
    return {
        {"Date Type", shared({item("Full date", 1), item("Pattern", 2), item("Date and fixed year", 3),
                              item("Pattern and fixed year", 4), item("Time on a fixed day", 5),
                              item("Units since a date", 6), item("Expression date", 7)})},
        {"Full Format Date", shared(fullDates())},
        {"Full Format Time", times},
        // Hours from GMT added to what the pattern reads.
        {"Full Format ICU Time Zone", shared({item("GMT", 1), item("GMT-5 (EST)", 2), item("GMT-6 (CST)", 3),
                                              item("GMT-7 (MST)", 4), item("GMT-8 (PST)", 5),
                                              KRMenuEntry::separator(), item("Hours from GMT", 100)})},
        {"Fixed Year Date", shared(fixedYearDays())},
        {"Fixed Year Time", times},
        {"No Date Time", shared(timesOnADay())},
        // Each tag is the seconds of one unit.
        {"Time Since Unit", shared({item("Seconds", 1), item("Minutes", 60), item("Hours", 3600), item("Days", 86400),
                                    item("Weeks", 604800), item("Years (365.25 days)", 31557600)})},
        {"Display Format", shared(displays())},
        {"Localization", shared({item("English", 1), item("German", 2), item("French", 3), item("Spanish", 4),
                                 item("Italian", 5), item("Swedish", 6), item("Portuguese", 7), item("Dutch", 8),
                                 item("Japanese", 9), item("Norwegian", 10), item("Finnish", 11), item("Danish", 12),
                                 item("Korean", 13), item("Russian", 14), item("Polish", 15), item("Icelandic", 16),
                                 item("Chinese", 17)})},
    };
}

}  // namespace

KRMenuDescription KRDataColumnDate::menuDescriptionFor(const std::string& key) {
    static const std::map<std::string, KRMenuDescription> descriptions = allDescriptions();
    const auto it = descriptions.find(key);
    return it == descriptions.end() ? nullptr : it->second;
}
