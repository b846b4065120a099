/*
 * Keeps settings in one process-wide store of three maps behind a single mutex: plain values,
 * property lists and defaults. Setters sort a value by its kind and drop the key from the other
 * map of set values, so the newest kind wins. Typed getters go through one lookup that copies the
 * value out under the lock. Loading merges a file over what is in memory, and saving writes a
 * snapshot of what was set, without the defaults. The mutex is not recursive, so a function that
 * calls another one here must not hold it.
 */
#include "platform/Settings/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/PropertyList/PropertyListCodec.h"

namespace platform {
namespace {

struct Store {
    std::mutex lock;
    std::map<std::string, Settings::Value> values;
    std::map<std::string, Settings::Value> defaults;
    // Values of the other property-list kinds; a key is in one map at most.
    std::map<std::string, PropertyList> lists;
};

// None means the value is of another kind and belongs in the lists map. A number is held as a
// double from here on, and goes back out as a real.
std::optional<Settings::Value> asSimpleValue(const PropertyList& v) {
    if (v.isString()) return Settings::Value(v.asString());
    if (v.isBoolean()) return Settings::Value(v.asBool());
    if (v.isNumber()) return Settings::Value(v.asReal());
    return std::nullopt;
}

PropertyList asPropertyList(const Settings::Value& value) {
    if (auto* text = std::get_if<std::string>(&value)) return PropertyList::string(*text);
    if (auto* flag = std::get_if<bool>(&value)) return PropertyList::boolean(*flag);
    // Text and flag are ruled out above, so the variant must hold the double and this get cannot
    // throw.
    return PropertyList::real(std::get<double>(value));
}

Store& store() {
    // Never destroyed: a detached thread (the pre-release check) may still
    // read a setting while the process's statics are torn down.
    static Store& s = *new Store;
    return s;
}

// Gives none both for a key without a value and for one of another type. With the text "5" set and
// a default of 12.0, number() finds the text first and answers 0.0, not 12.0.
template <class T>
std::optional<T> lookup(const std::string& key) {
    auto v = Settings::value(key);
    if (v)
        if (const T* p = std::get_if<T>(&*v)) return *p;
    return std::nullopt;
}

void put(const std::string& key, Settings::Value value) {
    auto& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    // Both steps happen under one lock, so no reader can find the key in both maps or in neither.
    s.lists.erase(key);
    s.values[key] = std::move(value);
}

}  // namespace

void Settings::setString(const std::string& key, const std::string& value) { put(key, value); }
void Settings::setNumber(const std::string& key, double value) { put(key, value); }
void Settings::setBool(const std::string& key, bool value) { put(key, value); }

void Settings::setPropertyList(const std::string& key, const PropertyList& value) {
    // This has to run before the lock below is taken, because put() takes the same mutex and would
    // otherwise deadlock.
    if (auto simple = asSimpleValue(value)) return put(key, std::move(*simple));
    auto& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    s.values.erase(key);
    s.lists[key] = value;
}

void Settings::setStrings(const std::string& key, const std::vector<std::string>& values) {
    // An array is never a simple value, so it ends up in the lists map. An empty vector is stored
    // too: strings() then answers the same as for an unset key, but propertyList() gives an empty
    // array.
    PropertyList list = PropertyList::array();
    for (const std::string& v : values) list.push(PropertyList::string(v));
    setPropertyList(key, list);
}

std::vector<std::string> Settings::strings(const std::string& key) {
    std::vector<std::string> texts;
    const std::optional<PropertyList> value = propertyList(key);
    if (!value || !value->isArray()) return texts;
    // An array of "a", 3 and "b" gives "a" and "b", in that order.
    for (const PropertyList& entry : value->asArray())
        if (entry.isString()) texts.push_back(entry.asString());
    return texts;
}

void Settings::remove(const std::string& key) {
    auto& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    // The caller does not say which kind the key holds, so both maps are cleared of it.
    s.values.erase(key);
    s.lists.erase(key);
}

// The inner block ends the lock before value() takes it again. A set list is found first, then a
// set simple value, then the default.
std::optional<PropertyList> Settings::propertyList(const std::string& key) {
    {
        auto& s = store();
        std::lock_guard<std::mutex> guard(s.lock);
        if (auto it = s.lists.find(key); it != s.lists.end()) return it->second;
    }
    if (auto v = value(key)) return asPropertyList(*v);
    return std::nullopt;
}

std::optional<Settings::Value> Settings::value(const std::string& key) {
    auto& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    if (auto it = s.values.find(key); it != s.values.end()) return it->second;
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
    return std::nullopt;
}

std::string Settings::string(const std::string& key) { return lookup<std::string>(key).value_or(std::string()); }
double Settings::number(const std::string& key) { return lookup<double>(key).value_or(0.0); }
bool Settings::boolean(const std::string& key) { return lookup<bool>(key).value_or(false); }

void Settings::registerDefaults(const std::map<std::string, Value>& defaults) {
    auto& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    // Adds to the defaults registered earlier; for a key given twice the later one stays.
    for (const auto& [key, value] : defaults) s.defaults[key] = value;
}

std::string Settings::userFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // Only an absolute path counts. With XDG_CONFIG_HOME as "cfg" and HOME as "/home/u", the
    // folder is /home/u/.config; an unset or empty HOME gives /tmp/.config.
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home && *home ? home : "/tmp") / ".config";
    }
    return (folder / "ambrel" / "preferences.plist").string();
}

