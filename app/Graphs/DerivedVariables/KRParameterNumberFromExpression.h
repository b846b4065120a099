#pragma once
// A number variable ("Number Expression") whose value is a final expression
// ("Expression", initially "1.0") over an ordered list of named lines, each
// computing one number (see KRParameterNumberFromExpressionLines.h). Lines are
// evaluated top to bottom; a line's number inputs accept the names of the
// lines above it, the final expression the names of all lines, and every
// input also the document's variables. The value is computed when first
// wanted after a change; a request that comes back to the variable while it
// is being computed on the same thread answers NaN.
#include <memory>
#include <optional>
#include <string>

#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpression_Base.h"
#include "app/Model/Schemes/KRSchemeVariable.h"

class KRNumberInputController;
class VQViewList;

class KRParameterNumberFromExpression : public KRSchemeVariable<KRParameterController> {
public:
    using Line = KRParameterNumberFromExpression_Base;
    static std::shared_ptr<KRParameterNumberFromExpression> createValueFor(KRDocumentLink* document);

    std::string className() const override { return "KRParameterNumberFromExpression"; }
    std::string type() const override { return "Number Expression"; }
    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    double valueOfVariable() const override;
    std::optional<double> valueToReturn() const { return valueToReturn_; }
    std::optional<std::string> valueDescription() const override;
    KRNumberInputController& finalExpression() const { return *finalExpression_; }

    // The gear menu's additions: a line of the kind ("Expression", "Column",
    // "Command", "Column row value", "Column Length", "Integral") at the end,
    // with undo. Nothing in a read-only document; "Locked" while locked.
    std::shared_ptr<Line> addEntry(const std::string& type);
    std::shared_ptr<Line> lineAt(int64_t index) const { return lineOfTypeAt<Line>(index); }
    // "Function Library" (the user's functions), a separator, the six
    // additions, then the client and supplier menus.
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    // A function chosen from the library replaces the final expression, with undo.
    void addFunctionCallback(platform::MenuItem& item);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // Hands each line's number inputs the names of the lines above it and the
    // final expression all names; whether any input's names changed.
    bool updateAllNumericalFields();

    void finishConnections() override;
    void establishDependencyConnections() override;
    // Passed to the command lines.
    void updateDrawingCommandMenus() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // The document's memory-cleaning form stays visible beside the lines' one.
    using KRDocumentListener::clearCache;
    void clearCache() override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    // Lines may all go, but not while the variable is locked.
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                        VQDraggableViewsController& controller) override;

    // The panel (a model): the value field, the final expression, and the
    // list of lines, or a help text while there are none. It is as tall as
    // the list plus 26 points, and 48 points without lines; a change of
    // height is passed to the list that holds the panel.
    void containingView() override;
    void disconnectUI() override;
    void forceViewReset() override;
    void adjustView() override;
    // The final expression and the value, then each line: its name, its
    // inputs and its number (the help text while there are none).
    std::vector<RowLine> rowLines() override;
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_; }
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    const std::shared_ptr<platform::TextField>& helpText() const { return helpText_; }
    const std::shared_ptr<VQViewList>& listView() const { return listView_; }
    static constexpr double kPanelMargin = 26;
    static constexpr double kEmptyPanelHeight = 48;

protected:
    LinePtr newLine() override;
    void linesRearranged() override;

private:
    void recomputeValues() const;

    std::shared_ptr<KRNumberInputController> finalExpression_;
    mutable bool valuesAreUpToDate_ = false;
    mutable std::optional<double> valueToReturn_;
    std::shared_ptr<platform::TextField> valueField_;
    std::shared_ptr<platform::View> panelView_;
    std::shared_ptr<platform::TextField> helpText_;
    std::shared_ptr<VQViewList> listView_;
};
