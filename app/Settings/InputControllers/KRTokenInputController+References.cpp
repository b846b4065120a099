// Token references to commands and columns: the normalising copy, the
// stored forms, resolution after reading or pasting, supplier links, and
// the reactions to commands and columns moving or going.
#include <algorithm>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRTokenKey;
using KRTokens::has;
using KRTokens::integer;
using KRTokens::setInteger;
using KRTokens::text;

namespace {

// Tokens are strings or dictionaries, and a dictionary can refer to a command or a column by a
// position, which goes stale when things move, and by a serial number, which finds the same object
// again. Data comes in through setFromPropertyList, is resolved by establishDependencyConnections,
// and leaves through propertyList in a document form or a copy form. The shared state is
// tokensToReturn_: the notice handlers rewrite positions in it, and updateDependencies derives the
// supplier links and unknowns from it. Resolution has to run before the links are updated, because
// the links are found by position. This list serves both registering and unregistering, so the two
// stay matched.
constexpr KRDocumentNotice kListenedNotices[] = {
    KRDocumentNotice::RemovingDrawingCommand,       KRDocumentNotice::ColumnsWereReordered,
    KRDocumentNotice::UpdateAllColumnMenus,         KRDocumentNotice::ColumnsWillBeRemoved,
    KRDocumentNotice::CheckIfLabelChanged,          KRDocumentNotice::UpdateContentThatNeedsComputation,
};

}  // namespace

// ---- Normalising copy and stored forms -------------------------------------------

KRTokenInputController::Tokens KRTokenInputController::tokenCopy(const Tokens& tokens) {
    // Works on a copy and returns it unchanged when there is no owner, since without one a
    // reference to the own command can't be told from a reference to another.
    Tokens out = tokens;
    KRDependencyBase* owner = usedInside();
    if (!owner) return out;
    KRGraphLink* graph = nullptr;
    bool graphAsked = false;
    for (auto& token : out) {
        if (!token.isDictionary()) continue;
        std::optional<int64_t> n = integer(token, kCommandNumber);
        if (!n || *n < 0) continue;
        // The drawing is asked for once at most, and only when a token needs it; graphAsked also
        // remembers a null answer.
        if (!graphAsked) graph = insideDrawing(), graphAsked = true;
        KRCommandLink* command = graph ? graph->drawingCommandLinkNumber(*n) : nullptr;
        if (!command) continue;
        // A reference to another command must not carry the own-command mark. An existing serial
        // number is kept even if the position now leads to a different command, so that the
        // original command can still be found by identity later.
        if (command != owner) {
            token.remove(kInsideTheCommand);
            if (!has(token, kSerialNumber)) setInteger(token, kSerialNumber, command->serialNumber());
        } else if (!has(token, kInsideTheCommand)) {
            token.set(kInsideTheCommand, platform::PropertyList::string(kYES));
        }
    }
    return out;
}

platform::PropertyList KRTokenInputController::copyContext() {
    platform::PropertyList context = platform::PropertyList::dictionary();
    // This key is what isCopyContext looks for; the two must change together.
    context.set("Copy", platform::PropertyList::boolean(true));
    return context;
}

bool KRTokenInputController::isCopyContext(const platform::PropertyList& context) {
    // A context without the key counts as not copying, so propertyList then gives the document
    // form.
    const platform::PropertyList* copy = context.get("Copy");
    return copy && copy->asBool();
}

