/*
 * Builds the preferences window on demand and moves values between its controls and the
 * preferences controller. show() builds when there is no open window, then readSettings() fills
 * the controls from the stored settings. In the other direction a control sends its action name to
 * performAction(), which reads the control's state and hands it to the controller. Closing keeps
 * the object, and the next show() makes a new window with new controls.
 */
#include "app/Windows/Preferences/KRPreferencesWindow.h"

#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "app/Windows/Preferences/KRPaneSelector.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Event.h"

namespace {

constexpr double kWidth = 480, kHeight = 250;
// The panes reach from 52 to 198 (250 - 104 = 146 high), between the Close button, which ends at
// 40, and the pane titles, which start at 210.
constexpr double kPaneBottom = 52, kPaneHeight = kHeight - 104;
// y grows upwards, so line(0) is 146 - 36 = 110, line(1) is 80 and line(2) is 50.
constexpr double kLine = 30;  // from one line of a pane to the next
// The pane titles and the panes keep to the top when the window's menu bar takes its height.
constexpr unsigned kAtTop = platform::AutoresizingMask::kMinYMargin;

using platform::GraphicsRect;

std::shared_ptr<platform::TextField> label(const std::string& text, const GraphicsRect& frame) {
    return KRPanelContent::label(text, frame);
}

// The box is given a plain pointer to its target, so the caller must also list it in controls_ for
// detachControls() to clear.
std::shared_ptr<platform::Button> checkBox(const std::string& title, double y, platform::ControlTarget* target,
                                           const std::string& action) {
    auto box = std::make_shared<platform::Button>();
    box->setImageName("Check Box");
    box->setTitle(title);
    box->setFrame({24, y, kWidth - 48, 20});
    box->setTarget(target);
    box->setAction(action);
    return box;
}

// The line of a pane from its top (0 is the first).
double line(int n) { return kPaneHeight - 36 - n * kLine; }

}  // namespace

KRPreferencesWindow& KRPreferencesWindow::shared() {
    // Only the first call constructs the window; later calls return the same object.
    return neverDestroyed<KRPreferencesWindow>(KRPreferencesController::sharedPreferences());
}

// Runs again after a close and replaces every control, so a reference taken from an accessor such
// as pointCountField() must not be kept across a rebuild.
void KRPreferencesWindow::build() {
    makeWindow("Preferences", kWidth, kHeight);

    panes_ = std::make_shared<KRPaneSelector>();
    // The segments are added in the order of the Pane values, because selectPane() uses one number
    // both as the segment's index and as the index into pane_.
    panes_->addSegment("General", kGeneral);
    panes_->addSegment("Drawing", kDrawing);
    panes_->addSegment("Export", kExport);
    panes_->setFrame({(kWidth - 300) / 2, kHeight - 40, 300, 24});
    panes_->setTarget(this);
    panes_->setAction("selectPane:");
    panes_->setAutoresizingMask(kAtTop);
    content_->addSubview(panes_);
    for (auto& pane : pane_) {
        pane = std::make_shared<platform::View>();
        pane->setFrame({0, kPaneBottom, kWidth, kPaneHeight});
        pane->setAutoresizingMask(kAtTop);
        content_->addSubview(pane);
    }

    hideThumbnail_ = checkBox("Hide the graph list of documents with a single graph", line(0), this,
                              "changeThumbnailHider:");
    focusMode_ = checkBox("Open files in focus mode", line(1), this, "changeFocusMode:");
    pane_[kGeneral]->addSubview(hideThumbnail_);
    pane_[kGeneral]->addSubview(focusMode_);
    pane_[kGeneral]->addSubview(label("Documents already open keep their mode.", {44, line(2) + 4, kWidth - 68, 18}));

    pane_[kDrawing]->addSubview(label("Draw markers as one picture from", {24, line(0), 230, 22}));
    pointCount_ = std::make_shared<platform::TextField>();
    pointCount_->setFrame({256, line(0), 110, 22});
    pointCount_->setTarget(this);
    pointCount_->setAction("changeInPointCount:");
    pane_[kDrawing]->addSubview(pointCount_);
    pane_[kDrawing]->addSubview(label("points on", {372, line(0), 90, 22}));
    limitNote_ = label("", {24, line(1), kWidth - 48, 20});
    message_ = label("", {24, line(2), kWidth - 48, 20});
    message_->setTextColor(platform::TextColor::systemRed());
    pane_[kDrawing]->addSubview(limitNote_);
    pane_[kDrawing]->addSubview(message_);

    pane_[kExport]->addSubview(label("Export Data proposes", {24, line(0), 150, 22}));
    exportFormat_ = std::make_shared<platform::PopUpButton>();
    exportFormat_->setFrame({176, line(0) - 1, 260, 24});
    exportFormat_->setTarget(this);
    exportFormat_->setAction("changeExportFormat:");
    pane_[kExport]->addSubview(exportFormat_);
    pane_[kExport]->addSubview(label("for documents opened from now on.", {24, line(1), kWidth - 48, 20}));

    closeButton_ = KRPanelContent::button("Close", {kWidth - 92, 12, 80, 28}, this, "closePreferences:");
    content_->addSubview(closeButton_);
    // Everything above that has this object as its target is listed here; a new control with an
    // action belongs in the list too, or it would keep its target when the window is rebuilt or
    // the object goes.
    controls_ = {hideThumbnail_, focusMode_, pointCount_, exportFormat_, closeButton_, panes_};
    // Needs panes_ and all three views in pane_, so it comes last. A rebuilt window starts on
    // General, whichever pane was chosen before.
    selectPane(kGeneral);
}

