/*
 * Wraps one drawing command so that a host can read and change its settings by entry name. Two
 * factory calls pick the wrapper class from a locked registry keyed by the command's type and fall
 * back to a plain MBCommand. A settings call locks the weak command pointer, finds the input under
 * the name and casts it to the kind it needs before touching it. Some setters pass through
 * performOrRecord and others act at once; several bracket the change with the controller's undo
 * stream or change event. After removedMBController the lookup finds no input.
 */
#include "app/Services/MBSources/Commands/MBCommand.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "app/Services/MBSources/Commands/MBCommandKinds.h"
#include "app/Services/MBSources/Commands/MBCommandSettings.h"
#include "app/Services/MBSources/Actions/MBControllerLink.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

namespace {

// A function-local static is built on the first call, so a registration made during static
// initialisation finds a ready mutex. The mutex is not recursive: code holding it must not call
// back into registration or creation.
std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

// A type has a single row, so one factory serves whichever tables the mask names; the two tables
// cannot hold different factories for the same type.
struct Row {
    MBCommand::Factory factory;
    MBCommand::Tables tables;
};

// Filled with the standard wrappers on first use, kept for the process.
std::map<std::string, Row>& registry() {
    // Touch the table only with registryLock held, as make and registerWrapperForType do.
    static std::map<std::string, Row> table;
    return table;
}

// Both public factory calls end here and differ only in the table bit they pass. A null command
// gives null; otherwise the result is a wrapper, at worst a plain MBCommand.
std::shared_ptr<MBCommand> make(std::weak_ptr<MBControllerLink> controller,
                                const std::shared_ptr<DataDrawingCommand>& command, MBCommand::Tables table) {
    if (!command) return nullptr;
    static std::once_flag standard;
    // This must run before the lock below is taken, because registerWrapperForType locks the same
    // mutex and would deadlock. call_once also makes other threads wait until the standard rows
    // are in place.
    std::call_once(standard, [] { MBCommandKinds::registerStandardWrappers(); });
    MBCommand::Factory factory;
    {
        // The factory is copied out under the lock and called after it is released, so a factory
        // may itself register or create wrappers.
        std::lock_guard<std::mutex> guard(registryLock());
        auto it = registry().find(command->type());
        // The tables are bit flags: Both (3) & Graph (2) is 2, so the row matches; Controller (1)
        // & Graph (2) is 0, so the factory stays empty and the plain wrapper is used.
        if (it != registry().end() && (int(it->second.tables) & int(table))) factory = it->second.factory;
    }
    // The controller is copied here and moved only in the fallback below, which still needs it
    // when a factory returns null.
    if (factory)
        if (auto made = factory(controller, command)) return made;
    return std::make_shared<MBCommand>(std::move(controller), command);
}

void missing(const char* operation, const std::string& entry) { MBEntrySettings::missingEntry(operation, entry); }

}  // namespace

std::shared_ptr<MBCommand> MBCommand::withControllerCommand(std::weak_ptr<MBControllerLink> controller,
                                                            const std::shared_ptr<DataDrawingCommand>& command) {
    return make(std::move(controller), command, Tables::Controller);
}

std::shared_ptr<MBCommand> MBCommand::withGraphCommand(std::weak_ptr<MBControllerLink> controller,
                                                       const std::shared_ptr<DataDrawingCommand>& command) {
    return make(std::move(controller), command, Tables::Graph);
}

void MBCommand::registerWrapperForType(const std::string& type, Factory factory, Tables tables) {
    std::lock_guard<std::mutex> guard(registryLock());
    // Assignment replaces an existing row, tables included, so the latest registration for a type
    // wins.
    registry()[type] = Row{std::move(factory), tables};
}

// The strong pointer returned keeps the delegate alive for the length of the caller's call. An
// expired delegate and one that does not answer look the same: null.
std::shared_ptr<MBCommandDelegate> MBCommand::delegateAnswering(const std::string& callback) const {
    auto delegate = delegate_.lock();
    return delegate && delegate->answers(callback) ? delegate : nullptr;
}

