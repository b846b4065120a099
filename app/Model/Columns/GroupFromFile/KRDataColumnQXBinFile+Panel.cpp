// The data-file group's part of its settings panel as a model: the file's
// name, typed or chosen, "Refresh", the file's size, the time, the step
// shown in a table file, and the contents table read through the group.
#include <filesystem>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Settings/InputControllers/KRMiniPanelLines.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The contents table under the lines.
constexpr double kContentsHeight = 120;

std::shared_ptr<platform::Button> button(const char* title, KRDataColumnQXBinFile& group, const char* action) {
    auto b = std::make_shared<platform::Button>();
    b->setTitle(title);
    b->setAccessibilityLabel(title);
    // The button calls back into the group through performAction, so the target has to follow the
    // panel: moveUIFrom points it at the new group and disconnectUI clears it.
    b->setTarget(&group);
    b->setAction(action);
    return b;
}
}  // namespace

// The base's panel, with the group's settings in its toggle view.
void KRDataColumnQXBinFile::loadSettingsView() {
    KRDataColumnCollapserOpen::loadSettingsView();
    using KRMiniPanelLines::line;
    auto s = std::make_unique<SettingsView>();
    s->fileName = std::make_shared<platform::TextField>();
    s->time = std::make_shared<platform::TextField>();
    s->information = std::make_shared<platform::TextField>();
    s->summary = std::make_shared<platform::TextField>();
    s->fileName->setAccessibilityLabel("File Name");
    s->time->setAccessibilityLabel("Time Value");
    s->summary->setAccessibilityLabel("Summary");
    s->information->setEditable(false);
    s->summary->setEditable(false);
    s->choose = button("Choose…", *this, "setDataFile:");
    s->refresh = button("Refresh", *this, "refresh:");
    // Starts without callbacks; bindContents supplies them once settings_ holds the table, since
    // it reaches the table through settings_.
    s->contents = std::make_unique<KRContentsTable>(nullptr, nullptr);
    s->contents->table()->setAccessibilityLabel("Variables");
    s->contents->table()->setFrameSize(KRMiniPanelLines::kWidth, kContentsHeight);
    s->view = KRMiniPanelLines::stack({line("File", s->fileName), line("", s->choose), line("", s->refresh),
                                       line("Time", s->time), line("Size", s->information), line("", s->summary),
                                       s->contents->table()});
    fileName_->connectField(s->fileName);
    timeValue_->connectField(s->time);
    // Has to come before the calls below: bindContents dereferences settings_, and the two updates
    // return at once while it is null, which would leave the size and summary blank.
    settings_ = std::move(s);
    bindContents();
    setViewInsideToggleView(settings_->view);
    updateInformationField();
    updateViewIfNeeded();
}

void KRDataColumnQXBinFile::bindContents() {
    // Both callbacks capture this group, so the table must be bound again whenever its panel
    // passes to another one.
    settings_->contents->bind([this] { return numberOfRowsInTableView(); },
                              [this](const std::string& id, int64_t row) { return objectValueForTableColumnRow(id, row); });
}

void KRDataColumnQXBinFile::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnQXBinFile*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    // A move from itself, or from a group without a built panel, ends here, before the base's part
    // of the panel is moved too.
    if (from == this || !from->settings_) return;
    settings_ = std::move(from->settings_);
    settings_->choose->setTarget(this);
    settings_->refresh->setTarget(this);
    fileName_->connectField(settings_->fileName);
    timeValue_->connectField(settings_->time);
    // The fields now belong to this group's inputs; the old group's inputs let go of them so that
    // two groups do not share one field. The old group's own panel updates stop as well, because
    // its settings_ is empty after the move.
    from->fileName_->setField(nullptr);
    from->timeValue_->setField(nullptr);
    bindContents();
    KRDataColumnCollapserOpen::moveUIFrom(other);
    updateInformationField();
    updateViewIfNeeded();
}

void KRDataColumnQXBinFile::disconnectUI() {
    if (settings_) {
        // The buttons are shared, so another holder can keep them past the reset below; without a
        // target they no longer reach this group.
        settings_->choose->setTarget(nullptr);
        settings_->refresh->setTarget(nullptr);
    }
    settings_.reset();
    KRDataColumnCollapserOpen::disconnectUI();
}

void KRDataColumnQXBinFile::updateInformationField() {
    if (!settings_) return;
    settings_->information->setStringValue(dataFile_ ? VQNumberFormatter::sizeString(int64_t(dataFile_->fileSizeInBytes()))
                                                     : std::string());
    settings_->contents->reload();
}

// The step shown: in a table file the position of the current time among
// the table's times; set only when it differs.
void KRDataColumnQXBinFile::updateViewIfNeeded() {
    if (!settings_) return;
    std::string text;
    const KRQXBinFileContents& c = contents();
    if (c.isATable()) {
        const std::vector<double>& times = c.timeForVariable("Var");
        if (times.empty()) {
            text = "empty";
        } else {
            // k counts from 0 and the text from 1: index 1 among 3 times shows "2/3".
            const int64_t k = KRQXBinFileContents::indexAtOrBelow(times, currentTimeValue());
            text = VQNumberFormatter::convertToLocalizedCount(k + 1) + "/" +
                   VQNumberFormatter::convertToLocalizedCount(int64_t(times.size()));
        }
    }
    const std::string problem = fileProblem();
    // A file problem replaces the step text; in a plain file without one the summary stays blank.
    if (!problem.empty()) text = problem;
    settings_->summary->setTextColor(problem.empty() ? platform::TextColor::controlText()
                                                     : platform::TextColor::systemRed());
    if (settings_->summary->stringValue() != text) settings_->summary->setStringValue(text);
}

std::string KRDataColumnQXBinFile::fileProblem() const {
    // With reportedPath_ empty there is no failed file to report, so the one thing left to tell is
    // an open file without names or variables; with no file open there is no problem either.
    if (reportedPath_.empty()) {
        const bool none = contents_.isATable() ? contents_.tableNames().empty() : contents_.variables().empty();
        if (!dataFile_ || !none) return "";
        return "The file " + std::filesystem::path(dataFile_->fileName()).filename().string() + " holds no variables.";
    }
    const std::string name = std::filesystem::path(reportedPath_).filename().string();
    std::error_code ec;
    // The error_code form does not throw: a lookup that fails counts as false, and the file is
    // then told as not there.
    return std::filesystem::exists(reportedPath_, ec) ? "The file " + name + " cannot be read as data."
                                                      : "The file " + name + " is not there.";
}

void KRDataColumnQXBinFile::setDataFile() {
    askForDataFile([this](const std::string* path) {
        KRDocumentLink* d = document();
        // Without a path or a document nothing is opened and no undo stream is begun, so the start
        // and end below stay paired.
        if (!path || !d) return;
        d->startingAnUndoStream();
        openDataFile(*path);
        d->endingAnUndoStream();
    });
}

void KRDataColumnQXBinFile::refresh() { reloadDataFile(); }
