#include "platform/Settings/Settings.h"

#include <mutex>

namespace platform {
namespace {

struct Store {
    std::mutex lock;
    std::map<std::string, Settings::Value> values;
    std::map<std::string, Settings::Value> defaults;
};

Store& store() {
    static Store s;
    return s;
}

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
    s.values[key] = std::move(value);
}

}  // namespace

void Settings::setString(const std::string& key, const std::string& value) { put(key, value); }
void Settings::setNumber(const std::string& key, double value) { put(key, value); }
void Settings::setBool(const std::string& key, bool value) { put(key, value); }

void Settings::remove(const std::string& key) {
    auto& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    s.values.erase(key);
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
    for (const auto& [key, value] : defaults) s.defaults[key] = value;
}

void Settings::resetForTesting() {
    auto& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    s.values.clear();
}

}  // namespace platform
