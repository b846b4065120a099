#pragma once
// One node of the JSON viewer's tree: a key and a value of one kind (text,
// number, array, dictionary). Children are made on first request and kept,
// so a large document builds only the rows that were shown.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KRJSONDebugEntry {
public:
    virtual ~KRJSONDebugEntry() = default;
    // The entry for a value; none for kinds without one (dates, data).
    static std::shared_ptr<KRJSONDebugEntry> createWithKeyParentObject(std::string key, const KRJSONDebugEntry* parent,
                                                                       const platform::PropertyList& object);

    const std::string& key() const { return key_; }
    const KRJSONDebugEntry* parent() const { return parent_; }
    virtual std::string valueString() const { return {}; }
    virtual int64_t numberOfChildren() const { return 0; }
    virtual bool isExpandable() const { return false; }
    virtual bool isValue() const { return false; }
    virtual bool isArray() const { return false; }
    virtual std::shared_ptr<KRJSONDebugEntry> objectAtIndex(int64_t) const { return nullptr; }

    // The array entries among the ancestors, nearest first.
    std::vector<const KRJSONDebugEntry*> parentArrays() const;
    // The keys from the root down, leaving out the root's and array elements'.
    std::vector<std::string> path() const;
    // One step per entry from the root down: "Type" ("Array", "Dictionary"
    // or "Value") and, below a dictionary, "Name".
    std::vector<platform::PropertyList> accessPath() const;

protected:
    KRJSONDebugEntry(std::string key, const KRJSONDebugEntry* parent) : key_(std::move(key)), parent_(parent) {}
    virtual const char* typeName() const = 0;

private:
    std::string key_;
    const KRJSONDebugEntry* parent_;
};

class KRJSONDebugSingle : public KRJSONDebugEntry {
public:
    KRJSONDebugSingle(std::string key, const KRJSONDebugEntry* parent, std::string text)
        : KRJSONDebugEntry(std::move(key), parent), str_(std::move(text)) {}
    std::string valueString() const override { return str_; }
    bool isValue() const override { return true; }

protected:
    const char* typeName() const override { return "Value"; }

private:
    std::string str_;
};

class KRJSONDebugNumber : public KRJSONDebugEntry {
public:
    KRJSONDebugNumber(std::string key, const KRJSONDebugEntry* parent, platform::PropertyList value)
        : KRJSONDebugEntry(std::move(key), parent), value_(std::move(value)) {}
    std::string valueString() const override;
    bool isValue() const override { return true; }

protected:
    const char* typeName() const override { return "Value"; }

private:
    platform::PropertyList value_;
};

class KRJSONDebugArray : public KRJSONDebugEntry {
public:
    KRJSONDebugArray(std::string key, const KRJSONDebugEntry* parent, platform::PropertyList array);
    std::string valueString() const override;
    int64_t numberOfChildren() const override { return static_cast<int64_t>(array_.size()); }
    bool isExpandable() const override { return true; }
    bool isArray() const override { return true; }
    std::shared_ptr<KRJSONDebugEntry> objectAtIndex(int64_t index) const override;

protected:
    const char* typeName() const override { return "Array"; }

private:
    platform::PropertyList array_;
    mutable std::vector<std::shared_ptr<KRJSONDebugEntry>> haveBeenCreated_;
};

class KRJSONDebugDictionary : public KRJSONDebugEntry {
public:
    KRJSONDebugDictionary(std::string key, const KRJSONDebugEntry* parent, platform::PropertyList dictionary);
    std::string valueString() const override;
    int64_t numberOfChildren() const override { return static_cast<int64_t>(keyOrder_.size()); }
    bool isExpandable() const override { return true; }
    std::shared_ptr<KRJSONDebugEntry> objectAtIndex(int64_t index) const override;

protected:
    const char* typeName() const override { return "Dictionary"; }

private:
    std::vector<std::string> keyOrder_;
    platform::PropertyList dictionary_;
    mutable std::map<std::string, std::shared_ptr<KRJSONDebugEntry>> haveBeenCreated_;
};