bool MBCommand::answers(const std::string& callback) const {
    // The names are compared exactly, trailing colon included; other callbacks count as
    // unanswered, so delegateAnswering returns none for them.
    return callback == "allowInteractiveChange:" || callback == "allowInteractiveChangeFor:";
}

bool MBCommand::allowInteractiveChangeInfo(const platform::PropertyList&) {
    auto delegate = delegateAnswering("allowInteractiveChange:");
    // Silence means consent: only a delegate that answers the callback can refuse the change.
    return !delegate || delegate->allowInteractiveChange(*this);
}

// Compares identity, not type or settings. A detached wrapper gives false even for a null
// argument.
bool MBCommand::wraps(const DataDrawingCommand* command) const {
    auto held = command_.lock();
    return held && held.get() == command;
}

// Dropping both links makes later entry lookups return null. The delegate link is left as it is.
void MBCommand::removedMBController() {
    controller_.reset();
    command_.reset();
}

std::string MBCommand::type() const {
    // One strong reference is taken and used for both the test and the call, so the command cannot
    // disappear between them. The other methods follow the same pattern.
    auto c = command();
    return c ? c->type() : std::string();
}

std::vector<std::string> MBCommand::entryNames() const {
    auto c = command();
    if (!c) return {};
    std::vector<std::string> names = c->objectNames();
    // Sorting gives callers a stable order that does not depend on how the command stores its
    // inputs.
    std::sort(names.begin(), names.end());
    return names;
}

std::string MBCommand::description() const {
    char text[96];
    // Only the two addresses go into the fixed buffer, and snprintf bounds them. The type is
    // appended as a string, so a long type name is not cut.
    std::snprintf(text, sizeof text, "Command %p (%p) - ", static_cast<const void*>(this),
                  static_cast<const void*>(command().get()));
    return text + type();
}

// Null means either a detached wrapper or an unknown name. The command reference taken here ends
// on return, so use the raw pointer at once and do not store it.
KRInputController* MBCommand::entry(const std::string& name) const {
    auto c = command();
    return c ? c->objectWithName(name) : nullptr;
}

// The controller is locked once and held across the change, so the opening and closing calls reach
// the same controller even if the change detaches this wrapper. Without a controller the change
// still runs, only unbracketed.
void MBCommand::inUndoStream(const std::function<void()>& change) {
    auto streams = controller_.lock();
    if (streams) streams->startingAnUndoStream();
    change();
    if (streams) streams->endingAnUndoStream();
}

void MBCommand::inChangeEvent(const std::function<void()>& change) {
    auto streams = controller_.lock();
    if (streams) streams->startingAChangeEvent();
    change();
    if (streams) streams->endingAChangeEvent();
}

// ---- settings ----

void MBCommand::setColorTypeForEntry(int32_t type, const std::string& name) {
    // The lambda may run after this call has returned, so it captures its values by copy and looks
    // the entry up through self when it runs. shared_from_this requires the wrapper to be owned by
    // a shared_ptr.
    performOrRecord(shared_from_this(), [type, name](MBCommand& self) {
        KRInputController* input = self.entry(name);
        if (!input) return;
        if (auto* color = dynamic_cast<KRColorSelectorController*>(input)) return color->setColorTypeRecordUndo(type, true);
        // A line style input without a line colour controller falls through to the error report
        // below.
        if (auto* line = dynamic_cast<KRLineStyleInputController*>(input); line && line->lineColorController())
            return line->lineColorController()->setColorTypeRecordUndo(type, true);
        MBErrorChannel::errorMessage("setColorType:forEntry:  \"" + name + "\" needs to be a color or a line style selector");
    });
}

