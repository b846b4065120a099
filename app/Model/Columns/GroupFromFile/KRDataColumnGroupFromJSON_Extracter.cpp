/*
 * Turns the steps of a JSON path into a chain of lookups and leads a document object through it,
 * one step at a time. Each step gives a node of the same document or null, and null passes through
 * the remaining steps. Nodes are handed on as pointers and not copied, so a result must not
 * outlive the document. The text form of a path is made from the steps directly, without a chain.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Extracter.h"

namespace {
// Points into the step, so it is valid only while the step lives. A non-text value counts as
// missing, but an empty text does not.
const std::string* stepText(const platform::PropertyList& step, const char* key) {
    const platform::PropertyList* v = step.get(key);
    return v && v->isString() ? &v->asString() : nullptr;
}
}  // namespace

const platform::PropertyList* KRDataColumnGroupFromJSON_RequireToBeDictionary::extractFrom(
    const platform::PropertyList* object) const {
    return object && object->isDictionary() ? object : nullptr;
}

const platform::PropertyList* KRDataColumnGroupFromJSON_RequireToBeArray::extractFrom(
    const platform::PropertyList* object) const {
    return object && object->isArray() ? object : nullptr;
}

const platform::PropertyList* KRDataColumnGroupFromJSON_ExtractNamed::extractFrom(
    const platform::PropertyList* object) const {
    if (!object || !object->isDictionary()) return nullptr;
    const platform::PropertyList* member = object->get(name_);
    return member && accepts(*member) ? member : nullptr;
}

KRDataColumnGroupFromJSON_Extracter::Chain KRDataColumnGroupFromJSON_Extracter::createExtracters(
    const platform::PropertyList::Array& steps, size_t from) {
    Chain chain;
    // A start at or past the end gives an empty chain. For "{} : [rows] : {} : price", starting at
    // 2 gives a dictionary check and then the lookup of "price".
    for (size_t i = from; i < steps.size(); ++i) {
        const std::string* type = stepText(steps[i], "Type");
        const std::string* name = stepText(steps[i], "Name");
        const std::string kind = type ? *type : std::string();
        // A name decides between looking a member up and merely checking the kind of the object
        // already at hand.
        if (name) {
            if (kind == "Array")
                chain.push_back(std::make_unique<KRDataColumnGroupFromJSON_ExtractNamedArray>(*name));
            else if (kind == "Dictionary")
                chain.push_back(std::make_unique<KRDataColumnGroupFromJSON_ExtractNamedDictionary>(*name));
            else if (kind == "Value")
                chain.push_back(std::make_unique<KRDataColumnGroupFromJSON_ExtractNamedValue>(*name));
            else
                break;
        } else if (kind == "Dictionary") {
            chain.push_back(std::make_unique<KRDataColumnGroupFromJSON_RequireToBeDictionary>());
        } else if (kind == "Array") {
            chain.push_back(std::make_unique<KRDataColumnGroupFromJSON_RequireToBeArray>());
        } else {
            // The steps before this one are kept, so run gives the node they reach.
            break;
        }
    }
    return chain;
}

const platform::PropertyList* KRDataColumnGroupFromJSON_Extracter::run(const Chain& chain,
                                                                        const platform::PropertyList* object) {
    // There is no early exit, so each extractFrom must accept null.
    for (const Ptr& step : chain) object = step->extractFrom(object);
    return object;
}

std::string KRDataColumnGroupFromJSON_Extracter::createStringFromPath(const platform::PropertyList& path) {
    std::string text;
    if (!path.isArray()) return text;
    for (const platform::PropertyList& step : path.asArray()) {
        if (!step.isDictionary()) continue;
        const std::string* type = stepText(step, "Type");
        const std::string* name = stepText(step, "Name");
        const std::string n = name ? *name : std::string();
        // Steps without a name still show their brackets, as in "{} : [rows] : {} : price".
        if (!text.empty()) text += " : ";
        if (type && *type == "Array")
            text += "[" + n + "]";
        else if (type && *type == "Dictionary")
            text += "{" + n + "}";
        else
            text += n;
    }
    return text;
}
