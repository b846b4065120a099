#pragma once
// The entries of a document's graph list: graphs and the markers that open
// and close a group of graphs. Every entry answers the same questions, so the
// document walks its list without asking what each entry is; only graphs
// draw in a canvas.
//
// A group is the run from an open marker to its matching close marker; the
// open marker carries the group's name, its open or closed state (a closed
// group shows only its row in the strip of thumbnails), the number of graphs
// inside it and whether the current graph is among them. Its row is a
// headless model: the row view (the anchor of floating alerts), the drop box
// that takes graphs and groups, and the gear menu.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "shared/Classes/PointRecords.h"

namespace platform {
class Menu;
class View;
}  // namespace platform
class AmbrelDocument;
class VQDataStorage;
class DataDocumentDrawing;
class KRGraphGroupOpenBox;
class VQDrawingGroup;

class DataDocumentDrawingProtocol {
public:
    virtual ~DataDocumentDrawingProtocol() = default;
    virtual bool drawsInCanvas() const { return false; }
    virtual int64_t serialNumber() const = 0;
    virtual bool flagged() const { return false; }
    // Group markers: "Group Open" or "Group Close"; graphs answer "XY".
    virtual std::string entryType() const = 0;
    // The stored form; graphs answer their content ("Type" "XY", "Name",
    // "Flagged", "Commands" and whatever else they carry). The commands of a
    // graph that draws are its own; other keys are kept as read.
    virtual platform::PropertyList propertyList(bool saveSerialNumber) const = 0;
    virtual void fillFromPropertyList(const platform::PropertyList& list) = 0;
    virtual std::shared_ptr<DataDocumentDrawingProtocol> clone() const = 0;
    // What a graph keeps beside its commands (its name and flag); empty for markers.
    virtual platform::PropertyList additionalProperties() const { return platform::PropertyList::dictionary(); }
    virtual void setAdditionalProperties(const platform::PropertyList&) {}
    // The document whose list holds the entry; none when it leaves it.
    virtual void setDocument(AmbrelDocument*) {}

    // The update cycle of the document; markers do nothing.
    virtual void updateGraphWhenPossible() {}
    virtual void updateGraphicAskForRedraw(bool isCurrent) {}
    virtual void forceViewReset() {}
    virtual void updateNonGeometricCommands() {}
    virtual void establishDependencyConnections() {}
    virtual void endingAnUndoStreamJustFinished() {}
    virtual void disconnectBeforeClosing() {}
};

using KRGraphEntryPtr = std::shared_ptr<DataDocumentDrawingProtocol>;

// A graph of the list: the graph object with the name, flag and stored
// settings the list keeps for it. Keys of the stored content this build does
// not interpret are kept and written back unchanged.
class KRGraphEntry : public DataDocumentDrawingProtocol {
public:
    KRGraphEntry();
    explicit KRGraphEntry(std::shared_ptr<DataDocumentDrawing> drawing);
    // A new graph of the document: a Cartesian graph with its head commands,
    // its axis titles naming the columns of its first command.
    static std::shared_ptr<KRGraphEntry> createForDocument(KRDocumentLink* document);
    // The graph a stored graph is read into: a polar graph when its first
    // command carries "Graph Type" "Polar", else a Cartesian one. Not yet filled.
    static std::shared_ptr<KRGraphEntry> createForStored(KRDocumentLink* document, const platform::PropertyList& stored);
    // The same (a Cartesian graph without `stored`) for a graph that
    // fillFromPropertyList fills next: none of the head commands that the
    // stored ones replace is made first.
    static std::shared_ptr<KRGraphEntry> createForReading(KRDocumentLink* document, const platform::PropertyList* stored);
    bool isPolar() const;
    bool drawsInCanvas() const override { return true; }
    int64_t serialNumber() const override { return serial_; }
    bool flagged() const override { return flagged_; }
    void setFlagged(bool flag) { flagged_ = flag; }
    // The empty text when unnamed.
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    std::string entryType() const override { return "XY"; }
    platform::PropertyList propertyList(bool saveSerialNumber) const override {
        return propertyListForSave(saveSerialNumber, nullptr, nullptr);
    }
    // The same within a document save (DataDrawingCommand::propertyListForSave).
    platform::PropertyList propertyListForSave(bool saveSerialNumber, platform::PropertyList* saveContext,
                                               VQDataStorage* dataFile) const;
    void fillFromPropertyList(const platform::PropertyList& list) override { fillFromPropertyListDataFile(list, nullptr); }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* dataFile);
    KRGraphEntryPtr clone() const override;
    // {"Flagged", "Name" (only when named)}.
    platform::PropertyList additionalProperties() const override;
    void setAdditionalProperties(const platform::PropertyList& properties) override;
    DataDocumentDrawing* drawing() const { return drawing_.get(); }

    void updateGraphWhenPossible() override { waitingForUpdate_ = true; }
    void updateGraphicAskForRedraw(bool isCurrent) override;
    bool waitingForUpdate() const { return waitingForUpdate_; }
    int redrawCount() const { return redraws_; }
    int updateRequests() const { return updateRequests_; }
    void establishDependencyConnections() override;
    // The graph's masks are chained again when its list changed.
    void endingAnUndoStreamJustFinished() override;
    // The graph and its commands leave the document (their settings stop
    // listening to it).
    void disconnectBeforeClosing() override;
    int streamEnds() const { return streamEnds_; }