// Acts at once instead of going through performOrRecord. A missing entry is silent, while an input
// of another kind is reported.
void MBCommand::setColorForEntry(const VQColor& color, const std::string& name) {
    KRInputController* input = entry(name);
    if (!input) return;
    KRColorSelectorController* selector = dynamic_cast<KRColorSelectorController*>(input);
    // For a line style input the target becomes its line colour controller, which may be null; the
    // next check covers that case as well as a wrong kind.
    if (auto* line = dynamic_cast<KRLineStyleInputController*>(input)) selector = line->lineColorController();
    if (!selector) {
        MBErrorChannel::errorMessage("setColor:forEntry: \"" + name + "\"Needs to be a color or a line style selector");
        return;
    }
    inChangeEvent([&] { selector->setColorRecordUndo(color, false); });
}

std::optional<VQColor> MBCommand::getColorForEntry(const std::string& name) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("getColorForEntry: can not call this from a second thread.");
        return std::nullopt;
    }
    // dynamic_cast of a null pointer gives null, so a missing entry and a wrong kind share one
    // silent path. A line style input yields none here, although setColorForEntry accepts one.
    auto* selector = dynamic_cast<KRColorSelectorController*>(entry(name));
    return selector ? selector->color() : std::nullopt;
}

bool MBCommand::selectLineStyleForEntry(int32_t style, const std::string& name) {
    KRInputController* input = entry(name);
    if (!input) {
        missing("selectLineStyle:forEntry:", name);
        return false;
    }
    auto* line = dynamic_cast<KRLineStyleInputController*>(input);
    if (!line) {
        MBErrorChannel::errorMessage("selectLineStyle:forEntry:  \"" + name + "\" needs to be a line style input");
        return false;
    }
    // Sets the value directly, with no undo record and no stream opened by this wrapper.
    line->setTagRecordUndo(style, false);
    return true;
}

void MBCommand::setRangeForEntry(double lower, double upper, const std::string& name) {
    performOrRecord(shared_from_this(), [lower, upper, name](MBCommand& self) {
        auto* range = dynamic_cast<KRRangeInputController*>(self.entry(name));
        // A missing entry and an input that is not a range both end here without a report.
        if (!range) return;
        // The C-locale text: a decimal point whatever the user's locale.
        range->setRangeStringRecordUndo(VQAsciiFormat::formatG(lower, 12) + "," + VQAsciiFormat::formatG(upper, 12), false);
    });
}

void MBCommand::setNumberForEntry(double value, const std::string& name) {
    performOrRecord(shared_from_this(), [value, name](MBCommand& self) {
        KRInputController* input = self.entry(name);
        // setNumber on the settings helper reports by its result whether the input kind takes a
        // number; false leads to the error, while a missing entry stays silent.
        if (input && !MBEntrySettings::setNumber(*input, value))
            MBErrorChannel::errorMessage("setNumber:forEntry: Only works for Number and List of Numbers inputs");
    });
}

std::optional<double> MBCommand::getNumberForEntry(const std::string& name) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("getNumberForEntry: can not call this from a second thread.");
        return std::nullopt;
    }
    KRInputController* input = entry(name);
    if (!input) {
        missing("getNumberForEntry:", name);
        return std::nullopt;
    }
    if (auto number = MBEntrySettings::numberOf(*input)) return number;
    // Reaching this point means no number was obtained. A number input then gives none without a
    // report, and only another kind of input is reported.
    if (!dynamic_cast<KRNumberInputController*>(input))
        MBErrorChannel::errorMessage("getNumberForEntry:  \"" + name + "\" needs to be a number input input");
    return std::nullopt;
}

