#pragma once
// One row of the automatic legend for a pivot command: a value number (one
// series of bars) with its value name; its sample is the command's swatch
// for that number. The command is not owned: the legend asks for fresh
// entries on every layout, so an entry never outlives its command's drawing.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Graphs/Commands/KRLegendItem.h"

class KRPivotCommand;

class KRPivotCommandLegendEntry : public KRLegendItem {
public:
    static std::shared_ptr<KRPivotCommandLegendEntry> createForCommandNameNumber(KRPivotCommand* command,
                                                                                 const std::string& name, int64_t number);
    KRPivotCommandLegendEntry(KRPivotCommand* command, std::string name, int64_t number)
        : command_(command), name_(std::move(name)), number_(number) {}

    std::string legendName() const override { return name_; }
    int64_t number() const { return number_; }
    KRPivotCommand* command() const { return command_; }
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;

private:
    KRPivotCommand* command_;
    std::string name_;
    int64_t number_;
};
