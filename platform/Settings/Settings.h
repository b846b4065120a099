#pragma once
// A small process-wide settings store: text, number and yes/no values by
// key, and property-list values (arrays, dictionaries, dates, data) kept as
// they are. A key that was never set answers its registered default, else the
// type's empty value. Safe to use from any thread. The values set (not the
// defaults) persist in a property-list file, by default "preferences.plist"
// in the user's configuration folder ($XDG_CONFIG_HOME/ambrel, else
// ~/.config/ambrel); the program loads it at start and saves after changes.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {

class Settings {
public:
    using Value = std::variant<std::string, double, bool>;

    static void setString(const std::string& key, const std::string& value);
    static void setNumber(const std::string& key, double value);
    static void setBool(const std::string& key, bool value);
    // Any property-list value; a text, number or yes/no goes to its own kind.
    static void setPropertyList(const std::string& key, const PropertyList& value);
    // A list of texts, kept as an array property list.
    static void setStrings(const std::string& key, const std::vector<std::string>& values);
    // Removes the key's own value; it answers its default again.
    static void remove(const std::string& key);

    // A value of another type than asked for counts as missing.
    static std::string string(const std::string& key);
    static double number(const std::string& key);
    static bool boolean(const std::string& key);
    static std::optional<Value> value(const std::string& key);
    // The texts of an array value, its other entries left out; empty for a
    // value that is no array, and for none.
    static std::vector<std::string> strings(const std::string& key);
    // The key's value as a property list, whatever its kind; none when unset.
    static std::optional<PropertyList> propertyList(const std::string& key);

    // Defaults: answered for keys without a value of their own.
    static void registerDefaults(const std::map<std::string, Value>& defaults);
    // The user's preferences file.
    static std::string userFile();
    // Reads the values of a preferences file over the ones in memory. A
    // missing file is no error (nothing set yet); an unreadable or damaged
    // one answers false with the reason in *error and changes nothing.
    static bool loadFile(const std::string& path, std::string* error = nullptr);
    // Writes every value set, beside the old file and renamed into place, so
    // a failed save leaves the earlier preferences whole.
    static bool saveFile(const std::string& path, std::string* error = nullptr);

    // Forgets every value set (defaults stay); for tests.
    static void resetForTesting();
};

}  // namespace platform
