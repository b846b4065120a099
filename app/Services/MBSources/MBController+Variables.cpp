// The variable wrappers: their cache, lookups, and the variables added,
// moved and removed through the controller.
#include <charconv>
#include <cmath>
#include <map>

#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "app/Services/MBSources/Variables/MBVariable.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Schemes/KRColorScheme.h"

// The one place in this part where variable wrappers are made; the lookups and the add methods go
// through it, so asking twice for a variable gives the same wrapper as long as the cache keeps it.
std::shared_ptr<MBVariable> MBController::variableFrom(KRVariable* variable) {
    // Only variables of this controller's document get a wrapper: those of
    // its list and the slider its animation moves, which may be its own.
    if (!variable) return nullptr;
    const KRVariable* animated = data_->animationSlider();
    // indexOfVariable gives an optional position, so a variable at position 0 counts as found.
    if (!data_->indexOfVariable(variable) && variable != animated) return nullptr;
    // Yields null when no shared pointer owns the variable or its last owner is gone. A wrapper is
    // made only from a shared pointer.
    auto shared = std::dynamic_pointer_cast<KRVariable>(variable->weak_from_this().lock());
    if (!shared) return nullptr;
    const int64_t key = variable->serialNumber();
    std::lock_guard<std::mutex> guard(accessLock_);
    // The lookup creates an empty slot for a new key, and the lock is held until it is filled, so
    // two threads asking at once end with one wrapper.
    auto& slot = variablesThatHaveBeenCreated_[key];
    // An entry that wraps another variable under the same number is replaced, not returned.
    if (!slot || !slot->wraps(variable)) slot = MBVariable::withControllerVariable(shared);
    return slot;
}

int64_t MBController::numberOfVariables() { return data_->howManyVariables(); }

// Positions count from 0 over all variables of the document, not just those handed out: with five
// variables 0 to 4 are valid, and some of them may still give null, without a message, because of
// their kind.
std::shared_ptr<MBVariable> MBController::variableNumber(int64_t index) {
    if (index < 0 || index >= data_->howManyVariables()) {
        errorMessage("variableNumber: index out of range");
        return nullptr;
    }
    auto wrapper = variableFrom(data_->variableNumber(index));
    // Only parameters and colour schemes are handed out by position.
    if (std::dynamic_pointer_cast<MBParameter>(wrapper) || std::dynamic_pointer_cast<MBColorScheme>(wrapper)) return wrapper;
    return nullptr;
}

std::shared_ptr<MBVariable> MBController::variableByName(const std::string& name) {
    return variableFrom(data_->variableWithName(name));
}

std::vector<std::string> MBController::parameterNames() {
    // Refused off the main thread: the caller gets an empty list, which does not mean that there
    // are no parameters.
    if (!runningInMainThread()) {
        errorMessage("parameterNames Not thread safe, please call this in the main thread.");
        return {};
    }
    return data_->listOfParameterNames();
}

// The message covers both an unknown name and a name that belongs to a variable of another kind.
// constantNumberVariable returns null silently in those cases.
std::shared_ptr<MBParameter> MBController::parameterWithName(const std::string& name) {
    auto parameter = std::dynamic_pointer_cast<MBParameter>(variableByName(name));
    if (!parameter) errorMessage("parameterWithName:  Could not find the parameter \"" + name + "\"");
    return parameter;
}

std::shared_ptr<MBConstantNumberVariable> MBController::constantNumberVariable(const std::string& name) {
    return std::dynamic_pointer_cast<MBConstantNumberVariable>(variableByName(name));
}

std::shared_ptr<MBStringParameter> MBController::stringParameterWithName(const std::string& name) {
    auto parameter = parameterWithName(name);
    auto text = std::dynamic_pointer_cast<MBStringParameter>(parameter);
    // Written only if the parameter exists but has the wrong kind. A missing one was already
    // reported by parameterWithName, so a failure gives one message.
    if (parameter && !text) errorMessage("stringParameterWithName:@\"" + name + "\" This is not a string parameter");
    return text;
}

// The type must match a key exactly, case included: "Slider" works, "slider" is turned down with
// the message.
std::shared_ptr<MBParameter> MBController::addParameterWithTypeName(const std::string& type, const std::string& name) {
    static const std::map<std::string, std::string> actions = {{"Slider", "addParameterSlider:"},
                                                               {"Value", "addParameterField:"},
                                                               {"Date", "addParameterDate:"},
                                                               {"String", "addParameterString:"}};
    auto it = actions.find(type);
    if (it == actions.end()) {
        errorMessage("addParameterWithType:name: type needs to be Slider, Value, Date or String.");
        return nullptr;
    }
    KRVariable* added = data_->performDefinitionAction(it->second);
    if (!added) return nullptr;
    // The document creates the variable first and the name is set on the result; the wrapper is
    // fetched last.
    added->setNameField(name);
    return std::dynamic_pointer_cast<MBParameter>(variableFrom(added));
}