bool MBCommand::setStringForEntryRecordUndo(const std::string& text, const std::string& name, bool recordUndo) {
    KRInputController* input = entry(name);
    if (!input) {
        missing("setString:forEntry:", name);
        return false;
    }
    // The helper returns the change as a callable and does not apply it yet; an empty one means
    // this kind of input takes no text. That lets the refusal come before a stream opens.
    std::function<void()> set = MBEntrySettings::stringSetter(*input, text, recordUndo);
    if (!set) {
        // Refused before any stream opened: the document is left with none open.
        MBErrorChannel::errorMessage("setString:forEntry:  Doesn't work for \"" + name + "\"");
        return false;
    }
    // With recordUndo the change sits in an undo stream, otherwise in a change event, so one
    // bracket is used and not both.
    recordUndo ? inUndoStream(set) : inChangeEvent(set);
    return true;
}

std::optional<std::string> MBCommand::getStringForEntry(const std::string& name) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("getStringForEntry: can not call this from a second thread.");
        return std::nullopt;
    }
    KRInputController* input = entry(name);
    if (!input) {
        missing("getStringForEntry:", name);
        return std::nullopt;
    }
    if (auto text = MBEntrySettings::stringOf(*input)) return text;
    MBErrorChannel::errorMessage("getStringForEntry:  \"" + name +
                                 "\" needs to be one of {token, number list, number, point, range, function, text}");
    return std::nullopt;
}

bool MBCommand::setTokensForEntry(const std::vector<MBToken>& tokens, const std::string& name) {
    KRInputController* input = entry(name);
    if (!input) {
        missing("setTokens:forEntry:", name);
        return false;
    }
    auto* field = dynamic_cast<KRTokenInputController*>(input);
    if (!field) {
        MBErrorChannel::errorMessage("setTokens:forEntry:  Doesn't work for \"" + name + "\"");
        return false;
    }
    // The whole token list is replaced in one call, with undo recording on.
    field->setObjectValueRecordUndo(MBToken::objectValueFromList(tokens), true);
    return true;
}

std::optional<std::vector<MBToken>> MBCommand::getTokensForEntry(const std::string& name) {
    KRInputController* input = entry(name);
    if (!input) {
        missing("getTokensForEntry:", name);
        return std::nullopt;
    }
    auto* field = dynamic_cast<KRTokenInputController*>(input);
    if (!field) {
        MBErrorChannel::errorMessage("getTokensForEntry:  Doesn't work for \"" + name + "\"");
        return std::nullopt;
    }
    // Stored entries that make no token are skipped, so the result can be shorter than the stored
    // list. An empty vector is a valid answer; nullopt means the entry was missing or of another
    // kind.
    std::vector<MBToken> tokens;
    for (const platform::PropertyList& stored : field->tokensToReturn())
        if (auto token = MBToken::tokenFromEntry(stored)) tokens.push_back(std::move(*token));
    return tokens;
}

void MBCommand::selectTagForEntry(int32_t tag, const std::string& name) {
    performOrRecord(shared_from_this(), [tag, name](MBCommand& self) {
        KRInputController* input = self.entry(name);
        // Unlike setNumberForEntry, a missing entry is reported here, at the time the action runs.
        if (!input) return missing("selectTag:forEntry:", name);
        // The change event brackets only the tag change, so a report for a wrong kind opens no
        // event.
        if (auto* m = dynamic_cast<KRMenuInputController*>(input)) return self.inChangeEvent([&] { m->setTagRecordUndo(tag, false); });
        if (auto* s = dynamic_cast<KRSegmentedInputController*>(input))
            return self.inChangeEvent([&] { s->setTagRecordUndo(tag, false); });
        MBErrorChannel::errorMessage("selectTag:forEntry:  \"" + name + "\" needs to be a menu or a segmented input");
    });
}

int32_t MBCommand::selectedTagForEntry(const std::string& name) {
    KRInputController* input = entry(name);
    if (!input) {
        missing("selectedTagForEntry:", name);
        return -1;
    }
    if (auto* m = dynamic_cast<KRMenuInputController*>(input)) return m->whichTagSelected();
    if (auto* s = dynamic_cast<KRSegmentedInputController*>(input)) return s->whichTagSelected();
    MBErrorChannel::errorMessage("selectedTagForEntry:  \"" + name + "\" needs to be a menu or segmented input");
    return -1;
}

