/*
 * Puts the rows of a map table on the general pasteboard and reads key and value columns back from
 * it. Writing stores the same text under two text types and builds a list of column entries under
 * a third; reading looks only at that third type. Both directions agree on the entry's dictionary
 * layout and on the name and type pairs "String"/"String" for keys and "Value"/"Ascii" for values,
 * so a change to one side must be made to the other.
 */
#include "app/Settings/InputControllers/KRMapTablePasteboard.h"

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "platform/UI/Application.h"

namespace {

constexpr const char* kColumnDataType = "AmbrelData";
constexpr const char* kTabularTextType = "public.utf8-tab-separated-values-text";

platform::PropertyList columnEntry(const char* name, const char* type, const std::vector<std::string>& texts) {
    platform::PropertyList strings = platform::PropertyList::array();
    for (const auto& t : texts) strings.push(platform::PropertyList::string(t));
    // The texts travel archived, the form other copies of columns use.
    return platform::PropertyList::dictionary(
        {{"Properties", platform::PropertyList::dictionary({{"Name", platform::PropertyList::string(name)},
                                                            {"Type", platform::PropertyList::string(type)}})},
         {"Strings", platform::PropertyList::data(platform::SequentialArchive::encode(strings))}});
}

// The texts of a column entry of the given name and type; none when the
// element is not such an entry or its texts cannot be read.
std::optional<std::vector<std::string>> textsOfEntry(const platform::PropertyList& element, const char* name,
                                                     const char* type) {
    const platform::PropertyList* properties = element.isDictionary() ? element.get("Properties") : nullptr;
    if (!properties || !properties->isDictionary()) return std::nullopt;
    const platform::PropertyList* n = properties->get("Name");
    const platform::PropertyList* t = properties->get("Type");
    // Name and type must both match exactly, so a column named "Value" with another type is passed
    // over.
    if (!n || !t || !n->isString() || !t->isString() || n->asString() != name || t->asString() != type)
        return std::nullopt;
    const platform::PropertyList* stored = element.get("Strings");
    if (!stored) return std::nullopt;
    std::optional<platform::PropertyList> strings = *stored;
    if (stored->isData()) {
        // The data table's column copies carry their texts as a property list.
        strings = platform::SequentialArchive::decode(stored->asData());
        // The archive form is tried first; data that does not decode to an array there gets a
        // second try as a property list.
        if (!strings || !strings->isArray()) strings = platform::PropertyListCodec::fromData(stored->asData());
    }
    if (!strings || !strings->isArray()) return std::nullopt;
    std::vector<std::string> texts;
    // An element that is not a string becomes an empty text instead of being dropped, so later
    // rows keep their positions: "a", 5, "b" gives "a", "", "b".
    for (const platform::PropertyList& s : strings->asArray()) texts.push_back(s.isString() ? s.asString() : std::string());
    return texts;
}

}  // namespace

void KRMapTablePasteboard::write(const std::string& text, const Texts& keys, const Texts& values, bool withKeys,
                                 bool withValues) {
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({kTabularTextType, platform::Pasteboard::kStringType, kColumnDataType});
    board->setStringForType(text, kTabularTextType);
    board->setStringForType(text, platform::Pasteboard::kStringType);
    platform::PropertyList entries = platform::PropertyList::array();
    // A copy with only one of the columns cannot be read back by read(), which asks for both and
    // otherwise shows its alert.
    if (withKeys) entries.push(columnEntry("String", "String", keys));
    if (withValues) entries.push(columnEntry("Value", "Ascii", values));
    board->setPropertyListForType(entries, kColumnDataType);
}

std::optional<KRMapTablePasteboard::Columns> KRMapTablePasteboard::read(const std::string& missingColumnsAlert) {
    auto data = platform::Pasteboard::generalPasteboard()->dataForType(kColumnDataType);
    if (!data) {
        platform::Application::beep();
        return std::nullopt;
    }
    auto list = platform::PropertyListCodec::fromData(*data);
    if (!list || !list->isArray()) return std::nullopt;
    std::optional<Texts> keys, values;
    for (const platform::PropertyList& element : list->asArray()) {
        // Entries may come in either order and others are ignored. With several matches the last
        // readable one wins, since an unreadable entry leaves the earlier result in place.
        if (auto k = textsOfEntry(element, "String", "String")) keys = std::move(k);
        if (auto v = textsOfEntry(element, "Value", "Ascii")) values = std::move(v);
    }
    // A column that is present but has no texts still counts as found; only an absent or
    // unreadable one ends here.
    if (!keys || !values) {
        KRFloatingAlert::createAlertWithStringForView(missingColumnsAlert, nullptr);
        platform::Application::beep();
        return std::nullopt;
    }
    // The lengths are not compared, so 3 keys and 2 values are returned as they are.
    return Columns{std::move(*keys), std::move(*values)};
}
