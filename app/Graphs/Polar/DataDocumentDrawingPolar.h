#pragma once
// A polar graph: its commands are drawn in polar coordinates, an angle theta
// and a radius r around the centre of the largest square that fits the
// drawing. Its list always starts with the polar style sheet, canvas and
// axis (positions 0, 1, 2); the drawing commands follow. Polar graphs come
// only from stored documents: a stored graph whose first command carries
// "Graph Type" "Polar" (the mark the polar style sheet writes) is read as one
// and written back in the same form.
//
// A drawing pass first finds the r range (which brings every plot's data up
// to date), builds the one polar mapping for all commands, then assembles
// background, grid, the commands' drawings (in group order, hidden groups
// left out) and the axis into one tree (DataDocumentDrawingPolar+Assembly.cpp).
#include <memory>
#include <optional>

#include "app/Graphs/Commands/KRClickRegion.h"
#include "app/Graphs/Polar/Commands/VQPolarDrawingInfo.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"

class KRAxisSettingsPolar;
class KRCanvasSettingsPolar;
class KRDocumentLink;
class KRDrawingView;
class KRStyleSettingsPolar;

class DataDocumentDrawingPolar : public DataDocumentDrawing, public KRDrawingViewDelegate {
public:
    DataDocumentDrawingPolar();
    ~DataDocumentDrawingPolar() override;
    std::string className() const override { return "DataDocumentDrawingPolar"; }
    // A polar graph of a document with its head commands.
    static std::shared_ptr<DataDocumentDrawingPolar> createWithDocument(KRDocumentLink* document);
    // A polar graph of a document that a stored graph fills next: without the
    // head commands, which fillFromPropertyList replaces.
    static std::shared_ptr<DataDocumentDrawingPolar> createForReading(KRDocumentLink* document);
    // Whether a stored graph (an inline dictionary with "Commands" or
    // "Command", or a bare array of commands) is polar: its first command
    // carries "Graph Type" "Polar".
    static bool isStoredPolarGraph(const platform::PropertyList& stored);

    // ---- head of the list ----
    // Style sheet, canvas and axis appended, then every command's dependency links.
    void setTopCommands() override;
    std::optional<int64_t> whereDrawingCommandsStart() const override { return 3; }
    // The axis at position 2: "Out of bounds" for a list of two commands or
    // fewer, "Wrong type - <class>" for another class there (serious; none).
    KRAxisSettingsPolar* axisController() const;
    KRStyleSettingsPolar* styleSettingsCommandForPolar() const;
    KRCanvasSettingsPolar* canvasSettingsCommandForPolar() const;

    // ---- reading ----
    // A command for one stored dictionary: none, with a bare report, for an
    // entry that is not a dictionary; none for a missing "Type"; a kind a
    // polar graph does not draw is kept as a placeholder that writes its
    // list back unchanged.
    std::shared_ptr<DataDrawingCommand> controllerForPropertyList(const platform::PropertyList& list,
                                                                  VQDataStorage* file) override;
    // The stored array of command dictionaries (an inline dictionary's
    // "Commands" is taken too); none gives the head commands only.
    void fillFromPropertyList(const std::optional<platform::PropertyList>& stored, VQDataStorage* file = nullptr);

    // ---- adding ----
    // A new polar plot at the end, its theta and r the selected columns of the
    // table, as the undo step "Add Plot"; none for a read-only document.
    std::shared_ptr<DataDrawingCommand> addPlot();
    // The undo of every addition: the command at the position goes, with
    // undo; the head commands stay (the axis with a serious message).
    void deleteCommandNumber(int64_t index) override;

    // ---- drawing (+Assembly.cpp) ----
    // The r range of the commands and the axis's include values, padded and cropped.
    VQBoundingRange rRange();
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize size, double scale, bool sendToDrawView,
                                                     const platform::PropertyList* info, platform::PropertyList* callerCache,
                                                     VQRect* outputRect) override;
    // The drawing for the size, or none when nothing can be drawn (a zero
    // side, a square narrower than 3 points).
    VQDrawingGroup::Ptr createGraphicForScale(KRSize size, double scale, bool sendToDrawView,
                                              const platform::PropertyList* info);
    // The crop of a group: the path of the polar command its opener names in
    // "Crop With"; none when none is named, and none with a bare report when
    // the named command offers no path.
    std::shared_ptr<VQDrawingPath> groupCroppingPath(DataDrawingCommand& opener, const VQPolarDrawingInfo::Ptr& info);
    // The mapping of the last pass; none before one.
    const VQPolarDrawingInfo::Ptr& lastDrawingInfo() const { return lastInfo_; }
    const KRClickRegions& informationAboutDrawingElements() const { return drawingElements_; }
    KRDrawingView* drawView() const { return drawView_; }
    void setDrawView(KRDrawingView* view) { drawView_ = view; }
    bool shouldPrintTimingResults() const override { return false; }
    // Every export lays the polar graph out for its destination, SVG included.
    bool laysOutForEveryOutput() const override { return true; }
    int64_t serialNumber() const override { return DataDocumentDrawing::serialNumber(); }
    void updateGraphicWhenPossible() override { DataDocumentDrawing::updateGraphicWhenPossible(); }
    using DataDocumentDrawing::aboutToRedraw;
    using KRDrawingViewDelegate::aboutToRedraw;

private:
    VQPolarDrawingInfo::Ptr mappingFor(double w, double h, double scale, bool independent);
    void addCommandDrawings(const VQPolarDrawingInfo::Ptr& info, double scale, VQDrawingGroup& commands,
                            VQDrawingGroup& topLayer);

    KRDrawingView* drawView_ = nullptr;
    VQPolarDrawingInfo::Ptr lastInfo_;
    KRClickRegions drawingElements_;
};