void KRPreferencesWindow::readSettings() {
    hideThumbnail_->setState(preferences_.hideThumbnailForSingleGraph() ? platform::Button::kOn : platform::Button::kOff);
    focusMode_->setState(preferences_.openFilesInFocusMode() ? platform::Button::kOn : platform::Button::kOff);
    const long limit = preferences_.maximumPointNumber();
    // A stored text is shown as it stands. Without one, a limit of 50000 puts "50000" in the
    // field, and a limit of 0 leaves it empty.
    pointCount_->setStringValue(preferences_.pointCountText().empty() && limit > 0 ? std::to_string(limit)
                                                                                   : preferences_.pointCountText());
    // A refusal from an earlier showing does not come back with the window.
    message_->setStringValue({});
    showLimit();
    // The formats and the remembered one, as a document's data export has them.
    KRExportDataAccessory formats;
    // This runs at each show(), also for a window still open, so the old items go first or the
    // list would grow each time.
    exportFormat_->menu()->removeAllItems();
    for (int i = 0; i < formats.format().numberOfItems(); ++i) {
        const auto item = formats.format().itemAtIndex(i);
        exportFormat_->addItemWithTitle(item->title(), item->tag());
    }
    // The tag is looked up among the items, so they must be in the menu by now.
    exportFormat_->selectItemWithTag(formats.format().selectedTag());
}

void KRPreferencesWindow::showLimit() {
    const long limit = preferences_.maximumPointNumber();
    // With a limit of zero or less there is nothing to report and the note is blank.
    limitNote_->setStringValue(limit > 0 ? "Now " + std::to_string(limit) + " points (40000 to 10000000)." : "");
}

void KRPreferencesWindow::show() {
    // A window that is still open is used again and keeps its chosen pane.
    if (!window_ || window_->isClosed()) build();
    readSettings();
    window_->orderFront();
    window_->makeFirstResponder(content_.get());
    content_->setNeedsDisplay();
}

void KRPreferencesWindow::close() {
    // Escape, the Close button and closeIfShownAs() all come through here; a call before the first
    // build or after a close does nothing.
    if (!window_ || window_->isClosed()) return;
    // A limit typed and not yet entered is dropped, as the field's Escape drops it.
    if (pointCount_->isEditing()) pointCount_->abortEditing();
    closeWindow();
}

// -1 until the window has been built once.
int KRPreferencesWindow::selectedPane() const { return panes_ ? panes_->selectedSegment() : -1; }

void KRPreferencesWindow::selectPane(int pane) {
    // A number outside 0 to 2, or a call before the first build, leaves the panes as they are.
    if (!panes_ || pane < 0 || pane > kExport) return;
    panes_->setSelectedSegment(pane);
    for (int i = 0; i <= kExport; ++i) pane_[i]->setHidden(i != pane);
    content_->setNeedsDisplay();
}

// The controller is asked for its objection before anything changes. A refused text stays in the
// field with the reason below it and the limit is untouched; an accepted one empties the message.
void KRPreferencesWindow::pointCountEntered() {
    const std::string text = pointCount_->stringValue();
    const std::string refusal = preferences_.pointCountRefusal(text);
    message_->setStringValue(refusal);
    if (refusal.empty()) preferences_.changeInPointCount(text);
    // Read back after the change, so the note gives the limit now in force.
    showLimit();
    // The field is left: Escape closes the window again.
    if (window_) window_->makeFirstResponder(content_.get());
}

void KRPreferencesWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "selectPane:") {
        selectPane(panes_->selectedSegment());
    } else if (action == "changeThumbnailHider:") {
        preferences_.changeThumbnailHider(hideThumbnail_->state() == platform::Button::kOn);
    } else if (action == "changeFocusMode:") {
        preferences_.changeFocusMode(focusMode_->state() == platform::Button::kOn);
    } else if (action == "changeInPointCount:") {
        pointCountEntered();
    } else if (action == "changeExportFormat:") {
        // The choice is kept as the item's tag under the key of the export accessory, and
        // readSettings() picks it up again through a new accessory.
        platform::Settings::setNumber(KRExportDataAccessory::kFormatKey, exportFormat_->selectedTag());
        preferences_.store();
    } else if (action == "closePreferences:") {
        close();
    }
    // content_ is still held after a close, so this is valid for "closePreferences:" too.
    if (content_) content_->setNeedsDisplay();
}
