#pragma once
// A setting that is a point of the plane: a text of two expressions
// separated by a comma ("0,0", "point,point"), read as a VQContainerPoint2D.
// The expressions may name the document's numeric variables, values the
// owner hands over, names the owner allows, and names bound to number
// inputs. Edits are undone as "Point Change".
#include <map>
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRExpressionInputController.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

class KRPointInputController : public KRExpressionInputController {
public:
    static constexpr size_t kMaxCharacters = 10000;

    explicit KRPointInputController(const std::string& text = {});
    std::string className() const override { return "KRPointInputController"; }
    static KRExpressionParseCache& parseCache();

    // The value; none when the text gives no point.
    std::shared_ptr<VQContainerPoint2D> point();
    // The point of a text without names; neither uses nor fills the cache.
    std::shared_ptr<VQContainerPoint2D> pointWithoutParameters() const;
    bool usesAParameter() const { return unknowns().has_value(); }
    // The point as a pair of bounds: the smaller and the larger coordinate;
    // -inf and +inf without a point.
    double minR();
    double maxR();
    bool allValues();

    void setPointStringRecordUndo(const std::string& text, bool recordUndo);

    void setParameters(const std::map<std::string, double>& values);
    using KRExpressionInputController::setParameterUsingInput;

    // Controls. The second field only sends its action.
    void setField(const std::shared_ptr<platform::TextField>& field);
    void setField2(const std::shared_ptr<platform::TextField>& field);

protected:
    void valueOutOfDate() override {
        pointUpToDate_ = false;
        pointToReturn_.reset();
    }
    bool entriesAreValid(const VQExpression& expression) const override { return expression.numberOfEntries() == 2; }
    std::optional<std::string> messageForText(const VQExpressionErrorHandler& errors) override;

private:
    std::shared_ptr<VQContainerPoint2D> pointToReturn_;
    bool pointUpToDate_ = false;
};
