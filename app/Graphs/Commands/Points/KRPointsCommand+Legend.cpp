// What the points command gives a legend: its text with tokens, the key
// under which like commands share a legend line, and the legend sample.
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// A null link gives an empty name, so callers can pass on the result of columnOf or
// parentGroupColumn without a test of their own.
std::string tokenName(const KRColumnLink* column) { return column ? column->displayNameForToken() : std::string(); }

// Halves away from zero.
double roundAway(double v) { return std::round(v); }

}  // namespace

bool KRPointsCommand::partOfLegend() { return !legend_->fieldEmpty(); }

std::string KRPointsCommand::legendName() const { return legend_->stringValueWithConstants(nullptr); }

std::optional<std::string> KRPointsCommand::stringForSpotLight() const { return legendName(); }

// Builds the key from the two axes, the serial numbers of the two columns, the mask's structure
// and the legend text. Axes 0 and 1 with columns 12 and 15 start it as "(0,1) : (12,15) : ".
// Commands that differ in one of these parts get different keys. Without both columns there is no
// key.
std::optional<std::string> KRPointsCommand::legendNameWithStructure() {
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    if (!xc || !yc) return std::nullopt;
    const std::string structure = mask_->structureString();
    // Four 64-bit numbers take at most 20 characters each and the fixed text 12, so 160 is enough.
    // The structure and the legend name have no such limit and are appended as strings afterwards.
    char head[160];
    std::snprintf(head, sizeof head, "(%lld,%lld) : (%lld,%lld) : ", static_cast<long long>(whichXAxis()),
                  static_cast<long long>(whichYAxis()), static_cast<long long>(xc->columnSerialNumber()),
                  static_cast<long long>(yc->columnSerialNumber()));
    return std::string(head) + structure + " : " + legendName();
}

std::vector<std::string> KRPointsCommand::labelsFor(const KRDependencyBase&) {
    // These strings are compared literally in labelForTokenName; a label changed or added here
    // needs the same change there.
    return {"X Label", "X Group", "Y Label", "Y Group", "Y Group Parent", "Mask", "Point Size", "Color"};
}

// A column that is not chosen and a label that is not known both give an empty string; only the
// unknown label also adds a message.
platform::PropertyList KRPointsCommand::labelForTokenName(const std::string& label) {
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    std::string value;
    if (label == "X Label") value = tokenName(xc);
    else if (label == "X Group") value = tokenName(xc ? xc->parentGroupColumn() : nullptr);
    else if (label == "Y Label") value = tokenName(yc);
    else if (label == "Y Group") value = tokenName(yc ? yc->parentGroupColumn() : nullptr);
    else if (label == "Y Group Parent") {
        // Two steps up from the y column, each of which may find no group.
        KRColumnLink* group = yc ? yc->parentGroupColumn() : nullptr;
        value = tokenName(group ? group->parentGroupColumn() : nullptr);
    } else if (label == "Mask") value = mask_->maskColumnName();
    else if (label == "Point Size") value = tokenName(columnOf(*pointSizeColumn_));
    else if (label == "Color") value = tokenName(columnOf(*pointColorVariable_));
    else VQMessageCenter::addMessage("");
    return platform::PropertyList::string(value);
}

KRPointsCommand::Group KRPointsCommand::drawLegendInto(const VQRect& r, const VQDrawingInfo* info, double scale,
                                                      const platform::PropertyList&) {
    auto group = VQDrawingGroup::createWithCapacity(4);
    const int64_t type = pointStyle_->whichTagSelected();
    // Such a style has no marker to show, so the caller gets an empty group rather than null.
    if (type < 2) return group;
    // Moves the centre to the middle of a device pixel. With x 10, width 15 and scale 2 the centre
    // 17.5 becomes 35 pixels; 34.5 rounds to 35, plus 0.5 is 35.5, and divided by 2 gives 17.75.
    const double cx = (roundAway((r.x + r.width / 2) * scale - 0.5) + 0.5) / scale;
    const double cy = (roundAway((r.y + r.height / 2) * scale - 0.5) + 0.5) / scale;
    auto line = VQDrawingStyleCurve::createWithColor(pointColor_->color(), theLineWidth());
    const std::optional<VQColor> fillColor = pointFillColor_->color();
    // A fully transparent fill is treated like no fill: the marker code gets null.
    auto fill = fillColor && fillColor->alpha() > 0 ? VQDrawingStyleCurve::fillWithColor(fillColor) : nullptr;
    // The sample may not outgrow its legend line: at a height of 10, a point size of 14 is cut to
    // 9 while 6 stays 6.
    const double size = std::min(0.9 * r.height, pointSizeValue());
    auto one = VQContainerPointCollection2D::createWithOnePoint({cx, cy});
    if (auto marker = KRPointsMarkers::createPoints(one, type, size, nullptr, 1, true, true, line, fill, r,
                                                    info ? info->prepareForScale() : 0, this))
        group->addObject(marker);
    return group;
}

