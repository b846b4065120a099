#pragma once
// The setting that names one y axis of a graph: the axis the owner command
// is drawn against ("Same Axis"), or an axis by its index (0 the main
// axis). The owner tells it how many extra y axes the graph has. Stored as
// {"Same Axis": bool, "Selected Y": index}; an index read from a file is
// kept as read, and selectedY() never answers an axis the graph lacks.
#include <cstdint>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"

class MBYAxisSelector;

class KRYAxisSelectorController : public KRInputController {
public:
    std::string className() const override { return "KRYAxisSelectorController"; }

    // The owner's own y axis (0 for an owner that is not drawn against one).
    int64_t whichYAxis();
    // The axis meant: the owner's with "Same Axis", else the chosen index,
    // kept inside the axes there are.
    int64_t selectedY();
    int64_t storedY() const { return selectedY_; }
    bool sameAxis() const { return sameAxis_; }
    int32_t numberOfY() const { return numberOfY_; }
    // The graph's axes are set up with `extraAxes` y axes beside the main one.
    void setAxisWithYCount(int64_t extraAxes);
    // The graph's y axes changed: an index past the last axis comes back to
    // it, with an undo step that restores it.
    void newNumberOfYAxisControllers(int64_t extraAxes);
    // The undo step ({"J": index}); the index is kept inside the axes.
    void setSelection(const platform::PropertyList& argument);
    // The view reports a choice; a change is broadcast, no undo step is recorded.
    void selectorChanged(MBYAxisSelector& view);

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // A stored form that names no axis (not a dictionary, an index that is
    // not a whole number of 0 or more, neither key) leaves the setting as it
    // was and is said as the setting's problem.
    void setFromPropertyList(const platform::PropertyList& value) override;
    // What the setting says of the stored form it could not read, as the end
    // of a sentence about it; none when it read it, or since a choice.
    std::optional<std::string> storedReferenceProblem() override { return unreadable_; }
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    void setSelector(const std::shared_ptr<MBYAxisSelector>& view);
    const std::shared_ptr<MBYAxisSelector>& selector() const { return selector_; }
    bool hasConnectedUI() const override { return selector_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;

private:
    int64_t clamped(int64_t index) const;
    void tellView();

    std::shared_ptr<MBYAxisSelector> selector_;
    bool sameAxis_ = false;
    int32_t numberOfY_ = 0;
    int32_t selectedY_ = 0;
    std::optional<std::string> unreadable_;
};