bool Settings::loadFile(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    // A pipe, a socket or a device in the file's place is refused (reading
    // it could hang the program before it does anything), as is a folder.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "The preferences file \"" + path + "\" is not a regular file; it was not read.";
        return false;
    }
    auto plist = PropertyListCodec::readFile(path);
    if (!plist || !plist->isDictionary()) {
        if (error) *error = "The preferences file \"" + path + "\" could not be read: " +
                            (plist ? std::string("it holds no dictionary") : PropertyListCodec::lastError());
        return false;
    }
    // The entries are sorted into local maps first, so the store's lock is not held while the file
    // is read and decoded.
    std::map<std::string, Value> read;
    std::map<std::string, PropertyList> lists;
    for (const auto& [key, v] : plist->entries()) {
        if (auto simple = asSimpleValue(v)) read[key] = std::move(*simple);
        else lists[key] = v;
    }
    auto& s = store();
    // One lock spans both loops, so other threads see either none or all of the file's values.
    // Keys the file lacks keep what they had: with a=1 and b=2 in memory and an array for b in the
    // file, a stays 1 and b moves to the lists.
    std::lock_guard<std::mutex> guard(s.lock);
    for (auto& [key, value] : read) {
        s.lists.erase(key);
        s.values[key] = std::move(value);
    }
    for (auto& [key, value] : lists) {
        s.values.erase(key);
        s.lists[key] = std::move(value);
    }
    return true;
}

bool Settings::saveFile(const std::string& path, std::string* error) {
    PropertyList::Dictionary entries;
    {
        // Copies everything under the lock and releases it before touching the disk, so a slow
        // write does not hold up other threads' reads.
        auto& s = store();
        std::lock_guard<std::mutex> guard(s.lock);
        for (const auto& [key, value] : s.values) entries.emplace_back(key, asPropertyList(value));
        for (const auto& [key, value] : s.lists) entries.emplace_back(key, value);
    }
    std::error_code ec;
    // The result is not checked here: if the folder could not be made, the write below fails and
    // its message is the one reported.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (PropertyListCodec::writeFile(path, PropertyList::dictionary(std::move(entries)))) return true;
    if (error) *error = "The preferences could not be saved to \"" + path + "\": " + PropertyListCodec::lastError();
    return false;
}

void Settings::resetForTesting() {
    auto& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    s.values.clear();
    s.lists.clear();
}

}  // namespace platform