bool MBCommand::selectButtonForEntry(bool flag, const std::string& name) {
    KRInputController* input = entry(name);
    if (!input) {
        missing("selectButton:forEntry:", name);
        return false;
    }
    auto* button = dynamic_cast<KRButtonInputController*>(input);
    if (!button) {
        MBErrorChannel::errorMessage("selectButton:forEntry:  \"" + name + "\" needs to be a check box input");
        return false;
    }
    // The check box state is passed as the integer 1 or 0. The method's own result says whether an
    // input was found and set, not which state it now has.
    button->setSelection(platform::PropertyList::integer(flag ? 1 : 0));
    return true;
}

// False can mean an unselected button, a missing entry or another kind of input; the last two are
// told apart only by their report.
bool MBCommand::getButtonStateForEntry(const std::string& name) {
    KRInputController* input = entry(name);
    if (!input) {
        missing("getButtonStateForEntry:", name);
        return false;
    }
    if (auto* button = dynamic_cast<KRButtonInputController*>(input)) return button->selected();
    MBErrorChannel::errorMessage("getButtonStateForEntry:  \"" + name + "\" needs to be a button input");
    return false;
}

// ---- column selectors ----

void MBCommand::selectColumnForEntry(const std::shared_ptr<MBDataColumn>& wrapper, const std::string& name) {
    // An empty name is dropped before anything is recorded or reported.
    if (name.empty()) return;
    performOrRecord(shared_from_this(), [wrapper, name](MBCommand& self) {
        KRInputController* input = self.entry(name);
        if (!input) return missing("selectColumn:forEntry:", name);
        auto* selector = dynamic_cast<KRColumnSelectorController*>(input);
        if (!selector) {
            MBErrorChannel::errorMessage("selectColumn:forEntry:  \"" + name + "\" needs to be a column selector");
            return;
        }
        constexpr int64_t kNoColumn = -2;
        // The index stays at kNoColumn when the wrapper is null or has lost its column, which
        // clears the selection without consulting the table.
        int64_t index = kNoColumn;
        if (auto column = wrapper ? wrapper->column() : nullptr) {
            KRDocumentLink* document = self.command() ? self.command()->document() : nullptr;
            KRDataTableLink* table = document ? document->table() : nullptr;
            // The column's position is looked up when the action runs, not when it was requested,
            // so it fits the table as it then is. No document, no table and an unknown column all
            // give the same report.
            auto at = table ? table->locationOfColumn(column.get()) : std::nullopt;
            if (!at) return MBErrorChannel::errorMessage("selectColumn:forEntry:  Could not find the column in the data table");
            // Text columns are refused before the undo stream opens, so a rejected choice leaves
            // no empty stream behind.
            if (column->isStringColumn() && !selector->allowStrings()) {
                MBErrorChannel::errorMessage("selectColumn:forEntry:  The column \"" + column->name().value_or("") +
                                             "\" is a text column, but the entry \"" + name +
                                             "\" does not accept text columns");
                return;
            }
            index = *at;
        }
        // A numeric column at position 3 is stored as 3; an absent column is stored as -2.
        self.inUndoStream([&] { selector->setSelection(platform::PropertyList::integer(index)); });
    });
}

std::shared_ptr<MBDataColumn> MBCommand::columnSelectedForEntry(const std::string& name) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("columnSelectedForEntry: can not call this from a secondary thread.");
        return nullptr;
    }
    if (name.empty()) return nullptr;
    KRInputController* input = entry(name);
    // The comma operator reports first and then yields the null result.
    if (!input) return missing("columnSelectedForEntry:", name), nullptr;
    auto* selector = dynamic_cast<KRColumnSelectorController*>(input);
    if (!selector) {
        MBErrorChannel::errorMessage("columnSelectedForEntry:  \"" + name + "\" needs to be a column selector");
        return nullptr;
    }
    // Column wrappers come from the controller, so a wrapper without one returns null even when a
    // column is selected.
    auto controller = controller_.lock();
    return controller ? controller->columnFrom(dynamic_cast<AmbrelColumn*>(selector->selectedColumn())) : nullptr;
}

