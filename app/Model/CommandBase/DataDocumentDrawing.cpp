/*
 * Keeps the ordered command list of one graph and carries out the lookups, filters, edits, undo
 * steps and redraw requests that depend on it. An edit changes the list, hands the new order to
 * the list controller, files an undo step that reverses it, marks the masks for rewiring and asks
 * for a redraw. That request only sets a waiting flag and tells the document and clients; the flag
 * is taken later, just before the view draws. Commands are owned through shared pointers, while
 * the selection and each command's link back to its graph are plain pointers that removal must
 * clear. Queries about drawing commands rest on whereDrawingCommandsStart, which a derived graph
 * has to supply.
 */
#include "app/Model/CommandBase/DataDocumentDrawing.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRCommandListOwner.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "platform/UI/EventQueue.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// One flag for the whole process, shared by all graphs; being atomic, it can be set on one thread
// while another reads it.
std::atomic<bool> gPrintTiming{false};

// Passed on as a plain int; the switches in skipsGroupFor and walk handle kNotHiddenOrExcluded in
// their default branch.
enum Filter { kNotExcluded, kForRange, kNotHiddenOrExcluded };
}  // namespace

// The list controller gets its delegate in the body, when both it and the owner object have been
// constructed.
DataDocumentDrawing::DataDocumentDrawing()
    : serialNumber_(KRDocumentLink::uniqueSerialNumber()), listOwner_(std::make_unique<KRCommandListOwner>(*this)) {
    commandController_.setDelegate(listOwner_.get());
}

DataDocumentDrawing::~DataDocumentDrawing() {
    // The controller must not call back into a graph that is being taken apart, so the delegate
    // goes before anything else.
    commandController_.setDelegate(nullptr);
    // Commands can outlive the graph, for instance inside an undo step that holds one. The back
    // link is cleared only where it still points here, because another graph may have taken the
    // command since.
    for (const auto& c : commands_)
        if (c && c->insideDrawing() == this) c->setInsideDrawing(nullptr);
}

// ---- the command list ----

void DataDocumentDrawing::setCommandList(CommandList commands) {
    commands_ = std::move(commands);
    for (const auto& c : commands_)
        if (c) c->setInsideDrawing(this);
    if (selected_ && !commandWithSerialNumber(selected_->serialNumber())) selected_ = nullptr;
    refreshCommandList();
}

// Copies the shared pointers into a list of the controller's entry type, so commands_ itself is
// untouched. The methods that change commands_ call this afterwards; without it the controller
// would go on with the old order.
void DataDocumentDrawing::refreshCommandList() {
    std::vector<VQEntryPtr> entries(commands_.begin(), commands_.end());
    commandController_.showEntriesKeptByOwner(std::move(entries));
}

// Links the command to the graph and connects it as a supplier before it enters the list. It files
// no undo step and requests no redraw; placeCommand adds both for commands that the user places.
void DataDocumentDrawing::appendCommand(const std::shared_ptr<DataDrawingCommand>& command) {
    if (!command) return;
    command->setInsideDrawing(this);
    connectAsSupplier(command.get());
    commands_.push_back(command);
    refreshCommandList();
}

// With no start index the count of drawing commands is 0, lookups by drawing number find nothing
// and the filters answer empty lists.
std::optional<int64_t> DataDocumentDrawing::whereDrawingCommandsStart() const {
    VQMessageCenter::seriousErrorMessage("whereDrawingCommandsStart:");
    return std::nullopt;
}

// With 5 commands and a start of 3 the answer is 2; a list still shorter than its head gives 0,
// not a negative count.
int64_t DataDocumentDrawing::numberOfDrawingCommands() const {
    auto start = whereDrawingCommandsStart();
    if (!start) return 0;
    int64_t n = static_cast<int64_t>(commands_.size()) - *start;
    return n > 0 ? n : 0;
}

