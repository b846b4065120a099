// The model whose fit is not made yet: the expression with named
// constants gives the failed result. The
// expression's carries the guess curve (the expression with its constants'
// values and the document's parameters inserted), so that a user sees the
// starting curve the constants describe.
#include "app/DrawCenters/Graph/Commands/KRFitCommand.h"
#include "app/DrawCenters/Graph/Commands/KRFitSingleConstant.h"
#include "app/InputControllers/KRTextInputController.h"

KRFitCommand::ResultPtr KRFitCommand::fitArbitrary(const ArrayPtr&) {
    ResultPtr result = KRFitResult::failedResult();
    VQExpression::Ptr expression = VQExpression::createFromString(arbitraryExpression_->stringValue());
    if (!expression || expression->numberOfEntries() != 1) return result;
    VQExpression::ReplacementMap values;
    if (KRDocumentLink* doc = document())
        for (const std::string& name : globalConstants_)
            if (std::optional<double> v = doc->valueForParameter(name)) values[name].number = *v;
    for (const ConstantPtr& row : constants()) {
        const std::optional<double> v = row->number();
        if (!v) return result;
        values[row->name()].number = *v;
    }
    VQExpression::Ptr guess = expression->insertValues(values);
    if (guess && !guess->isEmpty()) guess = guess->simplify();
    result->guessExpression = guess;
    return result;
}
