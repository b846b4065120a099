#pragma once
// The wrapper of an axis: what the factory makes for the main axis settings
// (every axis operation then answers a fixed value and changes nothing), and
// the base of the x and y wrappers, which the controller makes itself for
// each axis number and which reach the entries of their own direction.
#include <string>

#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/Commands/MBRange.h"

class MBAxisCommand : public MBCommand {
public:
    using MBCommand::MBCommand;

    virtual void setAxisTitle(const std::string& text) {}
    virtual std::string axisTitle() { return {}; }
    virtual void setAxisType(int32_t tag) {}
    virtual int32_t axisType() { return 1; }
    virtual void setDrawLabels(bool flag) {}
    virtual void setInclude(const std::string& text) {}
    virtual void setPadding(int32_t tag) {}
    virtual void setCrop(const std::string& text) {}
    virtual std::string cropString() { return {}; }
    virtual void setTickMarks(int32_t tag) {}
    virtual void setStride(const std::string& text) {}
    virtual void setSpecifyValues(const std::string& text) {}
    virtual void setLocationsLabels(const std::shared_ptr<MBDataColumn>& locations,
                                    const std::shared_ptr<MBDataColumn>& labels) {}
    virtual void setCategories(const std::shared_ptr<MBDataColumn>& column) {}
    // 0 the main axis, k the k-th split axis of the direction.
    virtual int64_t numberOfThisAxis() { return 0; }
    // The range the axis shows.
    virtual MBRange commandRange() { return {}; }
    virtual MBRange cropRange() { return {}; }
    virtual void setCropRange(MBRange range) {}
};
