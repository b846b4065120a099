/*
 * Computes the mask by combining the lines one after another into a single byte array and then
 * clearing the rows the parent leaves out. The result is kept together with the parent's change
 * number and reused while the lines' caches are valid and that number is the same. Result and
 * change number share state: dropResult and entryChangedAlreadySentFor clear the result and mark a
 * change, serialNumber uses the mark up, and numberGivenWhileStale_ keeps a computation from
 * moving the number again. finishConnections has to run before lines are read or added, because it
 * makes the first line and the operator's selector.
 */
#include "app/Settings/InputControllers/KRMaskInputController.h"

#include <algorithm>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Caches/KRCacheOnDiskIfNeeded.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

KRMaskInputController::KRMaskInputController() = default;

KRMaskInputController::~KRMaskInputController() = default;

void KRMaskInputController::finishConnections() {
    // An existing first line shows that the setup is done, so repeated calls change nothing.
    if (!listOfLines_.empty()) return;
    LinePtr first = Line::initEmptyFor(this);
    first->setUpAsExtraLine();
    listOfLines_.push_back(first);
    andOrSelector_ = std::make_shared<KRMenuInputController>(1);
    connectWithName(andOrSelector_, "And Or");
    andOrString_ = "and:";
    connectWithName(first, std::nullopt);
    first->setEndOrFieldString(andOrString_);
    serialNumber_ = 1;
}

bool KRMaskInputController::isAnd() const { return !andOrSelector_ || andOrSelector_->whichTagSelected() == 1; }

// These five accessors need the first line: front() of an empty vector is undefined, so
// finishConnections must come first.
KRColumnSelectorController& KRMaskInputController::firstMaskColumn() const { return listOfLines_.front()->maskColumn(); }
KRMenuInputController& KRMaskInputController::firstMaskType() const { return listOfLines_.front()->maskType(); }
KRRangeInputController& KRMaskInputController::firstMaskRange() const { return listOfLines_.front()->maskRange(); }
KRTextInputController& KRMaskInputController::firstMaskMatch() const { return listOfLines_.front()->maskMatch(); }
KRNumberInputController& KRMaskInputController::firstMaskValue() const { return listOfLines_.front()->maskValue(); }

std::vector<KRInputController*> KRMaskInputController::maskEntries() const {
    std::vector<KRInputController*> out;
    for (const LinePtr& line : listOfLines_) out.push_back(line.get());
    return out;
}

bool KRMaskInputController::maskIsDefined() {
    for (const LinePtr& line : listOfLines_)
        if (line->maskColumn().somethingSelected()) return true;
    KRMaskInputController* parent = parentMask();
    return parent && parent->maskIsDefined();
}

bool KRMaskInputController::allLinesCurrent() const {
    return std::all_of(listOfLines_.begin(), listOfLines_.end(), [](const LinePtr& l) { return l->cacheIsValid(); });
}

void KRMaskInputController::dropResult() {
    cachedResultObject_.reset();
    needToChangeSerialNumber_ = true;
}

std::shared_ptr<VQCharacterArrayContainer> KRMaskInputController::definedMaskWithLength(int64_t n) {
    if (!maskIsDefined()) return nullptr;
    auto mask = computeMaskWithLength(n);
    if (!mask) VQMessageCenter::addMessage("Mask could not be computed.");
    return mask;
}

std::shared_ptr<VQCharacterArrayContainer> KRMaskInputController::computeMaskWithLength(int64_t n, bool allowLonger) {
    if (n < 0) return nullptr;
    KRMaskInputController* parent = parentMask();
    std::shared_ptr<VQCharacterArrayContainer> narrowing;
    int64_t parentSerial = -1;
    if (parent && parent->maskIsDefined()) {
        // The parent's number is read after its computation, because computing with stale lines
        // can move that number; -1 stands for no defined parent.
        narrowing = parent->computeMaskWithLength(n);
        parentSerial = parent->serialNumber();
    }
    const bool linesCurrent = allLinesCurrent();
    // A parent that changed without a broadcast reaching this mask must not
    // leave a result narrowed by its old rows.
    if (linesCurrent && cachedResultObject_ && cachedResultObject_->length() >= n && parentSerial == parentSerialOfResult_) {
        if (auto kept = std::dynamic_pointer_cast<VQCharacterArrayContainer>(cachedResultObject_->object())) {
            // With 1000 rows kept and 200 asked for, the caller gets a copy of the first 200, or
            // all 1000 when allowLonger is set.
            if (allowLonger || kept->length() == n) return kept;
            auto copy = VQCharacterArrayContainer::createArrayOfLength(n);
            std::copy_n(kept->constCharPointer(), n, copy->mutableCharPointer());
            return copy;
        }
    }
    // Stale lines move the change number now, so that an owner asking for it
    // after this computation still sees a new one; an owner that asked before
    // computing keeps the number it was given.
    if (!linesCurrent && !numberGivenWhileStale_) serialNumber();
    // Cleared after the serialNumber call above, which sets the flag itself; a number handed out
    // early thus covers one computation only.
    numberGivenWhileStale_ = false;
    cachedResultObject_.reset();
    const bool andAction = isAnd();
    auto result = VQCharacterArrayContainer::createArrayOfLength(n);
    // The start value is neutral for the operator: 1 and x gives x, 0 or x gives x, so the lines
    // alone decide.
    std::fill_n(result->mutableCharPointer(), n, andAction ? 1 : 0);
    // Text matches come last: they then test only the rows the others left open.
    for (const LinePtr& line : listOfLines_)
        if (!line->isStringBased()) line->combineWithMask(*result, andAction);
    for (const LinePtr& line : listOfLines_)
        if (line->isStringBased()) line->combineWithMask(*result, andAction);
    // Applied after the lines, since under or a later line could let a row back in that the parent
    // had cleared.
    if (narrowing) {
        if (narrowing->length() < n) {
            VQMessageCenter::seriousErrorMessage("Incompatible sizes for parent mask");
        } else {
            const char* p = narrowing->constCharPointer();
            char* r = result->mutableCharPointer();
            for (int64_t i = 0; i < n; ++i)
                if (p[i] == 0) r[i] = 0;
        }
    }
    cachedResultObject_ = KRCacheOnDiskIfNeeded::createWithObject(result);
    parentSerialOfResult_ = parentSerial;
    return result;
}