// Here n counts from the first drawing command: with a start of 3, n = 1 is commands_[4]. The
// bound is checked before the cast to an unsigned index.
DataDrawingCommand* DataDocumentDrawing::drawingCommandNumber(int64_t n) const {
    auto start = whereDrawingCommandsStart();
    if (!start || n < 0 || n >= static_cast<int64_t>(commands_.size()) - *start) return nullptr;
    return commands_[static_cast<size_t>(*start + n)].get();
}

// The reverse of drawingCommandNumber; a command in the head has a list index but no drawing
// location, so it answers none.
std::optional<int64_t> DataDocumentDrawing::locationOfDrawingCommand(const KRCommandLink* command) const {
    auto start = whereDrawingCommandsStart();
    auto at = numberOfCommand(command);
    if (!start || !at || *at < *start) return std::nullopt;
    return *at - *start;
}

// Compares by identity, not content, so a pointer that is no longer in the list simply finds
// nothing.
std::optional<int64_t> DataDocumentDrawing::numberOfCommand(const KRCommandLink* command) const {
    if (!command) return std::nullopt;
    for (size_t i = 0; i < commands_.size(); ++i)
        if (commands_[i].get() == command) return static_cast<int64_t>(i);
    return std::nullopt;
}

// The pointer returned is owned by the list; a caller that may remove the command has to hold a
// shared pointer of its own.
DataDrawingCommand* DataDocumentDrawing::commandWithSerialNumber(int64_t serial) const {
    for (const auto& c : commands_)
        if (c && c->serialNumber() == serial) return c.get();
    return nullptr;
}

KRCommandLink* DataDocumentDrawing::drawingCommandLinkNumber(int64_t n) const { return drawingCommandNumber(n); }

KRCommandLink* DataDocumentDrawing::commandLinkWithSerialNumber(int64_t serial) const {
    return commandWithSerialNumber(serial);
}

// Counts over the whole list, head included, unlike drawingCommandLinkNumber, which counts from
// the first drawing command.
KRCommandLink* DataDocumentDrawing::commandLinkAtIndex(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(commands_.size())) return nullptr;
    return commands_[static_cast<size_t>(index)].get();
}

void DataDocumentDrawing::selectCommandLinkWithEvent(KRCommandLink* command) {
    // Every entry of a graph's list is a command of the base; a link from
    // elsewhere selects nothing.
    selectCommandWithEvent(dynamic_cast<DataDrawingCommand*>(command));
}

KRStyleInputSource* DataDocumentDrawing::styleInputSource() const {
    KRStyleSettings* style = styleSettingsCommand();
    return style ? style->inputSource() : nullptr;
}

// The style command is recognised by its place at index 0. An empty list answers null silently;
// only an entry of another type in that place is reported.
KRStyleSettings* DataDocumentDrawing::styleSettingsCommand() const {
    if (commands_.empty()) return nullptr;
    auto* style = dynamic_cast<KRStyleSettings*>(commands_.front().get());
    if (!style)
        VQMessageCenter::seriousErrorMessage(
            "Corrupt commands. Can't find the style command.  Don't save this file.  Please file a bug report.");
    return style;
}

// Casts entry 1 itself instead of calling canvasSettingsCommand, so asking for the size never
// raises the corruption message. A fixed size of 400 by 0 counts as not set and gives way to the
// stored size.
std::pair<double, double> DataDocumentDrawing::drawingViewSize() const {
    KRCanvasSettings* canvas = commands_.size() >= 2 ? dynamic_cast<KRCanvasSettings*>(commands_[1].get()) : nullptr;
    if (canvas) {
        auto fixed = canvas->overwriteSizeWith();
        if (fixed.first != 0 && fixed.second != 0) return fixed;
    }
    return drawingViewSize_;
}

void DataDocumentDrawing::setDrawingViewSize(double width, double height) {
    // The stored pair is thus either positive on both sides or zero on both. A side that is not a
    // number fails the comparison and also stores zeros.
    drawingViewSize_ = width > 0 && height > 0 ? std::pair<double, double>{width, height} : std::pair<double, double>{0, 0};
}

