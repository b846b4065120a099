#pragma once
// What a command of a Cartesian graph asks of its graph. Declared here,
// below the commands, so that no command includes the graph centre: the
// graph (DataDocumentDrawingGraph) implements it, and a command reaches it
// through the drawing it is used inside.
//
// Axis numbers: 0 is the main axis; 1 … n are the split axes of that
// direction in list order.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/VQObjectMatrix.h"

class DataDocumentDrawing;
class DataDrawingCommand;
class KRAxisSettings;
class KRCanvasSettingsGraph;
class VQ1DAdezDrawingInfo;

class KRCartesianGraphLink {
public:
    virtual ~KRCartesianGraphLink() = default;

    // The Cartesian graph a command is used inside; none for another drawing or none.
    static KRCartesianGraphLink* of(DataDocumentDrawing* drawing);

    // ---- axes ----
    // The main axis (settings of both directions); none for a short command list.
    virtual KRAxisSettings* mainAxisCommand() const = 0;
    // The axis command of a number; none (with a serious error) when there is no such axis.
    virtual DataDrawingCommand* xAxisController(int64_t n) const = 0;
    virtual DataDrawingCommand* yAxisController(int64_t n) const = 0;
    // The numbers of split axes of each direction.
    virtual int64_t numberOfXAxisControllers() const = 0;
    virtual int64_t numberOfYAxisControllers() const = 0;
    // The number of an axis command: 0 for the main axis.
    virtual int64_t numberOfXAxis(const DataDrawingCommand* axis) const = 0;
    virtual int64_t numberOfYAxis(const DataDrawingCommand* axis) const = 0;

    // The graph's canvas settings (axis stacking); none for a short command list.
    virtual KRCanvasSettingsGraph* canvasSettingsCommandForGraph() const { return nullptr; }
    // Whether the canvas settings stack the axes of a direction (YES without them).
    virtual bool canvasStacksAxes(bool x) const { return true; }
    // Whether the graph's axes of a direction are stacked: the canvas stacks
    // them, or there is no split axis of that direction (YES without a graph).
    static bool axesStacked(const KRCartesianGraphLink* graph, bool x);
    // The drawing informations of the last layout for the view: one per x
    // axis (column i) and y axis (row j), entries possibly missing; none
    // before the first layout.
    virtual std::shared_ptr<VQObjectMatrix<VQ1DAdezDrawingInfo>> lastDrawingInfos() const { return nullptr; }

    // ---- data ----
    // The data step of a drawing pass: every command the ranges ask brings
    // its data up to date for the kinds of its axes.
    virtual void updateCommandData() = 0;
    // The range of the data drawn against an axis (with its include range),
    // from what the commands hold since the last data step.
    virtual VQBoundingRange xRangeForAxis(int64_t n) const = 0;
    virtual VQBoundingRange yRangeForAxis(int64_t n) const = 0;

    // ---- list edits a command starts ----
    // A companion of the type right after (before) the anchor, with undo; none when unknown.
    virtual std::shared_ptr<DataDrawingCommand> insertCommandAfterDrawingCommand(const std::string& type,
                                                                                 const DataDrawingCommand* anchor) = 0;
    virtual std::shared_ptr<DataDrawingCommand> insertCommandBeforeDrawingCommand(const std::string& type,
                                                                                  const DataDrawingCommand* anchor) = 0;
    // A new command of a kind the build registers, made for the graph and
    // not yet placed; none for a kind it does not know.
    virtual bool knowsCommandType(const std::string& type) const = 0;
    virtual std::shared_ptr<DataDrawingCommand> newCommandOfType(const std::string& type) = 0;
    // The last mouse click in the graph's view, in view points (infinite before the first).
    virtual std::pair<double, double> lastMouseClick() const = 0;
    // A split axis after the last one of its direction, with undo.
    virtual std::shared_ptr<DataDrawingCommand> addSplitXAxis() = 0;
    virtual std::shared_ptr<DataDrawingCommand> addSplitYAxis() = 0;
};
