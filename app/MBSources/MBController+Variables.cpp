// The variable wrappers: their cache and lookups.
#include "app/Document/AmbrelDocument.h"
#include "app/MBSources/MBController.h"
#include "app/MBSources/Variables/MBVariable.h"
#include "app/Variables/KRVariable.h"

std::shared_ptr<MBVariable> MBController::variableFrom(KRVariable* variable) {
    // Only variables of this controller's document get a wrapper.
    if (!variable || !data_->indexOfVariable(variable)) return nullptr;
    // Takes the owner from the variable itself; without a shared_ptr that holds it there is no
    // wrapper.
    auto shared = std::dynamic_pointer_cast<KRVariable>(variable->weak_from_this().lock());
    if (!shared) return nullptr;
    const int64_t key = variable->serialNumber();
    std::lock_guard<std::mutex> guard(accessLock_);
    auto& slot = variablesThatHaveBeenCreated_[key];
    // Makes the wrapper on the first request and replaces one cached under this number for another
    // variable.
    if (!slot || !slot->wraps(variable)) slot = MBVariable::withControllerVariable(shared);
    return slot;
}

int64_t MBController::numberOfVariables() { return data_->howManyVariables(); }

std::shared_ptr<MBVariable> MBController::variableNumber(int64_t index) {
    if (index < 0 || index >= data_->howManyVariables()) return nullptr;
    // Should the document have no variable at this place, variableFrom turns that into none.
    return variableFrom(data_->variableNumber(index));
}
