#pragma once
// The base of the Cartesian graph commands: a drawing command drawn
// against one x and one y axis (the setting "Axis", shown once the graph
// has additional axes), with a magnify option ("Magnify Option": 1 normal,
// 3 drawn only by the Magnify command, 4 drawn only in the loupe) and the
// command whose crop path clips it ("Crop With").
#include <memory>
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

protected:
    std::shared_ptr<KRMenuInputController> magnificationChoice_;
    std::shared_ptr<KRStoredValueInputController> cropWithCommand_;

private:
    std::shared_ptr<KRAxisSelectorController> axisSelector_;
    bool whichAxisVisible_ = false;
};