std::shared_ptr<MBParameter> MBController::addConstantNumberVariableWithContent(const std::string& name,
                                                                                const std::string& text) {
    auto* value = dynamic_cast<KRParameterValue*>(data_->createNumberVariable(name, nullptr));
    if (!value) return nullptr;
    // Name and value are set inside one undo stream. During a restore the two stream calls pass
    // nothing on to the document.
    startingAnUndoStream();
    value->setNameField(name);
    value->setValueStringRecordUndo(text, false);
    endingAnUndoStream();
    return std::dynamic_pointer_cast<MBParameter>(variableFrom(value));
}

// The number travels as text to the method above: no number gives "0", 0.25 gives "0.25", and NaN
// gives "NaN".
std::shared_ptr<MBParameter> MBController::addConstantNumberVariableWithNumber(const std::string& name,
                                                                               std::optional<double> number) {
    std::string text = "0";
    // Handled apart because std::to_chars would write it in lower case, and possibly with a sign.
    if (number && std::isnan(*number)) {
        text = "NaN";
    } else if (number) {
        // The shortest text that reads back as the same number, in the C locale.
        char buffer[64];
        // The shortest form of a double needs at most 24 characters, as in
        // -2.2250738585072014e-308, so 64 are enough and the error code need not be read.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
        text.assign(buffer, end);
    }
    return addConstantNumberVariableWithContent(name, text);
}

std::shared_ptr<MBParameter> MBController::addConstantCurrentTimeVariable(const std::string& name) {
    KRVariable* added = data_->createCurrentTimeVariable(name, nullptr);
    if (!added) return nullptr;
    startingAnUndoStream();
    added->setNameField(name);
    endingAnUndoStream();
    return std::dynamic_pointer_cast<MBParameter>(variableFrom(added));
}

std::shared_ptr<MBColorScheme> MBController::addColorSchemeWithName(const std::string& name) {
    KRVariable* added = data_->addNewColorSchemeToEnd();
    if (!added) return nullptr;
    added->setNameField(name);
    return std::dynamic_pointer_cast<MBColorScheme>(variableFrom(added));
}

int64_t MBController::numberOfColorSchemes() { return int64_t(data_->listOfColorSchemes().size()); }

// The index counts colour schemes only, so it differs from the position that variableNumber takes.
std::shared_ptr<MBColorScheme> MBController::colorSchemeNumber(int64_t index) {
    const auto schemes = data_->listOfColorSchemes();
    if (schemes.empty()) {
        errorMessage("colorSchemeNumber: No color scheme specified");
        return nullptr;
    }
    if (index < 0 || index >= int64_t(schemes.size())) {
        // The empty list was dealt with above, so the subtraction cannot wrap around: three
        // schemes print [0,2].
        errorMessage("colorSchemeNumber: Index out of range [0," + std::to_string(schemes.size() - 1) + "]");
        return nullptr;
    }
    return std::dynamic_pointer_cast<MBColorScheme>(variableFrom(schemes[size_t(index)]));
}

void MBController::removeVariable(const std::shared_ptr<MBVariable>& wrapper) {
    if (!wrapper) return;
    // The call may be recorded and replayed later, so the checks sit inside the task and see the
    // document as it is then. The captured wrapper stays alive until the task is done.
    lists_.performOrRecord(shared_from_this(), [wrapper](MBController& self) {
        auto variable = wrapper->variable();
        // The variable may be gone by the time the task runs; there is then nothing to remove and
        // no message.
        if (!variable) return;
        if (!self.data_->indexOfVariable(variable.get())) return errorMessage("removeVariable: Not in this controller");
        if (!std::dynamic_pointer_cast<MBParameter>(wrapper) && !std::dynamic_pointer_cast<MBColorScheme>(wrapper))
            return errorMessage("removeVariable: could not remove this type of variable");
        self.data_->deleteParameter(variable.get());
    });
}

void MBController::moveVariableToIndex(const std::shared_ptr<MBVariable>& wrapper, int64_t index) {
    if (!wrapper) return;
    lists_.performOrRecord(shared_from_this(), [wrapper, index](MBController& self) {
        auto variable = wrapper->variable();
        if (!variable) return;
        // Checked against the count at the time the task runs. With four variables the target may
        // be 0 to 3.
        if (index < 0 || index >= self.data_->howManyVariables()) return errorMessage("moveVariable:toIndex: Index<=0");
        const auto at = self.data_->indexOfVariable(variable.get());
        if (!at) return errorMessage("moveVariable:toIndex: Variable is not in this contorller");
        if (!std::dynamic_pointer_cast<MBParameter>(wrapper) && !std::dynamic_pointer_cast<MBColorScheme>(wrapper))
            return errorMessage("moveVariable:toIndex: Unsupported variable type");
        // A move to its own place is skipped, so the document is not asked to make a change.
        if (*at != index) self.data_->moveVariableOldPlaceNewPlace(*at, index);
    });
}
