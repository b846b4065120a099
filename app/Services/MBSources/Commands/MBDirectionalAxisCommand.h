#pragma once
// What the x and the y axis wrappers share: every operation reaches the
// entry of the wrapper's own direction ("X Title" or "Y Title", …), so the
// two wrappers of the main axis settings touch only their own half.
#include "app/Services/MBSources/Commands/MBAxisCommand.h"

class MBDirectionalAxisCommand : public MBAxisCommand {
public:
    MBDirectionalAxisCommand(std::weak_ptr<MBControllerLink> controller, std::weak_ptr<DataDrawingCommand> command,
                             bool xDirection)
        : MBAxisCommand(std::move(controller), std::move(command)), x_(xDirection) {}
    bool isXDirection() const { return x_; }

    void setAxisTitle(const std::string& text) override { setStringForEntry(text, name("Title")); }
    std::string axisTitle() override { return getStringForEntry(name("Title")).value_or(""); }
    void setAxisType(int32_t tag) override { selectTagForEntry(tag, name("Type")); }
    int32_t axisType() override { return selectedTagForEntry(name("Type")); }
    void setDrawLabels(bool flag) override { selectButtonForEntry(flag, "Draw " + letter() + " Labels"); }
    void setInclude(const std::string& text) override { setStringForEntry(text, "Include " + letter()); }
    void setPadding(int32_t tag) override { selectTagForEntry(tag, "Pad " + letter() + " Range"); }
    void setCrop(const std::string& text) override { setStringForEntryRecordUndo(text, "Crop " + letter(), false); }
    std::string cropString() override;
    void setTickMarks(int32_t tag) override { selectTagForEntry(tag, name("Ticks Choice")); }
    void setStride(const std::string& text) override { setStringForEntry(text, name("Ticks Stride")); }
    void setSpecifyValues(const std::string& text) override { setStringForEntry(text, name("Ticks Values")); }
    void setLocationsLabels(const std::shared_ptr<MBDataColumn>& locations,
                            const std::shared_ptr<MBDataColumn>& labels) override;
    void setCategories(const std::shared_ptr<MBDataColumn>& column) override {
        selectColumnForEntry(column, name("Categories"));
    }
    int64_t numberOfThisAxis() override;
    MBRange commandRange() override;
    MBRange cropRange() override;
    void setCropRange(MBRange range) override;

    bool allowInteractiveChangeInfo(const platform::PropertyList& info) override;
    // "Crop X" ("Crop Y") tells croppingRangeChanged:, "X Type" ("Y Type") axisTypeChanged:.
    void reportChange(const platform::PropertyList& info) override;

protected:
    // The menu of the tick-label room: "X Label Height" or "Y Label Width";
    // anything but a menu input there is an internal error for the message centre.
    void setLabelRoom(int32_t tag, const std::string& entry, const char* operation);

private:
    std::string letter() const { return x_ ? "X" : "Y"; }
    std::string name(const char* suffix) const { return letter() + " " + suffix; }
    bool x_;
};
