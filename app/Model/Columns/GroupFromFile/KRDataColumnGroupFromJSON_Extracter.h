#pragma once
// One step of a JSON path turned into a lookup: from the object at one
// nesting level to the object at the next, or to none when the document does
// not have that shape there. None always maps to none; nothing is reported.
//
// A path is an array of step dictionaries, root first: "Type" is
// "Dictionary", "Array" or "Value", and "Name" (only for a node held in a
// dictionary) the key it is found under.
#include <memory>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KRDataColumnGroupFromJSON_Extracter {
public:
    using Ptr = std::unique_ptr<const KRDataColumnGroupFromJSON_Extracter>;
    using Chain = std::vector<Ptr>;
    virtual ~KRDataColumnGroupFromJSON_Extracter() = default;
    // The base hands its input back.
    virtual const platform::PropertyList* extractFrom(const platform::PropertyList* object) const { return object; }
    virtual std::string description() const { return ""; }

    // The chain for steps [from, end) of a path: a step of an unknown type,
    // or a nameless "Value" (an array element or the root taken as it is),
    // ends the chain there.
    static Chain createExtracters(const platform::PropertyList::Array& steps, size_t from = 0);
    // Applies a chain in order; an empty chain gives the object itself.
    static const platform::PropertyList* run(const Chain& chain, const platform::PropertyList* object);
    // The path's text form: "{}" and "[name]" for containers, the name for a
    // value, " : " between steps; elements that are no step are skipped.
    static std::string createStringFromPath(const platform::PropertyList& path);
};

class KRDataColumnGroupFromJSON_RequireToBeDictionary : public KRDataColumnGroupFromJSON_Extracter {
public:
    const platform::PropertyList* extractFrom(const platform::PropertyList* object) const override;
    std::string description() const override { return "Req : {}"; }
};

class KRDataColumnGroupFromJSON_RequireToBeArray : public KRDataColumnGroupFromJSON_Extracter {
public:
    const platform::PropertyList* extractFrom(const platform::PropertyList* object) const override;
    std::string description() const override { return "Req : []"; }
};

// The named steps look the name up in a dictionary and check the kind found.
class KRDataColumnGroupFromJSON_ExtractNamed : public KRDataColumnGroupFromJSON_Extracter {
public:
    explicit KRDataColumnGroupFromJSON_ExtractNamed(std::string name) : name_(std::move(name)) {}
    const platform::PropertyList* extractFrom(const platform::PropertyList* object) const override;

protected:
    virtual bool accepts(const platform::PropertyList& member) const = 0;
    std::string name_;
};

class KRDataColumnGroupFromJSON_ExtractNamedArray : public KRDataColumnGroupFromJSON_ExtractNamed {
public:
    using KRDataColumnGroupFromJSON_ExtractNamed::KRDataColumnGroupFromJSON_ExtractNamed;
    std::string description() const override { return "Req : [" + name_ + "]"; }

protected:
    bool accepts(const platform::PropertyList& member) const override { return member.isArray(); }
};

class KRDataColumnGroupFromJSON_ExtractNamedDictionary : public KRDataColumnGroupFromJSON_ExtractNamed {
public:
    using KRDataColumnGroupFromJSON_ExtractNamed::KRDataColumnGroupFromJSON_ExtractNamed;
    std::string description() const override { return "Req : {" + name_ + "}"; }

protected:
    bool accepts(const platform::PropertyList& member) const override { return member.isDictionary(); }
};

// Numbers (true and false among them) and texts; null and containers give none.
class KRDataColumnGroupFromJSON_ExtractNamedValue : public KRDataColumnGroupFromJSON_ExtractNamed {
public:
    using KRDataColumnGroupFromJSON_ExtractNamed::KRDataColumnGroupFromJSON_ExtractNamed;
    std::string description() const override { return "Req : " + name_; }

protected:
    bool accepts(const platform::PropertyList& member) const override {
        return member.isNumber() || member.isBoolean() || member.isString();
    }
};
