#pragma once
// One entry of a custom legend: a settings object in the legend's entry list
// that gives the legend one or more rows (sub-entries), each a text, the
// input that edits the text, and an icon in the rectangle the legend keeps
// for it. The kinds (KRCustomLegendCommandEntryKinds.h and
// KRCustomLegendCommandEntrySources.h) hold their settings as named inputs,
// so the stored form is the inputs' property lists plus "Type".
//
// The icons of the rows come from KRLegendTiles, which every command that
// gives a custom legend its rows shares.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRClickRegion.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class Button;
class View;
}  // namespace platform
class KRColorSelectorController;
class KRCustomLegendCommand;
class KRStyleSettings;
class VQDrawingBasic;
class VQDrawingGroup;
class VQDrawingPathFromObj;
class VQDrawingStyleCurve;

class KRCustomLegendCommandEntry : public KRInputController, public VQDraggableEntry, public MBGraphicViewDelegate {
public:
    using Ptr = std::shared_ptr<KRCustomLegendCommandEntry>;

    KRCustomLegendCommandEntry();
    ~KRCustomLegendCommandEntry() override;
    std::string className() const override { return "KRCustomLegendCommandEntry"; }
    std::string entryClassName() const override { return className(); }
    std::string delegateClassName() const override { return className(); }
    // The kind's "Type" in the stored form and the name of its settings view.
    virtual std::string entryType() const { return {}; }
    virtual std::string settingsViewName() const { return {}; }
    // The keys of the settings the entry's line in its legend's panel shows
    // now, in the order it connects them; a kind hides what its choices do
    // not use.
    virtual std::vector<std::string> shownSettings() const;

    // A new entry of a kind for the legend: set up with initWithParent, its
    // inputs made and connected.
    template <class Kind>
    static std::shared_ptr<Kind> createNewFor(KRCustomLegendCommand* legend) {
        auto entry = std::make_shared<Kind>();
        entry->initWithParent(legend);
        entry->finishConnections();
        return entry;
    }
    // The legend owns the entry, which takes its document and is its supplier.
    void initWithParent(KRCustomLegendCommand* legend);
    KRCustomLegendCommand* parent() const { return parent_; }
    void setParent(KRCustomLegendCommand* legend) { parent_ = legend; }

    // ---- the rows ----
    virtual int64_t numberOfLegendEntries() { return 1; }
    // The text of row i, which may hold several lines; `responsible` (when
    // given) gets the input that edits it and is left alone without one.
    virtual std::string nameForLegend(int64_t i, KRInputController** responsible) { return {}; }
    // The icon of row i in the rectangle; double-click records of the icon go
    // to `doubleClicks` when given. None: no icon.
    virtual std::shared_ptr<VQDrawingBasic> imageForLegend(int64_t i, const VQRect& rect, double scale,
                                                           std::vector<KRClickRegion>* doubleClicks) {
        return nullptr;
    }

    // ---- stored form ----
    // The inputs' lists plus "Type".
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // Values whose kind does not match their setting's are left out (with a
    // message), so those settings keep their defaults.
    void setFromPropertyList(const platform::PropertyList& value) override;

    // ---- as an entry of the legend's list ----
    bool answersEntryOperation(VQEntryOperation operation) const override;
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override {
        return propertyList(argument);
    }
    void fillFromPropertyList(const VQEntryDescription& description) override { setFromPropertyList(description.plist); }
    void removeAllConnections() override { setDocument(nullptr); }
    void willRemoveFromController(VQDraggableViewsController&) override {}
    // "KRCustomLegendEntry-<serial number of the document>": entries move
    // only between the legends of their own document.
    std::vector<std::string> draggingTypes() override;
    // What a drag of the entry's card shows: the icon's picture beside the
    // entry's row text (its kind's name without one).
    std::shared_ptr<platform::BitmapImage> entryImage() override;
    std::optional<std::string> nameToDrag() override;
    static std::string dragTypeFor(KRDocumentLink* document);

    // ---- the settings view (its model) ----
    // Loaded on first use from a scratch entry of the same kind; none for the base.
    std::shared_ptr<platform::View> containingListView() override { return containingView(); }
    std::shared_ptr<platform::View> containingView();
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::Button>& minusButton() const { return minusButton_; }
    const std::shared_ptr<MBGraphicView>& iconView() const { return iconView_; }
    // The icon preview: row 0 in the view's bounds inset by 1 point.
    bool respondsToUpdate() const override { return true; }
    void updateMBGraphicView(MBGraphicView& view) override;
    // The minus button: the legend removes the entry, except in a read-only document.
    void clickedMinus();
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- for the kinds ----
    // The style settings of the legend's graph; none outside a graph.
    KRStyleSettings* styleSettings() const;
    // A stroke of the style's pen colour in its main line width; none when
    // that width is not above 0 or not finite.
    std::shared_ptr<VQDrawingStyleCurve> styleOutline() const;
    // Binds "point" (the style's marker size) and "pen" (its main line width)
    // and the length units in a number input.
    void bindLengthNames(KRNumberInputController& input) const;

protected:
    // A plain entry of the same kind whose inputs get fresh controls: the
    // settings view's owner while it is loaded. None for the base.
    virtual Ptr makeScratchEntry() const { return nullptr; }
    // After the inputs took over the scratch entry's controls.
    virtual void settingsViewLoaded(KRCustomLegendCommandEntry& scratch) {}
    // Gives the inputs of a scratch entry their controls.
    void giveInputsControls();
    // A plain entry of the kind, connected, with controls: what makeScratchEntry answers.
    template <class Kind>
    static Ptr scratchOf() {
        auto scratch = std::make_shared<Kind>();
        scratch->finishConnections();
        scratch->giveInputsControls();
        return scratch;
    }
    // singleMarkerWithType with the colours, line width and size of an
    // entry's inputs (no fill when no colour is chosen).
    static std::shared_ptr<VQDrawingGroup> markerFromInputs(int64_t type, const VQRect& frame,
                                                            KRColorSelectorController& lineColor,
                                                            KRNumberInputController& lineWidth,
                                                            KRColorSelectorController& fillColor,
                                                            KRNumberInputController& pointSize, double scale);
    // A stored entry made before "Border" existed is read with "Border" off.
    static platform::PropertyList withoutBorderWhenMissing(const platform::PropertyList& value);

private:
    KRCustomLegendCommand* parent_ = nullptr;
    std::shared_ptr<MBGraphicView> iconView_;
    std::shared_ptr<platform::View> view_;
    std::shared_ptr<platform::Button> minusButton_;
};