platform::PropertyList KRTokenInputController::propertyList(const platform::PropertyList& context) {
    // Edits are made to a copy, so writing or copying leaves the live tokens with their serial
    // numbers.
    Tokens out = tokensToReturn_;
    if (!isCopyContext(context)) {
        // A document file: identity numbers are valid only while the document is open.
        for (auto& token : out) {
            if (!token.isDictionary()) continue;
            // Without a serial number, resolveToken falls back on the stored position after
            // reading and fetches a fresh serial number from there.
            token.remove(kSerialNumber);
            token.remove(kColumnSerial);
            token.remove(kComingFromSerialNumber);
        }
        return platform::PropertyList::array(std::move(out));
    }
    KRDependencyBase* owner = usedInside();
    KRGraphLink* graph = owner ? insideDrawing() : nullptr;
    for (auto& token : out) {
        if (!token.isDictionary()) continue;
        std::optional<int64_t> n = integer(token, kCommandNumber);
        if (!n || *n < 0 || !graph) continue;
        KRCommandLink* command = graph->drawingCommandLinkNumber(*n);
        if (!command) continue;
        // A reference to the own command is stored as the mark alone. The pasted command will have
        // its own position, which resolveToken fills in from ownerPosition.
        if (command == owner) {
            token.set(kInsideTheCommand, platform::PropertyList::string(kYES));
            token.remove(kCommandNumber);
            token.remove(kSerialNumber);
        } else if (VQDraggableViewsController::copyingEntriesFrom() == &graph->commandController()) {
            // Token numbers count from the start of the drawing's commands, while the copied
            // locations count over the whole list, hence the offset. With a start of 3 and a
            // number of 2, g is 5; if 4, 5 and 9 are being copied, the stored index is 1. A
            // command outside the copied set gets no index and keeps its number and serial number,
            // so it can still be found by identity.
            int64_t g = graph->whereDrawingCommandsStart().value_or(0) + *n;
            const std::set<int64_t>& copied = VQDraggableViewsController::copyingEntriesFromLocations();
            if (copied.count(g))
                setInteger(token, kLocationInCopyList, std::distance(copied.begin(), copied.lower_bound(g)));
        }
    }
    return platform::PropertyList::array(std::move(out));
}

void KRTokenInputController::setFromPropertyList(const platform::PropertyList& value) {
    // An absent value, or one that is neither string nor array, leaves the present tokens alone,
    // whereas an empty array clears them. A single string becomes a list of one token, and array
    // elements of other kinds are dropped.
    if (value.isNone()) return;
    Tokens list;
    if (value.isString()) {
        list.push_back(value);
    } else if (value.isArray()) {
        for (const auto& element : value.asArray()) {
            if (element.isString()) {
                list.push_back(element);
            } else if (element.isDictionary()) {
                platform::PropertyList token = element;
                token.remove(kComingFromSerialNumber);
                list.push_back(std::move(token));
            }
        }
    } else {
        return;
    }
    // The tokens are stored unresolved here; positions, serial numbers and supplier links are
    // settled by establishDependencyConnections.
    tokensToReturn_ = list;
    tokensInField_ = list;
    if (field_) field_->setObjectValue(tokensInField_);
    if (auto* mini = miniField()) mini->setObjectValue(list);
}

// ---- Resolving references --------------------------------------------------------

std::optional<int64_t> KRTokenInputController::ownerPosition() {
    // Empty when the owner is not a command, for example a column, or when there is no drawing.
    // Callers use that to decide whether a reference to the own command can exist at all.
    auto* owner = dynamic_cast<KRCommandLink*>(usedInside());
    KRGraphLink* graph = isInsideDrawing() ? insideDrawing() : nullptr;
    return owner && graph ? graph->locationOfDrawingCommand(owner) : std::nullopt;
}

