/*
 * Turns a command's stored type into the name shown to the user, by one lookup in a fixed table
 * built at the first call.
 */
#include "app/Model/CommandBase/KRCommandKindNames.h"

#include <map>

std::string KRNameOfCommandKind(const std::string& type) {
    static const std::map<std::string, std::string> names = {
        {"Plot", "Plot"},
        {"Scatter", "Points"},
        {"Plots", "Plots"},
        {"Simple Bars", "Bars"},
        {"Bars", "Bar"},
        {"Histogram", "Histogram"},
        {"Lines", "Lines"},
        {"Pie", "Pie"},
        {"Box", "Box"},
        {"Pivot", "Pivot"},
        {"Analysis", "Pivot"},
        {"Fit", "Fit"},
        {"Function", "Function"},
        {"Range", "Range"},
        {"Region", "Region"},
        {"Zoom", "Magnification"},
        {"Freehand", "Freehand"},
        {"Label", "Label"},
        {"Bracket", "Bracket"},
        {"Multiple Lines", "Text"},
        {"Connection", "Connection"},
        {"ND Fit", "Multivariable Fit"},
        {"Scalar Field", "Scalar Field"},
        {"Stock", "Stocks"},
        {"Anchored Image", "Graphic"},
        {"Graphic", "Graphic"},
        {"Extra Axis", "Extra Axis"},
        {"Legend", "Legend"},
        {"Custom Legend", "Custom Legend"},
        {"Color Ramp Legend", "Color Ramp Legend"},
        {"Text Block", "Text Description"},
    };
    // Stored and shown names can look alike and still differ: type Bars is shown as Bar, while
    // Simple Bars is shown as Bars. Analysis and Pivot share one name, so a shown name can't be
    // turned back into a type.
    const auto found = names.find(type);
    return found == names.end() ? type : found->second;
}
