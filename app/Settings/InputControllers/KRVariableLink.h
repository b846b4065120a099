#pragma once
// A variable of the document as the settings and the document's questions
// see it: a node of the dependency graph with a name, a kind, the kind of
// value it gives, its place among group markers and, for a parameter, its
// value. The variable base answers it; it sits above the settings, which
// know variables only through this class.
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"

class KRVariableLink : public KRDependencyBase {
public:
    virtual const std::string& name() const = 0;
    // The stored "Type" of the kind ("Text Block", ...).
    virtual std::string type() const = 0;
    // The kind of value the variable gives (a scheme's "Marker Scheme", ...).
    virtual std::string returnType() const = 0;
    // 0 a variable, 1 a group start, 2 a group end.
    virtual int32_t collapserType() const = 0;
    // Its settings give a usable value (a valid name, a value of its kind).
    virtual bool isValid() const = 0;

    // Parameters: a variable that gives a number, a text or a date by name.
    virtual bool isParameter() const { return false; }
    virtual bool isNumber() const { return false; }
    virtual bool isString() const { return false; }
    virtual bool isDate() const { return false; }
    // The number (a date as seconds since 1970); NaN without one.
    virtual double valueOfVariable() const { return std::numeric_limits<double>::quiet_NaN(); }
    virtual std::string valueOfString() const { return {}; }
    // The number that identifies the variable in its document; 0 without one.
    virtual int64_t variableSerialNumber() const { return 0; }
    // A text set variable: the texts chosen; none for other kinds.
    virtual std::optional<std::set<std::string>> includedTextSet() { return std::nullopt; }
};