// A list with fewer than two entries answers null without a message, as styleSettingsCommand does
// for an empty one.
KRCanvasSettings* DataDocumentDrawing::canvasSettingsCommand() const {
    if (commands_.size() < 2) return nullptr;
    auto* canvas = dynamic_cast<KRCanvasSettings*>(commands_[1].get());
    if (!canvas)
        VQMessageCenter::seriousErrorMessage(
            "Corrupt commands. Can't find the canvas command.  Don't save this file.  Please file a bug report.");
    return canvas;
}

// The index given must be that of an opener (type 1; type 2 closes). For types 1, 0, 1, 2, 2 from
// index 0 the depth runs 1, 1, 2, 1, 0 and the answer is 4. Without a matching closer the answer
// is the list size, which is not a valid index, so callers have to clamp it before using it as
// one.
int64_t DataDocumentDrawing::endOfGroupAt(int64_t opener) const {
    const auto end = static_cast<int64_t>(commands_.size());
    int depth = 0;
    for (int64_t i = opener; i < end; ++i) {
        const int kind = commands_[static_cast<size_t>(i)]->collapserType();
        if (kind == 1) ++depth;
        if (kind == 2 && --depth == 0) return i;
    }
    return end;
}

// Walks backwards, where a closer means a complete group to step over. For types 1, 1, 2, 0 and
// the command at 3, the closer at 2 raises the depth to 1, the opener at 1 uses it up, and the
// opener at 0 is the answer.
DataDrawingCommand* DataDocumentDrawing::groupForCommand(const DataDrawingCommand* command) const {
    auto at = numberOfCommand(command);
    if (!at) return nullptr;
    int depth = 0;
    for (int64_t i = *at - 1; i >= 0; --i) {
        const int kind = commands_[static_cast<size_t>(i)]->collapserType();
        if (kind == 2) ++depth;
        if (kind == 1 && depth-- == 0) return commands_[static_cast<size_t>(i)].get();
    }
    return nullptr;
}

void DataDocumentDrawing::selectCommandWithEvent(DataDrawingCommand* command) {
    if (!command) return;
    // A selection starting in the graph: the table, the definitions list and
    // the lists inside commands and variables let go of theirs.
    if (KRDocumentLink* doc = document()) doc->deselectEverythingExcept(this);
    // As a click on its row selects a command: Shift extends the selection.
    if (!platform::EventQueue::currentModifiers().shift) selection_.clear();
    // Each command is held at most once, however often it is clicked; the one clicked last becomes
    // selected_.
    if (std::find(selection_.begin(), selection_.end(), command) == selection_.end()) selection_.push_back(command);
    selected_ = command;
    // Its row too, scrolled into sight, while the list shows rows. A command
    // inside a closed group has no row: the innermost enclosing group that
    // has one stands for it, and the groups stay as the user left them.
    if (!commandController_.viewListDefined()) return;
    if (!platform::EventQueue::currentModifiers().shift) commandController_.deselectAll();
    // The loop below goes outward and the last closed group it meets wins. With a closed group
    // inside an open one inside another closed one, the outermost is shown, since the rows of the
    // inner two are folded away.
    const DataDrawingCommand* shown = command;
    for (const DataDrawingCommand* group = groupForCommand(command); group; group = groupForCommand(group))
        if (!group->collapserOpen()) shown = group;
    // The controller takes the shared pointer, which is found again here from the plain one.
    for (const auto& c : commands_)
        if (c.get() == shown) {
            commandController_.forceViewReset();
            commandController_.selectControllerMakeFirstResponderScroll(c, true, true);
        }
}

// ---- filters ----

bool DataDocumentDrawing::skipsGroupFor(const DataDrawingCommand& opener, int filter) const {
    // The opener's own flags speak for the whole group: when they match the filter, walk passes
    // over the contents whatever their flags are.
    switch (filter) {
        case kNotExcluded:
            return opener.exclude();
        case kForRange:
            return opener.excludeFromRange();
        default:
            return opener.exclude() || opener.hide();
    }
}

