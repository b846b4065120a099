#pragma once
// A setting that is a point of the plane: a text of two expressions
// separated by a comma ("0,0", "point,point"), read as a VQContainerPoint2D.
// The expressions may name the document's numeric variables, values the
// owner hands over, names the owner allows, and names bound to number
// inputs. Edits are undone as "Point Change".
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/InputControllers/KRInputController.h"
#include "app/InputControllers/KRInputSupport.h"
#include "platform/UI/TextField.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

class KRNumberInputController;

class KRPointInputController : public KRInputController, public platform::TextFieldDelegate {
public:
    static constexpr size_t kMaxCharacters = 10000;

    explicit KRPointInputController(const std::string& text = {}) { setCurrentString(text); }
    ~KRPointInputController() override;
    std::string className() const override { return "KRPointInputController"; }
    static KRExpressionParseCache& parseCache();

    // The value; none when the text gives no point.
    std::shared_ptr<VQContainerPoint2D> point();
    // The point of a text without names; neither uses nor fills the cache.
    std::shared_ptr<VQContainerPoint2D> pointWithoutParameters() const;
    const std::string& currentString() const { return currentString_; }
    bool usesAParameter() const { return unknowns().has_value(); }
    bool fieldInvalid() const { return fieldInvalid_; }
    // The point as a pair of bounds: the smaller and the larger coordinate;
    // -inf and +inf without a point.
    double minR();
    double maxR();
    bool allValues();

    void setCurrentString(const std::string& text);
    // The undo and redo step.
    void setStringValue(const std::string& text);
    void setPointStringRecordUndo(const std::string& text, bool recordUndo);
    void recordUndoWithState();
    PropertyList propertyList(const PropertyList& context) override { return PropertyList::string(currentString_); }
    void setFromPropertyList(const PropertyList& value) override;

    void setParameters(const std::map<std::string, double>& values);
    void allowParameter(const std::string& name);
    void setParameterUsingInput(const std::string& name, KRNumberInputController* input);

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field);
    void setField2(const std::shared_ptr<platform::TextField>& field);
    void connectField(const std::shared_ptr<platform::TextField>& field);
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    void disconnectUI() override;
    void moveUIFrom(KRDependencyBase* other) override;
    void setDocument(KRDocumentLink* document) override;
    bool hasConnectedUI() const override { return field_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return field_ ? field_->window() : nullptr; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }

    // Editing.
    void fieldChanged(platform::TextField& sender);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    bool commitEditing() override;
    void abortAllEditing() override;

    // Graph.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void parametersAddedOrRemoved() override;
    void setUnknowns(std::optional<std::set<std::string>> names) override;

    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

private:
    void dropCache() {
        pointUpToDate_ = false;
        pointToReturn_.reset();
    }
    void updateValidity();
    bool isDefined(const std::string& name);
    std::string userMessage(const VQExpressionErrorHandler& errors);
    void takeControl(platform::TextField& field);
    void release(std::shared_ptr<platform::TextField>& field);

    std::shared_ptr<platform::TextField> field_;
    std::shared_ptr<platform::TextField> field2_;
    std::string currentString_;
    VQExpression::Ptr expression_;
    std::shared_ptr<VQContainerPoint2D> pointToReturn_;
    bool pointUpToDate_ = false;
    bool fieldInvalid_ = false;
    std::optional<std::set<std::string>> additionalParameters_;
    std::optional<std::map<std::string, double>> addedParameters_;
    std::map<std::string, KRNumberInputController*> parameterInputsByName_;
};
