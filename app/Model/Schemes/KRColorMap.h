#pragma once
// The colour maps as a kind of variable: each gives a colour ramp. The base
// answers none (after a bare report).
#include <string>

#include "app/Model/Schemes/KRColorRamp.h"
#include "app/Model/Variables/KRVariable.h"

class KRColorMap : public KRVariable {
public:
    std::string className() const override { return "KRColorMap"; }
    virtual KRColorRamp::Ptr colorRamp();
};