DataDocumentDrawing::CommandList DataDocumentDrawing::walk(int filter, const std::string* type) const {
    CommandList result;
    auto start = whereDrawingCommandsStart();
    const auto end = static_cast<int64_t>(commands_.size());
    // Without a start index the walk begins at the end, so the result is empty.
    int64_t i = start.value_or(end);
    while (i < end) {
        const auto& command = commands_[static_cast<size_t>(i++)];
        const int kind = command->collapserType();
        if (kind == 1) {
            // A group that is not skipped only has its opener passed over; its contents are then
            // judged one by one in the same loop.
            if (!skipsGroupFor(*command, filter)) continue;
            int depth = 1;
            // Skips to just after the matching closer. For types 1, 0, 1, 0, 2, 2, 0 the depth
            // reaches 0 at index 5 and the walk resumes at 6. If the closer is missing, everything
            // up to the end of the list is skipped.
            while (i < end && depth > 0) {
                const int inner = commands_[static_cast<size_t>(i++)]->collapserType();
                if (inner == 2) --depth;
                if (inner == 1) ++depth;
            }
            continue;
        }
        if (kind != 0) continue;
        bool keep = false;
        switch (filter) {
            case kNotExcluded:
                keep = !command->exclude();
                break;
            case kForRange:
                keep = !command->excludeFromRange();
                break;
            default:
                // The type is compared in this branch only; the other two filters ignore it.
                keep = !command->exclude() && !command->hide() && (!type || command->type() == *type);
        }
        if (!keep) continue;
        // Reached only by entries that passed the filter. The bad entry is reported and left out,
        // and the rest of the list is still returned.
        if (!command->isGraphCommand()) {
            VQMessageCenter::seriousErrorMessage("Command list is corrupted");
            continue;
        }
        result.push_back(command);
    }
    return result;
}

DataDocumentDrawing::CommandList DataDocumentDrawing::commandsThatAreNotExcluded() const {
    return walk(kNotExcluded, nullptr);
}
DataDocumentDrawing::CommandList DataDocumentDrawing::commandsForRange() const { return walk(kForRange, nullptr); }
DataDocumentDrawing::CommandList DataDocumentDrawing::commandsThatAreNotHiddenOrExcluded() const {
    return walk(kNotHiddenOrExcluded, nullptr);
}
DataDocumentDrawing::CommandList DataDocumentDrawing::commandsThatAreNotHiddenOrExcludedOfType(
    const std::string& type) const {
    return walk(kNotHiddenOrExcluded, &type);
}

DataDocumentDrawing::CommandList DataDocumentDrawing::commandsThatAreExcluded() const {
    CommandList result;
    auto start = whereDrawingCommandsStart();
    const auto end = static_cast<int64_t>(commands_.size());
    int64_t i = start.value_or(end);
    while (i < end) {
        const auto& command = commands_[static_cast<size_t>(i++)];
        const int kind = command->collapserType();
        // An excluded group contributes all its plain entries, including those not excluded
        // themselves, since the group takes them out of the drawing. An opener that is not
        // excluded matches neither branch, so its contents are tested singly.
        if (kind == 1 && command->exclude()) {
            int depth = 1;
            while (i < end && depth > 0) {
                const auto& inner = commands_[static_cast<size_t>(i++)];
                const int k = inner->collapserType();
                if (k == 2) --depth;
                if (k == 1) ++depth;
                if (k == 0) result.push_back(inner);
            }
        } else if (kind == 0 && command->exclude() && command->isGraphCommand()) {
            result.push_back(command);
        }
    }
    return result;
}

// ---- placing and deleting ----

