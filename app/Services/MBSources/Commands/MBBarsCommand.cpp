/*
 * Edits the bars of a bars command for the host, and passes bar clicks and type changes on to a
 * delegate. The edits go through onBars, which finds the live KRSimpleBarsLink and hands it to a
 * piece of work. That work checks its indexes and columns first and then makes the change within
 * inUndoStream. Because the checks are part of the work, a bad argument in a recorded call is
 * reported at the replay, not at the call. Bars are numbered from 0, in the order of barLinks().
 */
#include "app/Services/MBSources/Commands/MBBarsCommand.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Graphs/Commands/Shared/KRSimpleBarsLink.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Services/MBSources/Actions/MBControllerLink.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"

namespace {

constexpr int32_t kOneErrorColumn = 1;
constexpr int32_t kTwoErrorColumns = 2;

// With 3 bars, 0 to 2 pass while -1 and 3 fail; with no bars nothing passes.
bool inside(int64_t index, int64_t count) { return index >= 0 && index < count; }

}  // namespace

// Null when the command is gone or of another kind. The plain pointer keeps nothing alive, so
// fetch it anew for each use instead of storing it.
KRSimpleBarsLink* MBBarsCommand::bars() const { return dynamic_cast<KRSimpleBarsLink*>(command().get()); }

// Nothing when detached; recorded off the main thread, and the replay runs
// the same checks on the main thread.
template <class F>
void MBBarsCommand::onBars(F work) {
    if (!bars()) return;
    // The work is copied into the recorded closure and may outlive the call, so it must capture
    // its arguments by value, as the callers here do.
    performOrRecord(std::static_pointer_cast<MBBarsCommand>(shared_from_this()), [work](MBBarsCommand& self) {
        // Looked up a second time because the command may have gone between the recording and the
        // replay.
        if (KRSimpleBarsLink* command = self.bars()) work(self, *command);
    });
}

int64_t MBBarsCommand::howManyBars() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call howManyBars from a secondary thread.");
        return 0;
    }
    KRSimpleBarsLink* command = bars();
    return command ? int64_t(command->barLinks().size()) : 0;
}

void MBBarsCommand::setColumns(const std::vector<std::shared_ptr<MBDataColumn>>& wrappers) {
    onBars([wrappers](MBBarsCommand& self, KRSimpleBarsLink& command) {
        std::vector<KRColumnLink*> columns;
        // Missing and detached wrappers are skipped and the others keep their order: three
        // wrappers with one detached select two columns.
        for (const auto& wrapper : wrappers)
            if (auto column = wrapper ? wrapper->column() : nullptr) columns.push_back(column.get());
        // With no usable column the present selection stays, so an empty list does not clear the
        // bars.
        if (!columns.empty()) self.inUndoStream([&] { command.setColumnSelection(columns); });
    });
}

void MBBarsCommand::addBar() {
    onBars([](MBBarsCommand& self, KRSimpleBarsLink& command) { self.inUndoStream([&] { command.appendBar(); }); });
}

void MBBarsCommand::moveBarFromTo(int64_t from, int64_t to) {
    onBars([from, to](MBBarsCommand& self, KRSimpleBarsLink& command) {
        // Equal indexes return before the range check, so moving bar 99 to 99 is silent even when
        // there is no such bar.
        if (from == to) return;
        const int64_t count = self.howManyBars();
        // Both indexes must name existing bars: with 3 bars the last target is 2, and 3 is
        // refused.
        if (!inside(from, count) || !inside(to, count))
            return MBErrorChannel::errorMessage("moveBarFrom:to: index out of bounds");
        self.inUndoStream([&] { command.moveBarFrom(from, to); });
    });
}

void MBBarsCommand::removeBar(int64_t index) {
    onBars([index](MBBarsCommand& self, KRSimpleBarsLink& command) {
        if (!inside(index, self.howManyBars())) return MBErrorChannel::errorMessage("removeBar: index out of bounds");
        self.inUndoStream([&] { command.removeBarNumber(index); });
    });
}

void MBBarsCommand::selectColumnForBarNumber(const std::shared_ptr<MBDataColumn>& column, int64_t bar) {
    onBars([column, bar](MBBarsCommand& self, KRSimpleBarsLink& command) {
        static const std::string kName = "selectColumn:forBarNumber: ";
        // Must stay ahead of the change below, which dereferences the column without a test of its
        // own.
        if (!self.ownsColumn(column)) return MBErrorChannel::errorMessage(kName + "Column needs to be in the same controller");
        const auto rows = command.barLinks();
        if (!inside(bar, int64_t(rows.size()))) return MBErrorChannel::errorMessage(kName + "index out of range");
        self.inUndoStream([&] { rows[size_t(bar)]->column().setSelectedColumn(column->column().get()); });
    });
}