platform::PropertyList KRTokenInputController::resolveToken(const platform::PropertyList& original, KRGraphLink* graph,
                                                  int64_t count) {
    platform::PropertyList token = original;
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;

    // Columns: older documents name the column; else position and identity.
    if (const platform::PropertyList* column = token.get(kColumn); column && column->isString()) {
        // A string under kColumn is a name, not a position. The name is kept under kColumnName and
        // the first visible column that bears it supplies serial number and position. If none
        // matches, kColumn keeps the string.
        std::string name = column->asString();
        token.set(kColumnName, platform::PropertyList::string(name));
        token.remove(kLabel);
        if (table) {
            for (const auto& [visibleName, c] : table->columnsByNameVisibleFromAllowStrings(usedInside(), true)) {
                if (visibleName != name || !c) continue;
                setInteger(token, kColumnSerial, c->columnSerialNumber());
                if (auto at = table->locationOfColumn(c)) setInteger(token, kColumn, *at);
                break;
            }
        }
    }
    if (KRTokens::isColumnToken(token)) {
        // Identity is tried before position, because a serial number still fits after columns have
        // moved. The position is used only when that fails and only within 0 to numberOfColumns()
        // - 1. If neither finds a column, the serial number is dropped so that no dead identity
        // remains.
        KRColumnLink* c = nullptr;
        if (auto serial = integer(token, kColumnSerial); serial && table) c = table->columnWithSerialNumber(*serial);
        if (auto at = integer(token, kColumn); !c && at && table && *at >= 0 && *at < table->numberOfColumns())
            c = table->columnNumber(*at);
        if (c)
            setInteger(token, kColumnSerial, c->columnSerialNumber());
        else
            token.remove(kColumnSerial);
    }

    std::optional<int64_t> own = ownerPosition();
    // The mark outranks any stored number: it gets the owner's present position. This must come
    // before the number is read below, since the copy form of such a token has no number. Without
    // an owner position the mark means nothing and is removed.
    if (has(token, kInsideTheCommand)) {
        if (own)
            setInteger(token, kCommandNumber, *own);
        else
            token.remove(kInsideTheCommand);
    }
    std::optional<int64_t> n = integer(token, kCommandNumber);
    // A token with no command number is not a command reference, so the column work above was all
    // it needed.
    if (!n) return token;

    // Gives the command a chance to translate a parameter label; the token is written only when
    // the label really differs.
    auto renameLabel = [&](KRCommandLink* c) {
        std::string label = text(token, kLabel);
        std::string renamed = c->changeParameterName(label);
        if (renamed != label) token.set(kLabel, platform::PropertyList::string(renamed));
    };
    std::optional<int64_t> serial = integer(token, kSerialNumber);
    std::optional<int64_t> inCopy = integer(token, kLocationInCopyList);
    // With no serial number, as after reading a document, the position is the one clue. A copy
    // index can't be used in this state and is discarded.
    if (!serial) {
        token.remove(kLocationInCopyList);
        if (*n >= 0 && graph)
            if (KRCommandLink* c = graph->drawingCommandLinkNumber(*n)) {
                setInteger(token, kSerialNumber, c->serialNumber());
                renameLabel(c);
            }
    } else if (inCopy) {
        // A pasted reference to a command that was copied along with it should lead to the new
        // command, not the original. The index is counted from the first added entry, which relies
        // on the added entries lying next to each other: with additions from 7, index 1 and a
        // start of 3, the number becomes 7 + 1 - 3 = 5. The serial number is still the original's
        // until updateDependencies replaces it from the new position.
        token.remove(kLocationInCopyList);
        const std::set<int64_t>& added = VQDraggableViewsController::addingEntriesToLocations();
        if (VQDraggableViewsController::copyingEntriesFrom() && VQDraggableViewsController::addingEntriesTo() &&
            !added.empty() && graph)
            setInteger(token, kCommandNumber, *added.begin() + *inCopy - graph->whereDrawingCommandsStart().value_or(0));
    } else if (graph) {
        // Follows the command to wherever it is now. If the serial number finds nothing, the old
        // number stays and is checked only against the range below.
        if (KRCommandLink* c = graph->commandLinkWithSerialNumber(*serial))
            if (auto at = graph->locationOfDrawingCommand(c)) {
                setInteger(token, kCommandNumber, *at);
                renameLabel(c);
            }
    }
    // The own position is tested first so that the mark is set whichever way the number was found.
    // Other numbers must lie in 0 to count - 1: with a count of 4, 3 stays and 4 becomes -1, which
    // stands for no command. Without a drawing the count is 0, so every number ends as -1.
    int64_t m = integer(token, kCommandNumber).value_or(-1);
    if (own && m == *own)
        token.set(kInsideTheCommand, platform::PropertyList::string(kYES));
    else if (m < 0 || m >= count)
        setInteger(token, kCommandNumber, -1);
    return token;
}

