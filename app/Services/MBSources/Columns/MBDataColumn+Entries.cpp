// A column's settings by their entry names, and the token text of a
// string-expression column.
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/Computed/KRDataColumnStringExpression.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"

namespace {

// The refusal of a read off the main thread: "can not call <operation> from a second thread".
bool entryReadOnMainThread(const char* operation) {
    // The getters call this before they look up the entry, so off the main thread the column is
    // not touched and a wrong name is not reported.
    if (MBActionLists::runningInMainThread()) return true;
    MBErrorChannel::errorMessage(std::string("can not call ") + operation + " from a second thread");
    return false;
}

// Entries that give no token are left out and the rest keep their order, so the result can be
// shorter than the input: three entries with one that does not convert give two tokens.
std::vector<MBToken> tokensOfEntries(const KRTokenInputController::Tokens& entries) {
    std::vector<MBToken> tokens;
    for (const platform::PropertyList& entry : entries)
        if (auto token = MBToken::tokenFromEntry(entry)) tokens.push_back(std::move(*token));
    return tokens;
}

}  // namespace

// Null has two meanings: a detached wrapper, which is silent, and an unknown name, which is
// reported under the caller's operation. Callers therefore just return on null and add no message
// of their own. The pointer is borrowed from the column, not owned by the caller.
KRInputController* MBDataColumn::entryOrReport(const char* operation, const std::string& name) const {
    auto c = column();
    if (!c) return nullptr;  // a detached wrapper reports nothing
    KRInputController* input = c->objectWithName(name);
    if (!input) MBEntrySettings::missingEntry(operation, name);
    return input;
}

void MBDataColumn::setNumberForEntry(double value, const std::string& name) {
    // The value and the name are captured by copy, so the change can run after the caller's string
    // is gone. The other setters here capture theirs the same way.
    performOrRecord(shared_from_this(), [value, name](MBDataColumn& self) {
        auto c = self.column();
        // The lookup goes straight to the column instead of through entryOrReport, so an unknown
        // name is passed over without a message. Only an input that refuses a number is reported.
        KRInputController* input = c ? c->objectWithName(name) : nullptr;
        if (input && !MBEntrySettings::setNumber(*input, value))
            MBErrorChannel::errorMessage("setNumber:forEntry: Only works for Number and List of Numbers inputs");
    });
}

void MBDataColumn::setStringForEntry(const std::string& text, const std::string& name) {
    performOrRecord(shared_from_this(), [text, name](MBDataColumn& self) {
        KRInputController* input = self.entryOrReport("setString:forEntry:", name);
        if (!input) return;
        // stringSetter returns something to call, or nothing if the kind of input takes no text.
        // Asking for it changes no setting by itself; the change happens in the call that follows.
        if (auto set = MBEntrySettings::stringSetter(*input, text, true)) return set();
        MBErrorChannel::errorMessage("setString:forEntry:  Doesn't work for \"" + name + "\"");
    });
}

void MBDataColumn::setTokensForEntry(const std::vector<MBToken>& tokens, const std::string& name) {
    performOrRecord(shared_from_this(), [tokens, name](MBDataColumn& self) {
        KRInputController* input = self.entryOrReport("setTokens:forEntry:", name);
        if (!input) return;
        auto* field = dynamic_cast<KRTokenInputController*>(input);
        if (!field) return MBErrorChannel::errorMessage("setTokens:forEntry:  Doesn't work for \"" + name + "\"");
        // The tokens are turned into the controller's object value when the change runs; until
        // then the closure holds its own copy of the list.
        field->setObjectValueRecordUndo(MBToken::objectValueFromList(tokens), true);
    });
}

void MBDataColumn::selectTagForEntry(int32_t tag, const std::string& name) {
    performOrRecord(shared_from_this(), [tag, name](MBDataColumn& self) {
        KRInputController* input = self.entryOrReport("selectTag:forEntry:", name);
        if (!input) return;
        // A menu and a segmented input both select by tag, so either is accepted and the first
        // matching cast ends the change. The report below is reached only when both casts fail.
        if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) return menu->setTagRecordUndo(tag, false);
        if (auto* segments = dynamic_cast<KRSegmentedInputController*>(input))
            return segments->setTagRecordUndo(tag, false);
        MBEntrySettings::wrongKind("selectTag:forEntry:", name, "needs to be a menu or a segmented input");
    });
}

void MBDataColumn::selectButtonForEntry(bool selected, const std::string& name) {
    performOrRecord(shared_from_this(), [selected, name](MBDataColumn& self) {
        KRInputController* input = self.entryOrReport("selectButton:forEntry:", name);
        if (!input) return;
        auto* box = dynamic_cast<KRButtonInputController*>(input);
        if (!box) return MBEntrySettings::wrongKind("selectButton:forEntry:", name, "needs to be a check box");
        box->setSelectionRecordUndo(selected, false);
    });
}

