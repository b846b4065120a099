#pragma once
// The wrapper of a histogram: its data column, orientation, bar type,
// smoothing width, fill, line and mask.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBHistogramCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    void selectColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Data"); }
    void setHistgramDirection(int32_t tag) { selectTagForEntry(tag, "Orientation"); }
    void setHistogramType(int32_t tag) { selectTagForEntry(tag, "Bar Type"); }
    void setSmoothGaussianType(int32_t tag) { selectTagForEntry(tag, "Width Option"); }
    void setSmoothGaussianTypeSliderValue(double value) { setNumberForEntry(value, "Width Slider"); }
    void setSmoothGaussianWidthString(const std::string& text) { setStringForEntry(text, "Width Field"); }
    // The value as "%g" writes it (in the C locale).
    void setSmoothGaussianWidthValue(double value);
    std::shared_ptr<MBFillSettings> fill() { return fillSettingsForEntry("Fill"); }
    std::shared_ptr<MBLineStyleSettings> line() { return lineSettingsForEntry("Line Style"); }
    std::shared_ptr<MBMaskSettings> mask() { return maskSettingsForEntry("Mask"); }
};