// Asking changes state: the mark is used up, and several reasons at once still move the number by
// one step.
int64_t KRMaskInputController::serialNumber() {
    if (!maskIsDefined()) return -1;
    bool changed = !allLinesCurrent();
    if (changed) numberGivenWhileStale_ = true;
    if (needToChangeSerialNumber_ && !cachedResultObject_) changed = true;
    needToChangeSerialNumber_ = false;
    // A parent's new number is a new number here, also when its change came
    // without a broadcast reaching this mask.
    if (KRMaskInputController* parent = parentMask()) {
        // Compared with the number this mask last saw, so masks under the same parent each notice
        // its change for themselves, even though the first one to ask uses up the parent's own
        // mark.
        const int64_t p = parent->serialNumber();
        if (p != serialNumberFromParent_) {
            serialNumberFromParent_ = p;
            changed = true;
        }
    }
    if (changed) ++serialNumber_;
    return serialNumber_;
}

int64_t KRMaskInputController::maximumRowCount() {
    int64_t rows = -1;
    for (const LinePtr& line : listOfLines_) {
        KRColumnLink* c = line->maskColumn().selectedColumn();
        if (!c || c->isRowNumberColumn()) continue;
        rows = rows > 0 ? std::min(rows, c->howManyEntries()) : c->howManyEntries();
    }
    return rows;
}

std::string KRMaskInputController::maskColumnName() {
    KRColumnLink* c = firstMaskColumn().selectedColumn();
    return c ? c->displayNameForToken() : std::string();
}

std::string KRMaskInputController::structureString() {
    std::string text;
    // Counts only the lines that contribute: with three lines, the second without a column and the
    // others with a summary, the text starts with "mask 2 : " and numbers them (1) and (2).
    int k = 0;
    for (const LinePtr& line : listOfLines_) {
        if (!line->maskColumn().somethingSelected()) continue;
        const std::string summary = line->structureString();
        if (summary.empty()) continue;
        text += "(" + std::to_string(++k) + ") : " + summary;
    }
    if (KRMaskInputController* parent = parentMask()) text += "(par) : " + parent->structureString();
    return "mask " + std::to_string(k) + " : " + text;
}

void KRMaskInputController::setParentMask(KRMaskInputController* parent) {
    KRMaskInputController* old = parentMask();
    if (old == parent) return;
    // Noted before the old parent is let go, so that losing a defined parent is broadcast as well
    // as gaining one.
    const bool wasDefined = old && old->maskIsDefined();
    if (old) disconnectAsSupplier(old);
    parent_.reset();
    if (parent) {
        // Only a parent owned by a shared_ptr can be held; for another the lock gives null and
        // this mask stays without a parent.
        parent_ = std::dynamic_pointer_cast<KRMaskInputController>(parent->weak_from_this().lock());
        if (parentMask()) connectAsSupplier(parent);
    }
    const bool isDefined = parentMask() && parent->maskIsDefined();
    dropResult();
    KRDocumentLink* doc = document();
    // While the document is being read the result is still dropped, but no change is broadcast
    // from here.
    if ((wasDefined || isDefined) && !(doc && doc->beingRead())) thisControllerChanged();
}

void KRMaskInputController::setDocument(KRDocumentLink* document) {
    // Done before the base call, because setParentMask asks document() whether the document being
    // left is still being read.
    if (!document) setParentMask(nullptr);
    KRInputController::setDocument(document);
}

void KRMaskInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier == andOrSelector_.get()) updateAndOrStrings();
    const bool hadResult = cachedResultObject_ != nullptr;
    cachedResultObject_.reset();
    // Only a notice that dropped a kept result sets the mark, whereas dropResult sets it each
    // time.
    if (hadResult) needToChangeSerialNumber_ = true;
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRMaskInputController::updateAndOrStrings() {
    andOrString_ = isAnd() ? "and:" : "or:";
    for (const LinePtr& line : listOfLines_) line->setEndOrFieldString(andOrString_);
}

int64_t KRMaskInputController::memoryUsed() const {
    int64_t total = 0;
    for (const LinePtr& line : listOfLines_) total += line->memoryUsed();
    return total;
}

void KRMaskInputController::changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) {
    for (const LinePtr& line : listOfLines_) line->changeColumnIfNameMatches(columns);
}