void DataDocumentDrawing::placeCommand(const std::shared_ptr<DataDrawingCommand>& command,
                                       std::optional<int64_t> index) {
    // The common path behind the finishCommand methods: a null command does nothing, not even
    // deselect.
    if (!command) return;
    if (KRDocumentLink* doc = document()) doc->deselectAll();
    command->updateAllColumnMenus();
    command->updateDrawingCommandMenus();
    appendCommand(command);
    int64_t last = static_cast<int64_t>(commands_.size()) - 1;
    int64_t final = last;
    // The command was appended first and is moved back only when the index lies before the end. In
    // a list of 6, index 3 gives final = 3, while an index of 6 or more leaves it last.
    if (index && *index >= 0 && *index < last) {
        auto moved = commands_.back();
        commands_.pop_back();
        commands_.insert(commands_.begin() + *index, moved);
        final = *index;
        refreshCommandList();
    }
    // Filed once the final index is known, because the undo step finds the command by that index
    // alone.
    fileUndo([final](DataDocumentDrawing& graph) { graph.deleteCommandNumber(final); });
    command->establishDependencyConnections();
    command->resetViewsAndValidity();
    // The new entry may be a group opener or closer and so change which mask encloses which;
    // resetMaskConnections works this out later and does nothing unless this is set.
    needToResetMask_ = true;
    updateGraphicWhenPossible();
}

void DataDocumentDrawing::finishCommand(const std::shared_ptr<DataDrawingCommand>& command) {
    placeCommand(command, std::nullopt);
}

void DataDocumentDrawing::finishCommandAndPutAtLocation(const std::shared_ptr<DataDrawingCommand>& command,
                                                        int64_t index) {
    // A negative index means the end of the list.
    placeCommand(command, index < 0 ? std::nullopt : std::optional<int64_t>(index));
}

void DataDocumentDrawing::finishCommandAndPutAfterCommand(const std::shared_ptr<DataDrawingCommand>& command,
                                                          const DataDrawingCommand* other) {
    if (!other) return placeCommand(command, std::nullopt);
    auto at = numberOfCommand(other);
    if (!at) {
        VQMessageCenter::seriousErrorMessage("Can't add it to the specific position");
        return placeCommand(command, std::nullopt);
    }
    // Never places into the head: after the style command at 0, with a start of 3, the larger of 1
    // and 3 puts the command at 3.
    placeCommand(command, std::max(*at + 1, whereDrawingCommandsStart().value_or(0)));
}

void DataDocumentDrawing::finishCommandAndPlaceAfterSelection(const std::shared_ptr<DataDrawingCommand>& command,
                                                              const DataDrawingCommand* other) {
    // A null command has no index, so the branch that dereferences it runs only for a command of
    // the list.
    auto at = numberOfCommand(other);
    if (!at) {
        placeCommand(command, std::nullopt);
    } else {
        int64_t reference = *at;
        // For a closed group with its opener at 4 and closer at 7 the new command goes to 8
        // instead of disappearing into the group. A missing closer gives an index past the end,
        // which placeCommand treats as the end.
        if (other->collapserType() == 1 && !other->isOpen()) reference = endOfGroupAt(*at);
        placeCommand(command, std::max(reference + 1, whereDrawingCommandsStart().value_or(0)));
    }
    updateAxisSelectors();
}

