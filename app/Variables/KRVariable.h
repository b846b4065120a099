#pragma once
// The base of every variable and parameter, as far as settings use it: its
// name and serial number, whether it is usable now, and its lock (a locked
// variable refuses changes from its user interface without asking further).
#include <cstdint>
#include <limits>
#include <string>

#include "app/Utilities/KRDependencyBase.h"

class KRVariable : public KRDependencyBase {
public:
    std::string className() const override { return "KRVariable"; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int64_t serialNumber() const { return serialNumber_; }
    void setSerialNumber(int64_t serial) { serialNumber_ = serial; }
    // 0 a variable, 1 a group start, 2 a group end.
    virtual int collapserType() const { return 0; }
    // Whether the name and value are usable now.
    virtual bool isValid() const { return true; }

    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool allowChangeToUI() override { return !locked_; }
    bool allowChangeToUIAlreadySentFor(KRDependencyBase*, KRVisitedSet&) override { return !locked_; }

private:
    std::string name_;
    int64_t serialNumber_ = 0;
    bool locked_ = false;
};

// A variable that expressions and texts look up by name.
class KRParameterController : public KRVariable {
public:
    std::string className() const override { return "KRParameterController"; }
    virtual bool isNumber() const { return false; }
    virtual bool isString() const { return false; }
    virtual bool isDate() const { return false; }
    // The number (a date as seconds since 1970); NaN without one.
    virtual double valueOfVariable() const { return std::numeric_limits<double>::quiet_NaN(); }
    virtual std::string valueOfString() const { return {}; }
};