void MBBarsCommand::selectPositiveErrorColumnNegativeErrorColumnForBarNumber(
    const std::shared_ptr<MBDataColumn>& positive, const std::shared_ptr<MBDataColumn>& negative, int64_t bar) {
    onBars([positive, negative, bar](MBBarsCommand& self, KRSimpleBarsLink& command) {
        static const std::string kName = "selectPositiveErrorColumn:negativeErrorColumn:forBarNumber: ";
        const auto rows = command.barLinks();
        if (!inside(bar, int64_t(rows.size()))) return MBErrorChannel::errorMessage(kName + "index out of range");
        // Either column may be none, which skips its ownership check. The checks finish before the
        // first change, so a refused negative column leaves the positive one untouched too.
        if (positive && !self.ownsColumn(positive))
            return MBErrorChannel::errorMessage(kName + "X column needs to be in the same controller");
        if (negative && !self.ownsColumn(negative))
            return MBErrorChannel::errorMessage(kName + "Y column needs to be in the same controller");
        KRSimpleBarLink& row = *rows[size_t(bar)];
        self.inUndoStream([&] {
            row.positiveError().setSelectedColumn(positive ? positive->column().get() : nullptr);
            // Compares the wrappers, not their columns. The same wrapper twice, or none twice,
            // sets the one-column type and leaves the negative selector as it was. A positive
            // column with no negative one sets the two-column type and clears the negative
            // selector.
            if (positive == negative) {
                row.errorType().setTagRecordUndo(kOneErrorColumn, true);
                return;
            }
            row.errorType().setTagRecordUndo(kTwoErrorColumns, true);
            row.negativeError().setSelectedColumn(negative ? negative->column().get() : nullptr);
        });
    });
}

void MBBarsCommand::selectLabelColumnForBarNumber(const std::shared_ptr<MBDataColumn>& column, int64_t bar) {
    onBars([column, bar](MBBarsCommand& self, KRSimpleBarsLink& command) {
        static const std::string kName = "selectLabelColumn:forBarNumber: ";
        const auto rows = command.barLinks();
        if (!inside(bar, int64_t(rows.size()))) return MBErrorChannel::errorMessage(kName + "index out of range");
        if (!self.ownsColumn(column)) return MBErrorChannel::errorMessage(kName + "Column needs to be in the same controller");
        self.inUndoStream([&] { rows[size_t(bar)]->label().setSelectedColumn(column->column().get()); });
    });
}

// Only a dictionary whose "Change" is the text "Bar Type" gets through; other changes are ignored.
// The type is read when the delegate is told, so it gets the current value.
void MBBarsCommand::reportChange(const platform::PropertyList& info) {
    const platform::PropertyList* change = info.isDictionary() ? info.get("Change") : nullptr;
    if (!change || !change->isString() || change->asString() != "Bar Type") return;
    if (auto delegate = delegateAnswering("barsCommand:typeChanged:")) delegate->barsCommandTypeChanged(*this, barType());
}

// A hit counts only while a delegate answers the click message.
bool MBBarsCommand::checkForHitInThisCommand() {
    return delegateAnswering("clickedInBars:column:bar:row:") != nullptr;
}

bool MBBarsCommand::handleMouseClickAtHitInfo(_Point2D, const platform::PropertyList& hitInfo) {
    auto integer = [&](const char* key) -> int64_t {
        const platform::PropertyList* v = hitInfo.isDictionary() ? hitInfo.get(key) : nullptr;
        // A missing key reads as -1, which is no bar or row index. For the row, that -1 reaches
        // the delegate unchanged.
        return v ? v->asInteger() : -1;
    };
    const int64_t row = integer("Simple Bars Row");
    const int64_t bar = integer("Simple Bars Column");
    KRSimpleBarsLink* command = bars();
    KRColumnSelectorController* selector = command ? command->columnNumber(bar) : nullptr;
    // False means the hit names no bar with a column selector. Once there is one, the click counts
    // as handled, even if no delegate answers.
    if (!selector) return false;
    if (auto delegate = delegateAnswering("clickedInBars:column:bar:row:")) {
        auto link = controller();
        // The column is none when the controller is gone. The delegate is still called then, so it
        // must accept a click without a column.
        auto column = link ? link->columnFrom(dynamic_cast<AmbrelColumn*>(selector->selectedColumn())) : nullptr;
        delegate->clickedInBarsColumnBarRow(*this, column, bar, row);
    }
    return true;
}