void KRTokenInputController::establishDependencyConnections() {
    KRGraphLink* graph = isInsideDrawing() ? insideDrawing() : nullptr;
    int64_t count = graph ? graph->numberOfDrawingCommands() : 0;
    Tokens resolved;
    for (const auto& element : tokensToReturn_)
        resolved.push_back(element.isDictionary() ? resolveToken(element, graph, count) : element);
    // The resolved tokens are stored first because updateDependencies reads tokensToReturn_ and
    // connects by the numbers found there.
    setTokens(resolved);
    setFieldEntries();
    updateDependencies();
    KRInputController::establishDependencyConnections();
}

// ---- Supplier links ----------------------------------------------------------------

void KRTokenInputController::updateDependencies() {
    KRDependencyBase* owner = usedInside();
    if (!owner) return;
    KRGraphLink* graph = isInsideDrawing() ? insideDrawing() : nullptr;
    std::vector<int64_t> wanted;
    for (auto& token : tokensToReturn_) {
        if (!token.isDictionary()) continue;
        std::optional<int64_t> n = integer(token, kCommandNumber);
        if (!n) continue;
        // A reference to no command must not keep an identity, or a later reordering could revive
        // it.
        if (*n < 0) {
            token.remove(kSerialNumber);
            continue;
        }
        KRCommandLink* c = graph ? graph->drawingCommandLinkNumber(*n) : nullptr;
        // Only a command whose collapserType() is 0 may supply values. Its serial number is
        // rewritten from the position, which also gives pasted tokens the identity of the new
        // command.
        if (c && c->collapserType() == 0) {
            setInteger(token, kSerialNumber, c->serialNumber());
        } else if (c) {
            VQMessageCenter::seriousErrorMessage("Token field is trying to connect to group.");
            setInteger(token, kCommandNumber, -1);
            token.remove(kSerialNumber);
        } else {
            token.remove(kSerialNumber);
        }
        wanted.push_back(*n);
    }
    // Starts from a separate list of the present suppliers and crosses off those still wanted;
    // what is left at the end is disconnected. With suppliers A and B and tokens for B and C, B is
    // crossed off, C is connected and A is disconnected. Disconnecting therefore doesn't disturb
    // the list being walked.
    std::vector<KRDependencyBase*> working = suppliers() ? suppliers()->members() : std::vector<KRDependencyBase*>();
    for (int64_t n : wanted) {
        KRCommandLink* c = graph ? graph->drawingCommandLinkNumber(n) : nullptr;
        // The owner is passed over so that it doesn't become its own supplier.
        if (!c || c == owner) continue;
        auto it = std::find(working.begin(), working.end(), c);
        if (it != working.end()) {
            working.erase(it);
        } else if (c->collapserType() == 0) {
            connectAsSupplier(c);
        } else {
            VQMessageCenter::addMessage("Unexpected connection in Token Input");
        }
    }
    for (KRDependencyBase* s : working) disconnectAsSupplier(s);
    updateUnknowns();
}

void KRTokenInputController::updateUnknowns() {
    // Builds the whole set anew, so a parameter used twice counts once and one no longer used
    // disappears.
    std::set<std::string> names;
    for (const auto& token : tokensToReturn_)
        if (token.isDictionary() && KRTokens::isParameterToken(token)) names.insert(text(token, kParameter));
    setUnknowns(std::move(names));
}

// ---- Document listeners -------------------------------------------------------------

void KRTokenInputController::registerListeners(KRDocumentLink* document) {
    // Repeating the call for the same document does nothing. For a different one the old
    // registrations are removed first, so the controller listens to one document at a time.
    if (listenersRegisteredWith_ == document) return;
    unregisterListeners();
    for (KRDocumentNotice notice : kListenedNotices) document->addListenerForSelector(this, notice);
    listenersRegisteredWith_ = document;
}