const std::vector<std::string>& KRPointsCommand::customLegendOptions() const {
    // Built once and kept, so the returned reference stays valid. howManyLegendEntriesFor and
    // nameForLegendTypeLocation match the same strings.
    static const std::vector<std::string> options{"Default", "Marker", "Line Color", "Fill Color"};
    return options;
}

// An aspect that follows no column takes one entry, one that follows a column takes an entry for
// each marker or colour of its scheme.
int64_t KRPointsCommand::howManyLegendEntriesFor(const std::string& option) const {
    if (option == "Default") return 1;
    if (option == "Marker") {
        if (!pointStyleVariable_->somethingSelected()) return 1;
        KRMarkerScheme* scheme = markerScheme();
        return scheme ? int64_t(scheme->markerList().size()) : 0;
    }
    if (option == "Line Color" || option == "Fill Color") {
        const bool fill = option == "Fill Color";
        if (!(fill ? fillColorVariable_ : pointColorVariable_)->somethingSelected()) return 1;
        KRVariable* method = colorMethodVariable(fill);
        if (!method) return 1;
        // A method that is not a colour scheme has no list of colours to show and gives 0 entries.
        auto* scheme = dynamic_cast<KRColorScheme*>(method);
        return scheme ? int64_t(scheme->colors().size()) : 0;
    }
    VQMessageCenter::addMessage("");
    return 0;
}

// Gives the text of entry i and, if asked, the controller that edits it: the legend field for a
// plain entry, the title of the scheme's line for one that follows a column. When no such line
// exists the name is empty and *responsible is left as it was.
std::string KRPointsCommand::nameForLegendTypeLocation(const std::string& option, int64_t i,
                                                       KRInputController** responsible) {
    const bool marker = option == "Marker", line = option == "Line Color", fill = option == "Fill Color";
    const bool byColumn = (marker && pointStyleVariable_->somethingSelected()) ||
                          (line && pointColorVariable_->somethingSelected()) ||
                          (fill && fillColorVariable_->somethingSelected());
    if (!byColumn) {
        // An unknown option also ends up here, as none of the three flags is set; it adds a
        // message and still gets the legend name.
        if (option != "Default" && !marker && !line && !fill) VQMessageCenter::addMessage("");
        if (responsible) *responsible = legend_.get();
        return legendName();
    }
    if (marker) {
        KRMarkerScheme* scheme = markerScheme();
        // The decltype gives an empty list of the same type when there is no scheme, so the range
        // check below covers that case too.
        const auto lines = scheme ? scheme->allLines() : decltype(scheme->allLines()){};
        if (i < 0 || size_t(i) >= lines.size()) return {};
        if (responsible) *responsible = &lines[size_t(i)]->title();
        return lines[size_t(i)]->titleValue();
    }
    // For "Line Color" fill is false, which picks the line's method. The cast gives null both for
    // a missing method and for one of another kind.
    auto* scheme = dynamic_cast<KRColorScheme*>(colorMethodVariable(fill));
    if (!scheme) return {};
    const auto lines = scheme->allLines();
    if (i < 0 || size_t(i) >= lines.size()) return {};
    if (responsible) *responsible = &lines[size_t(i)]->title();
    return lines[size_t(i)]->titleValue();
}

KRDependencyBase* KRPointsCommand::legendDoubleClickController() const { return legend_.get(); }