// An empty result covers the wrong thread, a detached wrapper, an unknown name and the wrong kind
// of input, so zero remains an ordinary answer.
std::optional<double> MBDataColumn::getNumberForEntry(const std::string& name) {
    if (!entryReadOnMainThread("getNumberForEntry:")) return std::nullopt;
    KRInputController* input = entryOrReport("getNumberForEntry:", name);
    if (!input) return std::nullopt;
    // Only a single number input is read here. A list of numbers, which setNumberForEntry also
    // names as accepted, has to be read as text with getStringForEntry.
    if (auto* number = dynamic_cast<KRNumberInputController*>(input)) return number->number();
    MBEntrySettings::wrongKind("getNumberForEntry:", name, "needs to be a number input input");
    return std::nullopt;
}

std::optional<std::string> MBDataColumn::getStringForEntry(const std::string& name) {
    if (!entryReadOnMainThread("getStringForEntry:")) return std::nullopt;
    KRInputController* input = entryOrReport("getStringForEntry:", name);
    if (!input) return std::nullopt;
    // An empty optional means the kind has no text and is reported. An empty string is a real
    // answer and goes back without a message.
    auto text = MBEntrySettings::stringOf(*input);
    if (!text)
        MBEntrySettings::wrongKind("getStringForEntry:", name,
                                   "needs to be one of {token, number list, number, point, range, function, text}");
    return text;
}

std::optional<std::vector<MBToken>> MBDataColumn::getTokensForEntry(const std::string& name) {
    if (!entryReadOnMainThread("getTokensForEntry:")) return std::nullopt;
    KRInputController* input = entryOrReport("getTokensForEntry:", name);
    if (!input) return std::nullopt;
    auto* field = dynamic_cast<KRTokenInputController*>(input);
    if (!field) {
        MBErrorChannel::errorMessage("getTokensForEntry:  Doesn't work for \"" + name + "\"");
        return std::nullopt;
    }
    // An empty list therefore means a token field without usable tokens, while a failed call gives
    // no list at all.
    return tokensOfEntries(field->tokensToReturn());
}

// Failures come back as two different numbers: 0 off the main thread, and -1 for a detached
// wrapper, an unknown name or an input of another kind. Otherwise the result is the tag the input
// reports as selected.
int32_t MBDataColumn::selectedTagForEntry(const std::string& name) {
    if (!entryReadOnMainThread("selectedTagForEntry:")) return 0;
    KRInputController* input = entryOrReport("selectedTagForEntry:", name);
    if (!input) return -1;
    if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) return menu->whichTagSelected();
    if (auto* segments = dynamic_cast<KRSegmentedInputController*>(input)) return segments->whichTagSelected();
    MBEntrySettings::wrongKind("selectedTagForEntry:", name, "needs to be a menu or segmented input");
    return -1;
}

// False is the answer for a box that is not selected and also for each failure. Apart from a
// detached wrapper, the failures also send a message, which is what sets them apart.
bool MBDataColumn::getButtonStateForEntry(const std::string& name) {
    if (!entryReadOnMainThread("getButtonStateForEntry:")) return false;
    KRInputController* input = entryOrReport("getButtonStateForEntry:", name);
    if (!input) return false;
    if (auto* box = dynamic_cast<KRButtonInputController*>(input)) return box->selected();
    MBEntrySettings::wrongKind("getButtonStateForEntry:", name, "needs to be a button input");
    return false;
}

// ---- the token text of a string-expression column ----

void MBDataColumn::setStringExpression(const std::vector<MBToken>& tokens) {
    auto c = column();
    if (!c) return;
    // This change is refused off the main thread instead of being recorded through
    // performOrRecord. The test comes after the detached check, so a wrapper without a column
    // stays silent on every thread.
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(
            "setStringExpression: Can not be called from outside the main thread (but can be requested).");
        return;
    }
    auto* expression = dynamic_cast<KRDataColumnStringExpression*>(c.get());
    if (!expression)
        return MBErrorChannel::errorMessage("[MBDataColumn setStringExpression:] only works for a string expression column.");
    // The tokens are set before the document is asked for, so a column outside a document still
    // gets its expression; it just has nothing further to bring up to date.
    expression->setTokensRecordUndo(MBToken::objectValueFromList(tokens), true);
    KRDocumentLink* document = c->document();
    if (!document) return;
    // The order matters from here on: the document hears of the changed parameters, the table
    // updates its column expressions, then counts its rows from the updated columns, and the
    // graphic is asked to refresh last. Without a table the two table steps are skipped and the
    // graphic is still refreshed.
    document->parameterListChanged();
    if (KRDataTableLink* table = document->table()) {
        table->performUpdateColumnExpressions();
        table->recomputeNumberOfRows();
    }
    document->updateGraphicWhenPossible();
}

std::optional<std::vector<MBToken>> MBDataColumn::stringExpression() {
    auto c = column();
    if (!c) return std::nullopt;
    // The kind is tested before the thread, so a call from another thread on a column of another
    // kind reports the kind and not the thread.
    auto* expression = dynamic_cast<KRDataColumnStringExpression*>(c.get());
    if (!expression) {
        MBErrorChannel::errorMessage("[MBDataColumn stringExpression] only works for a string expression column.");
        return std::nullopt;
    }
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("stringExpression: Can not be called from outside the main thread.");
        return std::nullopt;
    }
    // This is the same conversion as in getTokensForEntry, so entries that give no token are
    // dropped here too.
    return tokensOfEntries(expression->tokens());
}
