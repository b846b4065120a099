// The file group's settings view as a model, its two popovers (the kind's
// details, the file's contents), choosing the file through an open panel,
// and the table's command that adds a file group.
#include <optional>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRContentsTable.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataFileChooser.h"
#include "app/Model/Columns/KRColumnInsertion.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanelLines.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/Files/SizeOnDisk.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Popover.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// A control named for the screen's frame log and for assistive tools.
template <class Control>
std::shared_ptr<Control> labelled(std::shared_ptr<Control> control, const char* label) {
    control->setAccessibilityLabel(label);
    return control;
}

// The action string is matched by name in performAction, so both places must change together. The
// title also serves as the accessibility label.
std::shared_ptr<platform::Button> button(const char* title, KRDataColumnGroupFromFile& group, const char* action) {
    auto b = labelled(std::make_shared<platform::Button>(), title);
    b->setTitle(title);
    b->setTarget(&group);
    b->setAction(action);
    return b;
}

std::shared_ptr<platform::Popover> newPopover(std::shared_ptr<platform::View> content) {
    auto popover = std::make_shared<platform::Popover>();
    popover->setContentView(std::move(content));
    popover->setAnimates(true);
    popover->setBehavior(platform::Popover::Behavior::SemiTransient);
    return popover;
}

// Without a sender the popover is placed against an empty rectangle and no view.
void show(platform::Popover& popover, platform::View* sender) {
    popover.showRelativeToRect(sender ? sender->bounds() : platform::GraphicsRect{}, sender,
                               platform::Popover::Edge::MinX);
}
}  // namespace

// Defined here, where KRContentsTable is a complete type, as deleting the owned table requires.
KRDataColumnGroupFromFile::ContentView::~ContentView() = default;

// Adds a file group at the end of the table as two columns, the opening one and its closing
// partner, and then asks for the file. Gives null when the document is missing or read-only, or
// when an insertion fails.
std::shared_ptr<KRDataColumnGroupFromFile> KRDataColumnGroupFromFile::addDataColumnConnectToFile(
    KRDocumentLink* document, KRDataTableLink& table, int64_t tag) {
    if (!document || document->isReadOnly()) return nullptr;
    auto group = createEmptyForWithTag(document, tag);
    if (!group) return nullptr;
    group->setOpenCollapser(true);
    table.endEditing();
    // Both insertions go into one undo stream, so a single undo takes back the pair. The stream is
    // ended before the result is checked, which keeps start and end matched on failure too.
    document->startingAnUndoStream();
    const int64_t at = table.numberOfColumns();
    // In a table of 3 columns the group goes to position 3 and its close to 4. The && skips the
    // close when the group itself was not inserted.
    const bool inserted = KRColumnInsertion::insert(table, group, at) &&
                          KRColumnInsertion::insert(table, KRDataColumnCollapserClose::createEmptyFor(document), at + 1);
    if (platform::UndoManager* undo = document->documentUndoManager()) undo->setActionName("Add File Group");
    document->endingAnUndoStream();
    if (!inserted) return nullptr;
    // The file is asked for after the undo stream has ended, so the choice is not part of the "Add
    // File Group" step.
    group->initializeWithDataFile();
    return group;
}

// ---- the settings view -------------------------------------------------------------------

void KRDataColumnGroupFromFile::loadSettingsView() {
    using KRMiniPanelLines::line;
    KRDataColumnCollapserOpen::loadSettingsView();
    auto s = std::make_unique<SettingsView>();
    s->fileName = labelled(std::make_shared<platform::TextField>(), "File Name");
    s->size = labelled(std::make_shared<platform::TextField>(), "File Size");
    s->summary = labelled(std::make_shared<platform::TextField>(), "Summary");
    s->size->setEditable(false);
    s->summary->setEditable(false);
    s->set = button("Set…", *this, "setDataFile:");
    s->refresh = button("Refresh", *this, "reloadDataFile:");
    s->details = button("Details", *this, "showDetails:");
    s->contents = button("Contents", *this, "showContents:");
    std::vector<std::shared_ptr<platform::View>> parts = {line("File", s->fileName), line("", s->set),
                                                          line("", s->refresh),      line("Size", s->size)};
    // Kinds without time steps have no timeValue_, so their time field and pop-up stay null, and
    // connectSettingsView checks for that.
    if (timeValue_) {
        // Only the kinds with time steps show the time and how to combine them.
        s->time = labelled(std::make_shared<platform::TextField>(), "Time Value");
        s->combine = labelled(std::make_shared<platform::PopUpButton>(), "Combine Times");
        s->combine->addItemWithTitle("One time step", 1);
        s->combine->addItemWithTitle("All time steps", 2);
        s->timeView = KRMiniPanelLines::stack({line("Time", s->time), line("Steps", s->combine)});
        parts.push_back(s->timeView);
    }
    for (const auto& v : {line("", s->summary), line("", s->details), line("", s->contents)}) parts.push_back(v);
    s->view = KRMiniPanelLines::stack(parts);
    // settings_ has to be filled before connectSettingsView, which dereferences it without a
    // check.
    settings_ = std::move(s);
    connectSettingsView();
    setViewInsideToggleView(settings_->view);
}