void KRTokenInputController::unregisterListeners() {
    if (!listenersRegisteredWith_) return;
    for (KRDocumentNotice notice : kListenedNotices) listenersRegisteredWith_->removeListenerForSelector(this, notice);
    listenersRegisteredWith_ = nullptr;
}

void KRTokenInputController::setDocument(KRDocumentLink* document) {
    if (document) {
        registerListeners(document);
        KRInputController::setDocument(document);
        return;
    }
    // Listeners go first, while the document pointer is still held. The field's target is cleared
    // only if it is this controller, so another object's claim to the field is left intact.
    unregisterListeners();
    if (field_ && field_->target() == this) field_->setTarget(nullptr);
    KRInputController::setDocument(nullptr);
    setUsedInside(nullptr);
}

bool KRTokenInputController::ownerIsColumn() const { return dynamic_cast<KRColumnLink*>(usedInside()) != nullptr; }

void KRTokenInputController::refreshFields() { setFieldEntries(); }

void KRTokenInputController::removingDrawingCommand(KRCommandLink& command) {
    // Nothing to do for a command of another drawing or for the owner's own removal.
    if (!document() || !isInsideDrawing()) return;
    KRGraphLink* graph = insideDrawing();
    if (!graph || command.insideDrawing() != graph || &command == usedInside()) return;
    Tokens list = tokensToReturn_;
    bool changed = false;
    for (auto& token : list) {
        // Matching is by serial number, so a stale position can't hit the wrong token, and a token
        // without a serial number doesn't match. References to other commands keep their numbers
        // here; shifting those is the work of drawingCommandsWereReordered.
        if (!token.isDictionary() || integer(token, kSerialNumber) != command.serialNumber()) continue;
        setInteger(token, kCommandNumber, -1);
        token.remove(kSerialNumber);
        changed = true;
    }
    if (!changed) return;
    // The undo record must take the tokens before they are replaced. tokenCopy then skips the
    // detached tokens because their number is negative, so they don't regain a serial number.
    recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokensToReturn_));
    tokensToReturn_ = tokenCopy(list);
    refreshFields();
    thisControllerChanged();
}

void KRTokenInputController::drawingCommandsWereReordered() {
    KRGraphLink* graph = isInsideDrawing() ? insideDrawing() : nullptr;
    if (graph) {
        Tokens list = tokensToReturn_;
        bool changed = false;
        for (auto& token : list) {
            if (!token.isDictionary()) continue;
            std::optional<int64_t> serial = integer(token, kSerialNumber);
            if (!serial) continue;
            std::optional<int64_t> n = integer(token, kCommandNumber);
            KRCommandLink* c = graph->commandLinkWithSerialNumber(*serial);
            // The number serves as a fallback when the serial number is unknown. If the command
            // has no place in the drawing either way, the token is detached with -1.
            if (!c && n) c = graph->drawingCommandLinkNumber(*n);
            std::optional<int64_t> at = c ? graph->locationOfDrawingCommand(c) : std::nullopt;
            if (!at) {
                setInteger(token, kCommandNumber, -1);
                token.remove(kSerialNumber);
                changed = true;
            } else if (at != n) {
                setInteger(token, kCommandNumber, *at);
                changed = true;
            }
        }
        if (changed) {
            setTokens(list);
            refreshFields();
        }
    }
    KRInputController::drawingCommandsWereReordered();
}