private:
    std::shared_ptr<DataDocumentDrawing> drawing_;
    int64_t serial_;
    std::string name_;
    bool flagged_ = false;
    platform::PropertyList stored_;  // the content as read, for the keys kept unchanged
    bool waitingForUpdate_ = false;
    int redraws_ = 0;
    int updateRequests_ = 0;
    int streamEnds_ = 0;
};

// A picture a dragged group marker shows, and the point of it under the pointer.
struct KRGraphGroupDragImage {
    std::shared_ptr<VQDrawingGroup> image;
    _Point2D hotSpot;
};

class KRGraphGroupOpen : public DataDocumentDrawingProtocol,
                         public KRDocumentListener,
                         public platform::ControlTarget {
public:
    // Open, unnamed, a new serial number, in no document.
    KRGraphGroupOpen();
    ~KRGraphGroupOpen() override;
    KRGraphGroupOpen(const KRGraphGroupOpen&) = delete;
    KRGraphGroupOpen& operator=(const KRGraphGroupOpen&) = delete;
    static std::shared_ptr<KRGraphGroupOpen> initWithDocument(AmbrelDocument* document);

    int64_t serialNumber() const override { return serial_; }
    std::string entryType() const override { return "Group Open"; }
    // A document: the marker listens to it for appearance changes; none:
    // it stops listening (the document it knows stays).
    void setDocument(AmbrelDocument* document) override;
    AmbrelDocument* document() const { return document_; }

    // ---- name ----
    // "untitled" without a name; nameEntered: the empty text then.
    std::string nameForGroup() const { return name_.empty() ? "untitled" : name_; }
    const std::string& nameEntered() const { return name_; }
    const std::string& name() const { return name_; }
    // None stores the empty text.
    void setNameOfGroup(const std::optional<std::string>& name);
    // The user finished typing a name: renamed through the document (undoable).
    void nameChanged(const std::string& typed);

    // ---- open state, count and blue dot ----
    bool isOpen() const { return open_; }
    // The strip is marked for rebuilding when the state changes.
    void setOpen(bool open);
    // The user clicked the disclosure button (on: open); not undoable.
    void toggleButton(bool on);
    int32_t howManyGraphsInGroup() const { return count_; }
    // A new count puts the matching picture on the disclosure button.
    void setGraphCountInGroup(int32_t count);
    // The disclosure button's pictures, 32 × 20 points: a triangle pointing
    // down (open) or right (closed) with the count written at (12, 10). One
    // picture per count and state, made once for the process (main thread).
    static std::shared_ptr<VQDrawingGroup> openImageForCount(int32_t count);
    static std::shared_ptr<VQDrawingGroup> closedImageForCount(int32_t count);
    // The picture for the group's state and count, and the one on its button.
    std::shared_ptr<VQDrawingGroup> imageForButton() const;
    void updateToggleButtonImage() { toggleImage_ = imageForButton(); }
    const std::shared_ptr<VQDrawingGroup>& toggleButtonImage() const { return toggleImage_; }
    // A dragged row shows its disclosure picture (imageForButton: the
    // group's state and count), held at (16, 3).
    KRGraphGroupDragImage dragImage() const { return {imageForButton(), {16, 3}}; }
    // Shown exactly when the set holds the marker's serial number.
    void showBlueDotFor(const std::set<int64_t>& serials);
    bool blueDotShown() const { return blueDot_; }
    void pressedTheBlueButton();

    // ---- what the row asks of the document ----
    KRGraphGroupOpen* parentGroup() const;
    void addGraphToGroup(DataDocumentDrawingProtocol* graph);
    void addGroupToGroup(KRGraphGroupOpen* group);
    void addGraphToGroupByCopying(DataDocumentDrawingProtocol* graph);
    void addGroupToGroupByCopying(KRGraphGroupOpen* group);
    void removeGroup();
    // The flagged graphs inside the group into a folder the document asks
    // for; a flagged graph without a name or with a repeated one is shown
    // as a floating alert next to the row and nothing is written. Answers
    // how many files were written.
    int exportFlaggedGraphs();
    // The current graph's style (canvas) settings given to the other graphs
    // of the group in one undo stream; each keeps its own open state (and title).
    void setStyleSettingsForAll();
    void setCanvasSettingsForAll();
    // Does nothing (groups are copied by dragging with the Option key).
    void cloneGroup() {}
    // "Delete All", "Export Flagged Graphs" and, when the group holds a
    // graph other than the current one, the two "Apply …" items.
    std::shared_ptr<platform::Menu> gearMenuFor();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the row ----
    const std::shared_ptr<platform::View>& thumbnail();
    KRGraphGroupOpenBox& box();
    // What the row offers when dragged: the document's graph type,
    // "KRSingleGraph-" and the document's serial number.
    std::vector<std::string> whatTypesToDrag() const;

    platform::PropertyList propertyList(bool saveSerialNumber) const override;
    // Restores open state (closed when "Open" is missing), a "Name" that is a
    // text and a "Serial Number"; anything but a dictionary changes nothing.
    void fillFromPropertyList(const platform::PropertyList& list) override;
    KRGraphEntryPtr clone() const override;
    void disconnectBeforeClosing() override;
    void darkModeChanged() override {}

private:
    // The row shows the marker's state again.
    void redisplayRow();

    int64_t serial_;
    AmbrelDocument* document_ = nullptr;
    bool listening_ = false;
    std::string name_;
    bool open_ = true;
    int32_t count_ = 0;
    bool blueDot_ = false;
    std::shared_ptr<VQDrawingGroup> toggleImage_;
    std::shared_ptr<platform::View> row_;
    std::unique_ptr<KRGraphGroupOpenBox> box_;
};

class KRGraphGroupClose : public DataDocumentDrawingProtocol {
public:
    KRGraphGroupClose();
    int64_t serialNumber() const override { return serial_; }
    std::string entryType() const override { return "Group Close"; }
    // Always {"Type": "Group Close"}.
    platform::PropertyList propertyList(bool) const override;
    void fillFromPropertyList(const platform::PropertyList&) override {}
    KRGraphEntryPtr clone() const override;
    const std::shared_ptr<platform::View>& thumbnail();
    // The same type as an open marker's row.
    std::vector<std::string> whatTypesToDrag() const;
    // A dragged group end shows a bracket, held at (17, 3).
    static KRGraphGroupDragImage dragImage();
    void setDocument(AmbrelDocument* document) override { document_ = document; }
    AmbrelDocument* document() const { return document_; }

private:
    int64_t serial_;
    AmbrelDocument* document_ = nullptr;
    std::shared_ptr<platform::View> row_;
};
