#pragma once
// The setting through which a drawing command shows another graph of the
// document ("Which Graph"): the position of the graph in the document's
// list of graphs and group markers, and the graph found there, which is its
// supplier. A graph that already depends on the setting (its own graph, or
// one that shows it) cannot be chosen. The strip of thumbnails that shows
// the list keeps its own set of closed groups, saved with the setting.
// Stored as {"Selected": position (-1 none), "Closed": positions of the
// closed groups' starts}; older forms are the bare position and {"Graph": position}.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRGraphThumbnail.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"

namespace platform {
class View;
}
class KRGraphSelectorCloseView;
class KRGraphSelectorOpenView;

class KRGraphSelectorController : public KRInputController {
public:
    // An entry the strip shows: a graph, or the start or end of an open or closed group.
    struct StripEntry {
        int64_t position = 0;
        KRGraphListEntryInfo info;
        int depth = 0;          // the open groups around it
        bool isOpen = true;     // for group starts
        bool selected = false;  // the chosen graph's thumbnail
    };

    static constexpr const char* kRecursiveAlert =
        "Can not select this graph since it would cause a recursive definition (\"infinite mirror effect\".)";

    std::string className() const override { return "KRGraphSelectorController"; }

    KRGraphLink* selectedGraph() const;
    int64_t whichGraphSelected() const { return whichGraphSelected_; }
    // The user picks a graph (a click on its thumbnail, a dropped graph); a
    // refusal is shown next to the calling view. Whether the choice changed.
    bool selectGraphCallingView(KRGraphLink* graph, const platform::View* view);
    // A click on a thumbnail: the same inside one undo stream.
    bool clickedOnGraph(KRGraphLink* graph);
    // While the owner is made for a graph: no undo, nothing broadcast; a
    // graph that would show itself is refused as a user's choice is. Outside
    // a document being read the graph is taken at once, else when the
    // connections are established. Whether the graph was accepted.
    bool setGraphAtConstruction(KRGraphLink* graph);
    // The undo step: the graph at the position (none for a group marker or a negative position).
    void setSelection(int64_t position);

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // A stored form that names no position (a text, a negative or broken
    // number, a dictionary without one) chooses no graph and is said.
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    // What the setting says of the stored form it could not read, as the end
    // of a sentence about it; none when it read it, or since a choice.
    std::optional<std::string> storedReferenceProblem() override { return unreadable_; }
    void setDocument(KRDocumentLink* document) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    void graphsWereReordered() override;
    void removingGraph(KRGraphLink& graph) override;
    // The document's list changed: the strip is built again (at once when it is shown).
    void updateListOfGraphs() override;
    void updateViewIfNeeded() override;
    void groupNameChanged(int64_t groupSerialNumber, const std::string& name) override;

    // ---- the strip of thumbnails (its model) ----
    // The thumbnails and the strip's bands come from the graph list (set at start-up).
    static void setStripParts(KRGraphStripParts parts);
    static const KRGraphStripParts& stripParts();
    ~KRGraphSelectorController() override;
    // The template's outlet. A strip outside a scroll view is not taken; its
    // height follows the scroll view's (less 2 with overlay scrollers, else less 15).
    void setListOfGraphViews(std::shared_ptr<platform::View> strip);
    const std::shared_ptr<platform::View>& listOfGraphViews() const { return listOfGraphViews_; }
    // Takes the template's strip and builds it; "Wrong type - %@" for another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // Lays the strip out from the document's list: a thumbnail per graph
    // shown, a header per group and an end per open group, the bands of the
    // open groups, the blue dots. Views are kept across rebuilds.
    void rebuildStrip();
    const std::vector<KRGraphStripBand>& bands() const { return bands_; }
    KRGraphThumbnail* thumbnailForSerialNumber(int64_t serialNumber) const;
    KRGraphSelectorOpenView* headerForSerialNumber(int64_t serialNumber) const;
    // The graph changed: its thumbnail is drawn again, and a change of the chosen graph reaches the owner.
    void updateGraphFor(KRGraphLink& graph);
    // The chosen graph's thumbnail content made for the size; none without its thumbnail in the strip.
    std::shared_ptr<VQDrawingGroup> selectedGraphImage(double width, double height);
    // A header's open button was pressed.
    void toggleChanged(KRGraphSelectorOpenView& header);
    void updateBlueDotInGroup();

    // ---- groups in the strip ----
    bool groupShouldBeOpen(int64_t serialNumber) const { return !groupsThatAreClosed_.contains(serialNumber); }
    // Opens or closes the group in this strip only (no undo, no notice to the owner).
    void toggleGroup(int64_t serialNumber);
    // The start of the group that directly encloses the entry at the position; none at the top level.
    std::optional<int64_t> parentGroupFor(int64_t position);
    // The serial numbers of the groups around the chosen graph (their headers show the blue dot).
    std::set<int64_t> groupsAroundSelection();
    // The blue dot: opens every group around the chosen graph.
    void pressedTheBlueButton();
    // The entries the strip shows, in order: the members of a closed group are left out.
    std::vector<StripEntry> stripEntries();
    bool stripNeedsRebuild() const { return stripNeedsRebuild_; }
    // The width of a graph's thumbnail in a strip of the height at the depth:
    // the drawing scaled to the height less 10, plus 12, at most 20 wider than
    // the drawing, between 60 and 400 points.
    static double thumbnailWidth(double drawingWidth, double drawingHeight, double stripHeight, int depth);

private:
    KRGraphLink* graphAt(int64_t position);
    std::optional<KRGraphListEntryInfo> entryAt(int64_t position);
    int64_t numberOfEntries();
    int64_t pastGroupEnd(int64_t opener);
    // The actual position of the chosen graph (-1 none); reports when the stored one is out of date.
    int64_t checkedPosition();
    // A graph that depends on the setting, or the owner's own graph: the alert and a beep.
    bool refusesAsCircular(KRGraphLink* graph, const platform::View* view);
    void replaceSupplier(KRGraphLink* graph);
    KRGraphLink* ownersGraph();
    void listenTo(KRDocumentLink* document);
    int32_t graphsInGroup(int64_t opener);
    void markThumbnails();

    int64_t whichGraphSelected_ = -1;
    std::optional<std::string> unreadable_;
    bool needToEstablish_ = false;
    bool stripNeedsRebuild_ = false;
    std::weak_ptr<KRDependencyBase> drawingSelected_;
    std::set<int64_t> groupsThatAreClosed_;
    std::vector<int64_t> indexListFromPropertyList_;
    std::shared_ptr<platform::View> listOfGraphViews_;
    bool currentlyUpdating_ = false;
    std::vector<KRGraphStripBand> bands_;
    std::map<int64_t, std::unique_ptr<KRGraphThumbnail>> thumbnails_;
    std::map<int64_t, std::shared_ptr<KRGraphSelectorOpenView>> headers_;
    std::map<int64_t, std::shared_ptr<KRGraphSelectorCloseView>> ends_;
    KRNoticeFollowing notices_{this, {KRDocumentNotice::GraphsWereReordered, KRDocumentNotice::RemovingGraph,
                                      KRDocumentNotice::UpdateListOfGraphs, KRDocumentNotice::UpdateViewIfNeeded,
                                      KRDocumentNotice::GroupNameChanged}};
};