// Ties the controls in settings_ to this group's inputs. It serves a newly built view as well as
// one taken over from another group, which is why the button targets are set again here although
// button() has already set them.
void KRDataColumnGroupFromFile::connectSettingsView() {
    SettingsView& s = *settings_;
    for (const auto& b : {s.set, s.refresh, s.details, s.contents})
        if (b) b->setTarget(this);
    fileName_->connectField(s.fileName);
    if (timeValue_ && s.time) timeValue_->connectField(s.time);
    if (combineTimes_ && s.combine) combineTimes_->connectPopUpMenu(s.combine);
    s.size->setStringValue(sizeText());
    // A problem recorded while there was no view becomes visible here.
    showFileProblem();
    updateSummaryDescription = true;
}

// The text is kept in fileProblem_ even when no settings view exists; an empty text clears the
// message.
void KRDataColumnGroupFromFile::setFileProblem(std::string problem) {
    fileProblem_ = std::move(problem);
    showFileProblem();
}

void KRDataColumnGroupFromFile::showFileProblem() {
    if (!settings_) return;
    settings_->summary->setStringValue(fileProblem_);
    settings_->summary->setTextColor(fileProblem_.empty() ? platform::TextColor::controlText()
                                                          : platform::TextColor::systemRed());
}

// Takes over the settings view of another group instead of building a new one, so the controls
// live on while the group behind them changes.
void KRDataColumnGroupFromFile::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnGroupFromFile*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // With no settings view to take, or when moving to itself, nothing is touched and the base's
    // move is skipped as well.
    if (from == this || !from->settings_) return;
    // The old group's inputs let go of the controls before this group's inputs connect to them;
    // otherwise two groups would be tied to the same fields.
    from->fileName_->setField(nullptr);
    if (from->timeValue_) from->timeValue_->setField(nullptr);
    if (from->combineTimes_) from->combineTimes_->disconnectUI();
    settings_ = std::move(from->settings_);
    connectSettingsView();
    KRDataColumnCollapserOpen::moveUIFrom(other);
}

// Undoes connectSettingsView: targets and input links are cleared while the controls still exist,
// and only then is settings_ released. Calling it without a settings view runs just the base's
// part.
void KRDataColumnGroupFromFile::disconnectUI() {
    KRDataColumnCollapserOpen::disconnectUI();
    if (settings_) {
        // The buttons may outlive the view in the column list.
        for (const auto& b : {settings_->set, settings_->refresh, settings_->details, settings_->contents})
            if (b) b->setTarget(nullptr);
        fileName_->setField(nullptr);
        if (timeValue_) timeValue_->setField(nullptr);
        if (combineTimes_) combineTimes_->disconnectUI();
    }
    settings_.reset();
}

// Empty when no data file is open or the size on disk can't be found.
std::string KRDataColumnGroupFromFile::sizeText() const {
    if (!dataFile_) return std::string();
    // What the user chose (a JSON file, a folder of them), not the copy it was converted into.
    const std::optional<int64_t> size = platform::sizeOnDisk(resolvedFileName_);
    return size ? VQNumberFormatter::sizeString(*size) : std::string();
}

// Brings both places that show the file up to date, the settings view and the contents popover,
// and skips whichever does not exist.
void KRDataColumnGroupFromFile::updateFileViews() {
    const std::string size = sizeText();
    if (settings_) settings_->size->setStringValue(size);
    if (contentView_) {
        contentView_->size->setStringValue(size);
        contentView_->table->reload();
    }
}

void KRDataColumnGroupFromFile::performAction(const std::string& action, platform::ActionSender& sender) {
    // Null when the sender is not a view; the popovers accept that.
    auto* view = dynamic_cast<platform::View*>(&sender);
    if (action == "setDataFile:") {
        setDataFile();
    } else if (action == "reloadDataFile:") {
        loadInFile();
    } else if (action == "reloadFile:") {
        reloadDataFile();
    } else if (action == "showDetails:") {
        showDetails(view);
    } else if (action == "showContents:") {
        showContents(view);
    } else if (action == "addColumnsFromSelection:") {
        addColumnsFromSelection();
    } else {
        // Actions not handled here belong to the base class, so they must be passed on.
        KRDataColumnCollapserOpen::performAction(action, sender);
    }
}

// ---- choosing the file -------------------------------------------------------------------

void KRDataColumnGroupFromFile::askForDataFile(std::function<void(const std::string* path)> then) {
    // A folder group reads folders as well as archives.
    KRChooseDataFile(*this, document(), fileTypes(), subType() == "JSON Folder", std::move(then));
}

// Replaces the file of an existing group as one undoable step. The answer arrives in a callback
// with a null path when there is no file to open, and the document is looked up only then, not
// when the question is asked.
void KRDataColumnGroupFromFile::setDataFile() {
    askForDataFile([this](const std::string* path) {
        KRDocumentLink* d = document();
        if (!path || !d) return;
        d->startingAnUndoStream();
        openDataFile(*path);
        d->endingAnUndoStream();
    });
}