// The target is the index the command has afterwards. Moving 0 to 2 in A B C D removes A, leaving
// B C D, then inserts it at 2, giving B C A D.
void DataDocumentDrawing::moveCommandOldPlaceNewPlace(int64_t from, int64_t to) {
    const auto n = static_cast<int64_t>(commands_.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    // This shared pointer keeps the command alive between the erase and the insert.
    auto command = commands_[static_cast<size_t>(from)];
    commands_.erase(commands_.begin() + from);
    commands_.insert(commands_.begin() + to, command);
    refreshCommandList();
    // Swapping the two indexes is an exact reversal, and the reversing call files its own step in
    // turn, which gives redo.
    fileUndo([from, to](DataDocumentDrawing& graph) { graph.moveCommandOldPlaceNewPlace(to, from); });
    for (const auto& c : commands_) c->drawingCommandsWereReordered();
    needToResetMask_ = true;
    updateGraphicWhenPossible();
}

// True only when the selection holds something besides the entries at 0 and 1. Those two alone
// give 2 > 2, and an empty selection 0 > 0, both false.
bool DataDocumentDrawing::canDeleteSelection(const std::vector<DataDrawingCommand*>& selection) const {
    size_t settings = 0;
    for (auto* c : selection) {
        auto at = numberOfCommand(c);
        if (at && *at < 2) ++settings;
    }
    return selection.size() > settings;
}

void DataDocumentDrawing::deleteSelection(const std::vector<DataDrawingCommand*>& selection) {
    KRDocumentLink* doc = document();
    if ((doc && doc->isReadOnly()) || selection.empty()) return;
    // The set drops duplicates, as when a closed group and one of its members are both selected,
    // and puts the indexes in list order.
    std::set<int64_t> indexes;
    for (auto* c : selection) {
        auto at = numberOfCommand(c);
        if (!at) continue;
        indexes.insert(*at);
        // A closed group hides its contents, so deleting its opener takes them and the closer
        // along. The bound is clamped because endOfGroupAt answers the list size when there is no
        // closer.
        if (c->collapserType() == 1 && !c->isOpen())
            for (int64_t i = *at; i <= std::min<int64_t>(endOfGroupAt(*at), commands_.size() - 1); ++i)
                indexes.insert(i);
    }
    int open = 0;
    for (int64_t i : indexes) {
        const int kind = commands_[static_cast<size_t>(i)]->collapserType();
        if (kind == 1) ++open;
        if (kind == 2 && open > 0) --open;
    }
    // An open group's opener selected without its closer leaves the count at 1, and then nothing
    // at all is deleted; otherwise the remaining closer would have no partner.
    if (open != 0) return;
    // Pointers are collected because each deletion shifts the indexes after it; the current index
    // is looked up again for every command, and one already gone is passed over.
    std::vector<DataDrawingCommand*> ordered;
    for (int64_t i : indexes) ordered.push_back(commands_[static_cast<size_t>(i)].get());
    for (auto* c : ordered) {
        auto at = numberOfCommand(c);
        if (at && *at >= headCommandCount()) deleteCommandNumber(*at);
    }
}

void DataDocumentDrawing::deleteCommandNumbers(const std::set<int64_t>& indexes) {
    // Descending order keeps the remaining indexes valid: for 4 and 6, removing 4 first would move
    // the other command to 5.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        if (*it >= headCommandCount()) deleteCommandNumber(*it);
}

// Removes nothing here. The undo steps filed by placeCommand and insertCommandAtIndexRecordUndo
// end in this call, so undoing a placement depends on the derived graph's override.
void DataDocumentDrawing::deleteCommandNumber(int64_t) {
    VQMessageCenter::seriousErrorMessage("Yet to implement deleteCommandNumber");
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawing::removeCommandAtIndexRecordUndo(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(commands_.size())) return nullptr;
    // Keeps the command alive past the erase, for the calls below and for the caller.
    auto command = commands_[static_cast<size_t>(index)];
    // The document is told while the command is still in the list and linked to its graph.
    if (KRDocumentLink* doc = document()) doc->removingDrawingCommand(*command);
    commands_.erase(commands_.begin() + index);
    refreshCommandList();
    // Both selection members hold plain pointers, which would dangle once the last owner lets the
    // command go.
    if (selected_ == command.get()) selected_ = nullptr;
    selection_.erase(std::remove(selection_.begin(), selection_.end(), command.get()), selection_.end());
    disconnectAsSupplier(command.get());
    command->setInsideDrawing(nullptr);
    // The step owns the command, so it survives for as long as the step can be undone, and returns
    // to the same index.
    fileUndo([command, index](DataDocumentDrawing& graph) { graph.insertCommandAtIndexRecordUndo(command, index); });
    needToResetMask_ = true;
    updateAxisSelectors();
    // A command may add a companion to the list while it brings itself up to date.
    const CommandList commands = commands_;
    for (const auto& c : commands) {
        c->updateDrawingCommandMenus();
        c->updateIfNeeded();
        c->drawingCommandsWereReordered();
    }
    updateGraphicWhenPossible();
    return command;
}

void DataDocumentDrawing::insertCommandAtIndexRecordUndo(const std::shared_ptr<DataDrawingCommand>& command,
                                                         int64_t index) {
    if (!command) return;
    // The list may have become shorter since the index was recorded. With 5 commands, index 9
    // becomes 5, which appends; the undo step below captures the corrected value.
    index = std::clamp<int64_t>(index, 0, static_cast<int64_t>(commands_.size()));
    command->setInsideDrawing(this);
    connectAsSupplier(command.get());
    commands_.insert(commands_.begin() + index, command);
    refreshCommandList();
    fileUndo([index](DataDocumentDrawing& graph) { graph.deleteCommandNumber(index); });
    needToResetMask_ = true;
    updateAxisSelectors();
    for (const auto& c : commands_) c->drawingCommandsWereReordered();
    updateGraphicWhenPossible();
}

void DataDocumentDrawing::removeAllDrawingCommands() {
    // Holding the old list locally keeps the commands alive while the controller and the selection
    // let go of them. The head goes too, and no undo step is filed.
    auto commands = std::move(commands_);
    commands_.clear();
    refreshCommandList();
    selected_ = nullptr;
    selection_.clear();
    for (const auto& c : commands) {
        c->setDocument(nullptr);
        c->setInsideDrawing(nullptr);
    }
}

// ---- undo ----

void DataDocumentDrawing::undoCommand(const platform::PropertyList& record) {
    // A record without a number, or with one outside the list, is ignored. The number counts from
    // the start of the whole list, head included.
    const platform::PropertyList* number = record.get("CommandNumber");
    if (!number || !number->isNumber()) return;
    const int64_t at = number->asInteger();
    if (at < 0 || at >= static_cast<int64_t>(commands_.size())) return;
    commands_[static_cast<size_t>(at)]->undoCommand(record);
}

void DataDocumentDrawing::undoCommandInDocument(KRDocumentLink& document, const platform::PropertyList& record,
                                                const std::weak_ptr<KRDependencyBase>& fallback) {
    const platform::PropertyList* number = record.get("Drawing Number");
    DataDocumentDrawing* graph = number ? from(document.graphAtLocation(number->asInteger())) : nullptr;
    // A record without the number takes the same path as one whose number finds no graph: the
    // first graph stands in, with a message. The fallback is used only when the document has no
    // graph at 0.
    if (!graph && document.graphAtLocation(0)) {
        VQMessageCenter::addMessage(std::string("Could not find the graph.  Please send a bug report"));
        graph = from(document.graphAtLocation(0));
    }
    // Holds the fallback graph alive until the step has been replayed, since graph is only a plain
    // pointer into it.
    std::shared_ptr<KRDependencyBase> keep;
    if (!graph) {
        keep = fallback.lock();
        graph = dynamic_cast<DataDocumentDrawing*>(keep.get());
    }
    if (graph) graph->undoCommand(record);
}

void DataDocumentDrawing::fileUndo(std::function<void(DataDocumentDrawing&)> step) {
    // A graph outside a document keeps no undo history, so the step is dropped.
    KRDocumentLink* doc = document();
    if (!doc) return;
    // The step runs on the graph it is handed when it is undone, not on a captured pointer. If the
    // document takes it, the undo manager is left alone.
    if (doc->fileUndoForDrawing(this, [step](KRGraphLink& graph) { step(*from(&graph)); })) return;
    platform::UndoManager* undo = doc->documentUndoManager();
    if (!undo) return;
    // Held weakly so that a pending step does not keep the graph alive; if the graph is gone by
    // then, the step does nothing.
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    undo->registerUndo([self, step] {
        if (auto graph = std::dynamic_pointer_cast<DataDocumentDrawing>(self.lock())) step(*graph);
    });
}

// ---- update requests ----

void DataDocumentDrawing::entryChanged(KRDependencyBase*) {
    // Set before the document is told, because updateGraphicAskForRedraw answers false while the
    // flag is clear. This also raises the change count.
    setWaitingForAnUpdateCall(true);
    if (KRDocumentLink* doc = document()) doc->graphChanged(this);
    if (hasClients()) thisControllerChanged();
}

void DataDocumentDrawing::redrawEverythingFromScratch() {
    for (const auto& c : commands_) c->clearCachedDrawing();
    // Has to come before the next call, which would otherwise return at once without updating the
    // menus.
    setWaitingForAnUpdateCall(true);
    updateGraphicAskForRedraw(true);
}

void DataDocumentDrawing::updateNonGeometricCommands() {
    for (const auto& c : commands_) c->updateCommandResultNeeded();
}

void DataDocumentDrawing::establishDependencyConnections() {
    for (const auto& c : commands_) c->establishDependencyConnections();
    // Does work only if the list was marked as changed; otherwise the mask parents stay as they
    // are.
    resetMaskConnections();
}

void DataDocumentDrawing::replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) {
    // A snapshot: a command that follows may change the list.
    const CommandList commands = commands_;
    for (const auto& c : commands) c->replacedColumnWithColumn(oldColumn, newColumn);
}

