/*
 * Implements the storage interface on a map from names to typed values, so that its helpers can be
 * tested without a file. The Store() overloads pass through put(), which also records the order of
 * first storing, and the typed reads pass through get(). Nothing is converted between types: an
 * entry comes back only as the type it was stored as.
 */
#pragma once
// A storage of named entries kept in memory, to exercise the interface.
#include <map>
#include <variant>

#include "core/DataFile/QXDataStorage.h"

class QXMemoryStorage : public QXDataStorage {
public:
    using Entry = std::variant<QXDoubleArray, QXFloatArray, QXIntArray, QXCharArray, QXUCharArray, QXShortIntArray,
                               QXUShortIntArray, std::string>;
    // Holds the same names as order, and put() keeps the two in step. Both are public, so adding
    // to one directly would break that.
    std::map<std::string, Entry> entries;
    // Needed because the map sorts its names, while AllVariableNames() reports them as they came.
    std::vector<std::string> order;  // names in the order they were stored
    // Lets a test count how often its calls asked for a flush.
    int flushes = 0;

    QXList<std::string> AllVariableNames() const override {
        QXMutableList<std::string> names(int64_t(order.size()));
        for (size_t i = 0; i < order.size(); ++i) names(int64_t(i)) = order[i];
        return names;
    }
    bool Contains(const std::string& name) const override { return entries.count(name) > 0; }
    // A single number becomes a one-element array, so ReadDoubleArray() finds it too.
    void Store(double number, const std::string& name) override { put(name, QXDoubleArray{number}); }
    void Store(const QXDoubleArray& a, const std::string& name) override { put(name, a); }
    void Store(const QXFloatArray& a, const std::string& name) override { put(name, a); }
    void Store(const QXIntArray& a, const std::string& name) override { put(name, a); }
    void Store(const QXCharArray& a, const std::string& name) override { put(name, a); }
    void Store(const QXUCharArray& a, const std::string& name) override { put(name, a); }
    void Store(const QXShortIntArray& a, const std::string& name) override { put(name, a); }
    void Store(const QXUShortIntArray& a, const std::string& name) override { put(name, a); }
    void Store(const std::string& text, const std::string& name) override { put(name, text); }
    // False both for a missing name and for an entry that is not a text.
    bool HoldsText(const std::string& name) const override {
        auto it = entries.find(name);
        return it != entries.end() && std::holds_alternative<std::string>(it->second);
    }
    void Flush() override { ++flushes; }
    QXDoubleArray ReadDoubleArray(const std::string& name) const override { return get<QXDoubleArray>(name); }
    QXFloatArray ReadFloatArray(const std::string& name) const override { return get<QXFloatArray>(name); }
    QXIntArray ReadIntArray(const std::string& name) const override { return get<QXIntArray>(name); }
    QXCharArray ReadCharArray(const std::string& name) const override { return get<QXCharArray>(name); }
    QXUCharArray ReadUCharArray(const std::string& name) const override { return get<QXUCharArray>(name); }
    QXShortIntArray ReadShortIntArray(const std::string& name) const override { return get<QXShortIntArray>(name); }
    QXUShortIntArray ReadUShortIntArray(const std::string& name) const override {
        return get<QXUShortIntArray>(name);
    }
    std::string ReadString(const std::string& name) const override { return get<std::string>(name); }

private:
    void put(const std::string& name, Entry value) {
        // This test must come before the insertion, after which the name would always be found.
        // Storing a name again replaces its value, even by one of another type, but keeps its
        // first place in order.
        if (!entries.count(name)) order.push_back(name);
        entries.insert_or_assign(name, std::move(value));
    }
    template <class T>
    T get(const std::string& name) const {
        auto it = entries.find(name);
        // A missing name and an entry of another type look the same to the caller: an empty array
        // or text, with no message. Floats read as doubles, for example, give an empty array.
        if (it == entries.end() || !std::holds_alternative<T>(it->second)) return T();
        return std::get<T>(it->second);
    }
};