void KRTokenInputController::columnsWereReordered() {
    if (!ownerIsColumn()) return;
    KRDocumentLink* doc = document();
    // While a document is being read, positions are left alone; establishDependencyConnections
    // resolves the columns from their serial numbers.
    if (!doc || doc->beingRead()) return;
    KRDataTableLink* table = doc->table();
    if (!table) return;
    bool changed = false;
    for (auto& token : tokensToReturn_) {
        if (!token.isDictionary() || !KRTokens::isColumnToken(token)) continue;
        std::optional<int64_t> at = integer(token, kColumn), serial = integer(token, kColumnSerial);
        if (!at || !serial) continue;
        KRColumnLink* there = *at >= 0 && *at < table->numberOfColumns() ? table->columnNumber(*at) : nullptr;
        // The usual case: the column at the stored position still has the right serial number, so
        // no search is needed.
        if (there && there->columnSerialNumber() == *serial) continue;
        KRColumnLink* c = table->columnWithSerialNumber(*serial);
        std::optional<int64_t> now = c ? table->locationOfColumn(c) : std::nullopt;
        // A column that can't be found leaves the token as it was; detaching is done by
        // columnsWillBeRemoved.
        if (now && now != at) {
            setInteger(token, kColumn, *now);
            changed = true;
        }
    }
    if (changed) refreshFields();
}

void KRTokenInputController::columnsWillBeRemoved(const std::set<int64_t>& positions) {
    if (!ownerIsColumn()) return;
    Tokens list = tokensToReturn_;
    bool changed = false;
    for (auto& token : list) {
        if (!token.isDictionary() || !KRTokens::isColumnToken(token)) continue;
        std::optional<int64_t> at = integer(token, kColumn);
        // Compares positions, so it has to run before the removal shifts the columns. When 1 and 3
        // are going, a token at 3 is detached, while one at 4 stays at 4 until
        // columnsWereReordered corrects it.
        if (!at || !positions.count(*at)) continue;
        setInteger(token, kColumn, -1);
        token.remove(kColumnSerial);
        changed = true;
    }
    if (!changed) return;
    // As with removed commands, the old tokens are recorded for undo before being overwritten.
    recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokensToReturn_));
    tokensToReturn_ = tokenCopy(list);
    refreshFields();
    thisControllerChanged();
}

void KRTokenInputController::updateAllColumnMenus() {
    if (ownerIsColumn()) {
        KRTokenQuestions owner(usedInside());
        bool changed = false;
        for (auto& token : tokensToReturn_) {
            if (!token.isDictionary() || !KRTokens::isColumnToken(token) || !integer(token, kColumn)) continue;
            // The name stored in the token is a copy that goes stale when a column is renamed, so
            // it is refreshed through the serial number. Tokens whose column isn't found keep
            // their last name.
            std::optional<int64_t> serial = integer(token, kColumnSerial);
            KRColumnLink* c = serial ? owner.columnForSerialNumber(*serial) : nullptr;
            if (!c) continue;
            const platform::PropertyList* name = token.get(kColumnName);
            if (name && name->isString() && name->asString() == c->name()) continue;
            token.set(kColumnName, platform::PropertyList::string(c->name()));
            changed = true;
        }
        if (changed) refreshFields();
    }
    KRInputController::updateAllColumnMenus();
}

void KRTokenInputController::replacedColumnWithColumn(const KRColumnLink&, const KRColumnLink& newColumn) {
    if (!ownerIsColumn()) return;
    // The tokens aren't rewritten: one that carries the new column's serial number now stands for
    // different content. A single report is enough for the whole controller, so the search stops
    // at the first match.
    for (const auto& token : tokensToReturn_)
        if (token.isDictionary() && KRTokens::isColumnToken(token) &&
            integer(token, kColumnSerial) == newColumn.columnSerialNumber()) {
            thisControllerChanged();
            return;
        }
}

void KRTokenInputController::updateContentThatNeedsComputation() {
    if (!labelMightBeOutOfDate_) return;
    // The earlier text is copied before stringValue() runs, so the comparison holds even if that
    // call renews lastString_. Having no earlier text counts as a change.
    std::optional<std::string> previous = lastString_;
    std::string now = stringValue();
    if (!previous || *previous != now) thisControllerChanged();
}