void DataDocumentDrawing::columnChangedToString(int64_t position) {
    const CommandList commands = commands_;
    for (const auto& c : commands) c->columnChangedToString(position);
}

void DataDocumentDrawing::resetMaskConnections() {
    if (!needToResetMask_) return;
    needToResetMask_ = false;
    // The masks of the open groups, innermost last; a group without a mask
    // passes on the enclosing one.
    std::vector<KRMaskInputController*> open;
    KRMaskInputController* current = nullptr;
    for (const auto& c : commands_) {
        if (!c) continue;
        KRMaskInputController* mask = c->maskController();
        switch (c->collapserType()) {
        case 0:
            if (mask) mask->setParentMask(current);
            break;
        case 1:
            // The group's mask gets its parent before it becomes the current one; the other way
            // round it would be its own parent.
            if (mask) mask->setParentMask(current);
            // Pushed even for a group without a mask, so that each closer takes back exactly one
            // entry. With mask M on the outer group and none on the inner, a command in the inner
            // one gets M, and after both closers the current mask is null again.
            open.push_back(current);
            if (mask) current = mask;
            break;
        case 2:
            // A closer without an opener leaves the current mask unchanged.
            if (!open.empty()) {
                current = open.back();
                open.pop_back();
            }
            break;
        }
    }
}

