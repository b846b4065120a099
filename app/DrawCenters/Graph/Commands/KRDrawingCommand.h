#pragma once
// The base of the Cartesian graph commands: a drawing command drawn
// against one x and one y axis (the setting "Axis", shown once the graph
// has additional axes), with a magnify option ("Magnify Option": 1 normal,
// 3 drawn only by the Magnify command, 4 drawn only in the loupe) and the
// command whose crop path clips it ("Crop With").
#include <memory>
#include <optional>
#include <string>

#include "app/DrawCenters/Shared/DataDrawingCommand.h"

class KRAxisSelectorController;
class KRMenuInputController;
class KRStoredValueInputController;

class KRDrawingCommand : public DataDrawingCommand {
public:
    KRDrawingCommand();
    ~KRDrawingCommand() override;
    std::string className() const override { return "KRDrawingCommand"; }
    bool isGraphCommand() const override { return true; }
    bool allowAxisSelector() const override { return true; }
    bool canBeDragged() const override { return true; }

    // Attaches "Axis", the base's settings, then "Magnify Option" and "Crop
    // With" when they exist.
    void finishConnections() override;
    // The base's list plus "Which X Axis" and "Which Y Axis" while the axis choice shows.
    PropertyList propertyList(const PropertyList& saveInformation) override;
    // Older lists: "Which X Axis"/"Which Y Axis" become "Axis".
    void fillFromPropertyListDataFile(const PropertyList& list, VQDataStorage* file) override;
    // The dependency broadcast, then the command's own change.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    KRAxisSelectorController* axisSelector() const { return axisSelector_.get(); }
    bool whichAxisVisible() const { return whichAxisVisible_; }
    // Shows the axis choice when there are additional axes.
    virtual void setAxisWithXCountYCount(int64_t xCount, int64_t yCount);
    void moveToXAxisYAxisRecordUndo(int64_t x, int64_t y, bool recordUndo);
    int64_t whichXAxis() const override;
    int64_t whichYAxis() const override;
    bool xUsesDateAxis() const override { return false; }
    bool yUsesDateAxis() const override { return false; }
    int32_t magnifyOption() const;
    bool shouldDrawInStandardView() const override;
    bool onlyDrawInLoupeTool() const override { return magnifyOption() == 4; }

    // The union of the found x (y) values the command draws; not found in the base.
    virtual VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const {
        return VQBoundingRangeCreateInvalid();
    }

    // ---- what the graph's layout asks; neutral in the base ----
    // The union of the found y values the command draws.
    virtual VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const {
        return VQBoundingRangeCreateInvalid();
    }
    // Told when the command is left out of the y range of its axis.
    virtual void skippingThisDrawingCommandYLinear(bool xLinear, bool yLinear) {}
    // Room the command wants beside the axes, for the plot title and on the right.
    virtual double spaceForXAxis() const { return 0; }
    virtual double spaceForYAxis() const { return 0; }
    virtual double spaceForYAxisTickMarksOnLeft() const { return 0; }
    virtual double spaceForPlotTitle() const { return 0; }
    virtual double spaceToTheRight() const { return 0; }
    // Room below (above) the plotting area; none when the command takes none.
    virtual std::optional<double> spaceBelowAxis() const { return std::nullopt; }
    virtual std::optional<double> spaceAboveAxis() const { return std::nullopt; }

protected:
    std::shared_ptr<KRMenuInputController> magnificationChoice_;
    std::shared_ptr<KRStoredValueInputController> cropWithCommand_;

private:
    std::shared_ptr<KRAxisSelectorController> axisSelector_;
    bool whichAxisVisible_ = false;
};