// Unlike setDataFile, this passes a null path on as well, so KRStartGroupWithChosenFile also
// learns that a new group got no file.
void KRDataColumnGroupFromFile::initializeWithDataFile() {
    askForDataFile([this](const std::string* path) {
        KRStartGroupWithChosenFile(*this, path, [this](const std::string& file) { openDataFile(file); });
    });
}

void KRDataColumnGroupFromFile::openDataFile(const std::string& path) { setFileNameRecordUndo(path, true); }

// ---- the popovers ------------------------------------------------------------------------

void KRDataColumnGroupFromFile::showContents(platform::View* sender) {
    // A second click on the button closes an open popover instead of showing another.
    if (contentPopover_ && contentPopover_->isShown()) {
        contentPopover_->close();
        return;
    }
    // Built on demand, since popoverDidClose drops the view each time the popover closes.
    if (!contentView_) {
        auto c = std::make_unique<ContentView>();
        c->view = std::make_shared<platform::View>();
        c->table = std::make_unique<KRContentsTable>(
            [this] { return numberOfContentRows(); },
            [this](const std::string& id, int64_t row) -> std::optional<std::string> { return contentValue(id, row); });
        c->size = labelled(std::make_shared<platform::TextField>(), "Content Size");
        c->size->setEditable(false);
        c->add = button("Add Columns", *this, "addColumnsFromSelection:");
        labelled(c->table->table(), "Variables");
        // From the top: the variables, the file's size, the add button (the toolkit's y runs upwards).
        const double width = 300, gap = 4, row = 24, list = 160;
        // With these sizes the button takes y 4 to 28, the size field 32 to 56 and the list 60 to
        // 220; the view is 224 high, which leaves the same gap of 4 at the top.
        c->add->setFrame({gap, gap, width - 2 * gap, row});
        c->size->setFrame({gap, 2 * gap + row, width - 2 * gap, row});
        c->table->table()->setFrame({gap, 3 * gap + 2 * row, width - 2 * gap, list});
        c->view->setFrameSize(width, 4 * gap + 2 * row + list);
        for (const auto& v : std::vector<std::shared_ptr<platform::View>>{c->table->table(), c->size, c->add})
            c->view->addSubview(v);
        contentView_ = std::move(c);
    }
    contentView_->size->setStringValue(sizeText());
    contentPopover_ = newPopover(contentView_->view);
    contentPopover_->setDidClose([this](platform::Popover& p) { popoverDidClose(p); });
    contentView_->table->reload();
    show(*contentPopover_, sender);
}

// Makes columns from the selected variables and puts them at the end of this group's content, as
// one undo step.
void KRDataColumnGroupFromFile::addColumnsFromSelection() {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    if (!contentView_ || !doc || !t || doc->isReadOnly()) return;
    const std::set<int64_t>& selected = contentView_->table->table()->selectedRowIndexes();
    // The selection is an ordered set, so the columns come in the order of the rows, not of the
    // clicks.
    const auto made = columnsForContentRows(std::vector<int64_t>(selected.begin(), selected.end()));
    // Leaving before the undo stream starts avoids an undo step with nothing in it, for example
    // when just a table variable is selected.
    if (made.empty()) return;
    doc->startingAnUndoStream();
    int64_t at = endOfGroupContent();
    // The position moves on only after a successful insertion: two columns starting at 5 go to 5
    // and 6, but if the first is refused the second takes 5.
    for (const auto& column : made)
        if (KRColumnInsertion::insert(*t, column, at)) ++at;
    doc->endingAnUndoStream();
}

// Does nothing while the details are already open, so unlike the contents button this one does not
// toggle.
void KRDataColumnGroupFromFile::showDetails(platform::View* sender) {
    if (detailPopover_ || viewForPopOver_) return;
    viewForPopOver_ = loadPopoverView();
    // A kind may have no details view; nothing is stored then, and the next click asks again.
    if (!viewForPopOver_) return;
    detailPopover_ = newPopover(viewForPopOver_);
    detailPopover_->setDidClose([this](platform::Popover& p) { popoverDidClose(p); });
    // Runs once both the view and the popover are stored, and before the popover appears.
    setupPopover();
    show(*detailPopover_, sender);
}

// Both popovers report here and are told apart by address. Clearing the members is what lets
// showContents and showDetails build everything afresh next time.
void KRDataColumnGroupFromFile::popoverDidClose(platform::Popover& popover) {
    if (contentPopover_.get() == &popover) {
        // The popover goes once this call has returned.
        std::shared_ptr<platform::Popover> closing = std::move(contentPopover_);
        contentView_.reset();
    } else if (detailPopover_.get() == &popover) {
        // Moving the pointer empties the member at once, while the local copy keeps the popover
        // alive until its own callback is done.
        std::shared_ptr<platform::Popover> closing = std::move(detailPopover_);
        // The kind clears what it holds of the details view before the view itself is released.
        clearPopoverView();
        viewForPopOver_.reset();
    }
}