void DataDocumentDrawing::resetViewsAndValidity() {
    for (const auto& c : commands_) c->resetViewsAndValidity();
}

// The first half of a deferred redraw. Called twice before the view draws, it answers true both
// times.
bool DataDocumentDrawing::updateGraphicAskForRedraw(bool) {
    if (!waitingForAnUpdateCall_) return false;
    for (const auto& c : commands_) c->updateDrawingCommandMenus();
    // Stays set: the view's next drawing pass rebuilds the graph.
    return true;
}

// The second half: it takes the request, so a caller that gets true has to rebuild the drawing.
// The next call answers false until a new request arrives.
bool DataDocumentDrawing::aboutToRedraw() {
    if (!waitingForAnUpdateCall_) return false;
    waitingForAnUpdateCall_ = false;
    return true;
}

void DataDocumentDrawing::setIfIShouldPrintTiming(bool flag) { gPrintTiming = flag; }
bool DataDocumentDrawing::ifIShouldPrintTiming() { return gPrintTiming; }

// ---- the kinds' part ----

void DataDocumentDrawing::setTopCommands() { VQMessageCenter::seriousErrorMessage("Overwrite setTopCommands"); }

// A derived graph overrides this to build its commands; callers have to expect null.
std::shared_ptr<DataDrawingCommand> DataDocumentDrawing::controllerForPropertyList(const platform::PropertyList&,
                                                                                   VQDataStorage*) {
    VQMessageCenter::seriousErrorMessage("Yet to implement.");
    return nullptr;
}
