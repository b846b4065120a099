#pragma once
// Twelve line styles defined at once, so that the n-th of several lines can
// be drawn with the n-th style: all in one constant colour (kind 1), in
// twelve fixed colours (2), in the twelve colours of an editable colour list
// (3), or as six black dash patterns repeated (4). One width, from a number
// input the owner attaches, applies to all. The list is computed once and
// kept until any of its inputs changes.
//
// Saved as {"Menu", "Constant Color", "Color Scheme", "Color List": the
// twelve colour settings' dictionaries}.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

class KRLineStyleDefinition : public KRInputController {
public:
    static constexpr int kCount = 12;
    using StyleList = std::vector<VQDrawingStyleCurve::Ptr>;

    KRLineStyleDefinition();  // initForCommandLine
    ~KRLineStyleDefinition() override;
    std::string className() const override { return "KRLineStyleDefinition"; }

    void finishConnections() override;
    // The width of every line (not owned, not saved here); it becomes a supplier.
    void connectLineWidth(KRNumberInputController* width);
    // The styles of the kind chosen; empty for an unknown kind or a width of 0.
    std::shared_ptr<const StyleList> lineStyleList();
    // The width: the input's number, 0.5 without one, within 0..300.
    double width();
    // The fixed colours of kind 2, also the colour list's defaults.
    static VQColor fixedColor(int index);

    KRMenuInputController& mainMenu() { return *mainMenu_; }
    KRColorSelectorController& overallColor() { return *overallColor_; }
    KRMenuInputController& colorSchemeSelector() { return *colorSchemeSelector_; }
    const std::vector<KRColorSelectorController::Ptr>& colorList() const { return colorList_; }

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    // A colour of the list is named "Color - %d" (from 0) for undo.
    std::string nameForTarget(const KRDependencyBase& object) const override;
    KRInputController* targetForName(const std::optional<std::string>& name) const override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void setDocument(KRDocumentLink* document) override;
    bool hasConnectedUI() const override;

private:
    StyleList makeList(int kind, double width);

    std::shared_ptr<KRMenuInputController> mainMenu_;
    std::shared_ptr<KRColorSelectorController> overallColor_;
    std::shared_ptr<KRMenuInputController> colorSchemeSelector_;
    KRNumberInputController* lineWidth_ = nullptr;
    std::vector<KRColorSelectorController::Ptr> colorList_;
    std::shared_ptr<const StyleList> cachedLineList_;
};