// ---- composite settings ----

namespace {

// The settings over the input under the entry (made with `make`), none when
// it is missing or of another kind; off the main thread a report and none.
template <class Input, class Find, class Make>
auto settingsOver(Find find, const char* accessor, Make make) -> decltype(make(nullptr)) {
    // The thread check comes first, and the lookup is passed as a callable, so the command's
    // inputs are not touched from a second thread.
    if (!MBActionLists::runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("Can not call ") + accessor + " from a second thread.");
        return nullptr;
    }
    auto* typed = dynamic_cast<Input*>(find());
    // The lookup gives a raw pointer, so shared ownership is recovered from the input itself and
    // cast to the wanted kind. An input not owned by a shared_ptr gives null here.
    auto shared = typed ? std::dynamic_pointer_cast<Input>(typed->weak_from_this().lock()) : nullptr;
    // The return type is deduced from make called with nullptr, so the callables passed in must
    // accept that type too; the generic lambdas below do.
    return shared ? make(shared) : nullptr;
}

}  // namespace

std::shared_ptr<MBLineStyleSettings> MBCommand::lineSettingsForEntry(const std::string& name) {
    // The word passed as accessor appears only in the thread report. The new settings object is
    // given this wrapper as a shared pointer together with the input.
    return settingsOver<KRLineStyleInputController>([&] { return entry(name); }, "line", [this](auto line) {
        return MBLineStyleSettings::createWithCommandLine(shared_from_this(), line);
    });
}

std::shared_ptr<MBFillSettings> MBCommand::fillSettingsForEntry(const std::string& name) {
    return settingsOver<KRFillStyleInputController>([&] { return entry(name); }, "fill", [this](auto fill) {
        return MBFillSettings::createWithCommandFill(shared_from_this(), fill);
    });
}

std::shared_ptr<MBMaskSettings> MBCommand::maskSettingsForEntry(const std::string& name) {
    return settingsOver<KRMaskInputController>([&] { return entry(name); }, "mask", [this](auto mask) {
        return MBMaskSettings::createWithCommandMask(shared_from_this(), mask);
    });
}

// ---- hiding, excluding, copying ----

void MBCommand::setHidden(bool flag) {
    auto c = command();
    // Opens the undo stream even when the flag already has this value, unlike setExcluded.
    if (c) inUndoStream([&] { c->setHidden(flag); });
}

bool MBCommand::isHidden() const {
    auto c = command();
    // A detached wrapper counts as not hidden; isExcluded answers the same way.
    return c && c->hide();
}

void MBCommand::setExcluded(bool flag) {
    auto c = command();
    // Setting the state it already has opens no undo stream, so repeated calls do not add streams
    // without a change.
    if (c && c->exclude() != flag) inUndoStream([&] { c->setExclude(flag); });
}

bool MBCommand::isExcluded() const {
    auto c = command();
    return c && c->exclude();
}

void MBCommand::copySettingsFrom(const std::shared_ptr<MBCommand>& other) {
    // This compares wrappers, not the commands behind them.
    if (!other || other.get() == this) return;
    auto mine = command();
    auto theirs = other->command();
    // Both commands are held by strong references until the copy is done, and a detached wrapper
    // on either side makes the call do nothing.
    if (!mine || !theirs) return;
    // The settings travel as a property list from the other command into this one. No undo stream
    // or change event is opened here.
    mine->fillFromPropertyListDataFile(theirs->propertyList(platform::PropertyList()), nullptr);
}
