/*
 * Edits a function library through a list, two text fields and buttons, with the library as the
 * only store. Actions call the library and then follow(), which compares a text signature of the
 * selection and the visible rows with the last one shown and refreshes the controls when they
 * differ. Row numbers index rows(), a flattened walk of the groups made anew at each call, so they
 * hold only until the library changes. show() builds the window where needed and hands follow() to
 * startFollowing; close() stops that and takes the library's outline out of the window.
 */
#include "app/Windows/FunctionLibrary/KRFunctionLibraryWindow.h"

#include <functional>

#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Windows/FunctionLibrary/KRFunctionRowsView.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

using platform::GraphicsRect;
using Column = KRPreferences_Functions::Column;

constexpr double kWidth = 620, kHeight = 460;
// The list's share includes its title line: the rows start 30 from the top and are 210 high, so
// they end at 240, just above the buttons at 242.
constexpr double kListHeight = 230;
constexpr double kLabel = 86;
constexpr double kBottomRoom = 48;  // the Close button, and the window's menu bar

// A rectangle given by its distance down from the top of the content.
GraphicsRect down(double x, double fromTop, double width, double height) {
    // y grows upwards here, so 10 from the top with a height of 18 becomes y = 460 - 10 - 18 =
    // 432.
    return {x, kHeight - fromTop - height, width, height};
}

// This is 290 from the top: the name field lies there, the expression field at 322 and the message
// line at 356.
constexpr double kFieldsTop = 12 + kListHeight + 48;

}  // namespace

KRFunctionLibraryWindow::KRFunctionLibraryWindow(KRPreferences_Functions& library) : library_(library) {}

KRFunctionLibraryWindow& KRFunctionLibraryWindow::shared() {
    return neverDestroyed<KRFunctionLibraryWindow>(KRPreferencesController::functionController());
}

void KRFunctionLibraryWindow::install() {
    // The shared window is fetched when the presenter runs, not when it is installed.
    KRPreferencesController::functionController().setEditorPresenter([] { shared().show(); });
}

// Tries to parse the text and drops the result, as only success matters. On failure the handler's
// errorMessage is preferred to its errorString; with both empty the sentence just ends in a full
// stop.
std::string KRFunctionLibraryWindow::expressionProblem(const std::string& expression) {
    if (expression.empty()) return "The expression is empty.";
    VQExpressionErrorHandler errors;
    if (VQExpression::createFromStringErrorHandler(expression, &errors)) return {};
    const std::string& why = errors.errorMessage().empty() ? errors.errorString() : errors.errorMessage();
    return "The expression can not be read" + (why.empty() ? std::string(".") : ": " + why);
}

// ---- the view tree ---------------------------------------------------------------------------------

void KRFunctionLibraryWindow::build() {
    // The window comes first because the two builders add their views to content_. Each build
    // makes new controls and replaces the pointers to those of the window before.
    makeWindow("Function Library", kWidth, kHeight);

    buildList();
    buildControls();
    content_->keepToTopAbove(kBottomRoom);
}

// The entries under their column titles, the note while there is none, and
// the library's own outline under them.
void KRFunctionLibraryWindow::buildList() {
    content_->addSubview(KRPanelContent::label("Name", down(12, 10, 180, 18)));
    content_->addSubview(KRPanelContent::label("Expression", down(220, 10, 300, 18)));
    list_ = std::make_shared<KRFunctionRowsView>();
    list_->setFrame(down(12, 30, kWidth - 24, kListHeight - 20));
    list_->setDetailColumn(208);
    // The rows are made from the library at each call, in the order of rows(), so the row numbers
    // given to the callbacks below index the same sequence.
    list_->setRows([this] {
        std::vector<KRTextRowsView::Row> shown;
        for (const Row& row : rows()) {
            using Disclosure = KRTextRowsView::Row::Disclosure;
            const Entry& entry = *row.entry;
            // A group has a triangle even when it is empty; a function has none.
            const Disclosure triangle = !entry.isGroup ? Disclosure::None
                                        : entry.expanded ? Disclosure::Open
                                                         : Disclosure::Closed;
            shown.push_back({row.depth, triangle, library_.objectValue(entry, Column::Name),
                             library_.objectValue(entry, Column::Description)});
        }
        return shown;
    });
    // A missing row, or one past the end, clears the library's selection. The early return also
    // ends the circle in which showSelection selects a row and the list reports it back here.
    list_->setSelectionChanged([this](std::optional<int64_t> row) {
        const std::vector<Row> all = rows();
        EntryPtr chosen = row && *row < static_cast<int64_t>(all.size()) ? all[size_t(*row)].entry : nullptr;
        if (chosen == library_.selectedEntry()) return;
        library_.selectEntry(chosen);
        showSelection();
    });
    // The row is looked up in a fresh walk and its bounds are checked first, as the library may
    // have changed since the list was drawn.
    list_->setToggled([this](int64_t row) {
        const std::vector<Row> all = rows();
        if (row < 0 || row >= static_cast<int64_t>(all.size())) return;
        library_.setExpanded(all[size_t(row)].entry, !all[size_t(row)].entry->expanded);
        follow();
    });
    list_->setDeleteRequested([this] {
        library_.deleteOutlineSelection();
        follow();
    });
    content_->addSubview(list_);
    emptyNote_ = KRPanelContent::label("No functions yet: Add Function makes one, Import\u2026 reads them from files.",
                                       down(24, 40, kWidth - 48, 20));
    content_->addSubview(emptyNote_);
    // The library's own outline lies under the list: its sheets and alerts
    // come to this window, next to the list.
    const std::shared_ptr<KROutlineView>& outline = library_.outlineViewPointer();
    // The outline belongs to the library and may still sit in another view, so it is taken out
    // before it is placed here. It stays hidden, yet it serves follow() as the anchor by which the
    // library's alerts are known.
    outline->removeFromSuperview();
    outline->setFrame(list_->frame());
    outline->setHidden(true);
    content_->addSubview(outline);
}

// The buttons under the list, the selected entry's fields, the message line and Close.
void KRFunctionLibraryWindow::buildControls() {
    const struct {
        const char* title;
        const char* action;
        double x, width;
    } buttons[] = {{"Add Function", "addFunction:", 12, 110}, {"Add Group", "addGroup:", 128, 96},
                   {"Delete", "deleteEntry:", 230, 80},       {"Import\u2026", "importFunctions:", 400, 100},
                   {"Export\u2026", "exportFunctions:", 506, 100}};
    for (const auto& b : buttons) {
        auto button = KRPanelContent::button(b.title, down(b.x, 12 + kListHeight, b.width, 28), this, b.action);
        controls_.push_back(button);
        content_->addSubview(button);
        // The names are compared as strings, since comparing the pointers would only compare
        // addresses. These two buttons are kept because showSelection enables them only while an
        // entry is selected.
        if (std::string(b.action) == "deleteEntry:") delete_ = button;
        if (std::string(b.action) == "exportFunctions:") export_ = button;
    }

    // Each row carries the address of the member that receives its field, so one loop sets up
    // both.
    const struct {
        const char* title;
        const char* action;
        double fromTop;
        std::shared_ptr<platform::TextField>* field;
    } fields[] = {{"Name", "nameEdited:", kFieldsTop, &name_},
                  {"Expression", "expressionEdited:", kFieldsTop + 32, &expression_}};
    for (const auto& f : fields) {
        content_->addSubview(KRPanelContent::label(f.title, down(12, f.fromTop + 2, kLabel, 20)));
        auto field = std::make_shared<platform::TextField>();
        field->setFrame(down(12 + kLabel, f.fromTop, kWidth - 24 - kLabel, 24));
        field->setTarget(this);
        field->setAction(f.action);
        controls_.push_back(field);
        content_->addSubview(field);
        *f.field = field;
    }
    message_ = KRPanelContent::label("", down(12, kFieldsTop + 66, kWidth - 24, 20));
    message_->setTextColor(platform::TextColor::systemRed());
    content_->addSubview(message_);
    auto closeButton = KRPanelContent::button("Close", down(kWidth - 92, kHeight - 40, 80, 28), this, "closeWindow:");
    controls_.push_back(closeButton);
    content_->addSubview(closeButton);
}

void KRFunctionLibraryWindow::show() {
    // A closed window is built anew. This must come before the calls below, which use the message
    // line and the list.
    if (!window_ || window_->isClosed()) build();
    // As the expression menus' "Edit Library" shows it: the first entry selected.
    if (!library_.selectedEntry() && !library_.groupStructureArray().empty())
        library_.selectEntry(library_.groupStructureArray().front());
    // Alerts counted up to now are taken as seen, so follow() does not repeat one from before the
    // window was shown.
    alertsSeen_ = KRFloatingAlert::shownCount();
    showMessage({});
    // A signature is never empty, as it starts with a number even when nothing is selected.
    // Clearing the last one therefore forces the next follow() to refresh everything.
    shown_.clear();
    // The window is ordered front before follow(), which returns at once unless isShown() holds.
    window_->orderFront();
    follow();
    window_->makeFirstResponder(list_.get());
    startFollowing([this] { follow(); });
}

void KRFunctionLibraryWindow::close() {
    // Following ends first, so that follow() does not refresh controls while the window is being
    // closed.
    stopFollowing();
    // What is typed and not entered is dropped, as the field's Escape drops it.
    for (const auto& field : {name_, expression_})
        if (field && field->isEditing()) field->abortEditing();
    KRFloatingAlert::removeAlert();
    closeWindow();
    // The outline is the library's, not this window's, so it must not stay behind in the closed
    // content.
    library_.outlineView().removeFromSuperview();
}

// ---- the library shown -----------------------------------------------------------------------------

std::vector<KRFunctionLibraryWindow::Row> KRFunctionLibraryWindow::rows() const {
    // Walks the groups depth first. An open group G holding f, followed by a closed group H, gives
    // G at depth 0, f at 1 and H at 0; the members of H are left out.
    std::vector<Row> shown;
    // A std::function rather than a plain lambda, because the walk has to call itself by name.
    const std::function<void(const KRPreferences_Functions::EntryList&, int)> add =
        [&](const KRPreferences_Functions::EntryList& list, int depth) {
            for (const EntryPtr& entry : list) {
                shown.push_back({entry, depth});
                if (entry->isGroup && entry->expanded) add(entry->entries, depth + 1);
            }
        };
    add(library_.groupStructureArray(), 0);
    return shown;
}

std::vector<std::pair<std::string, std::string>> KRFunctionLibraryWindow::shownRows() const {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const Row& row : rows())
        shown.emplace_back(library_.objectValue(*row.entry, Column::Name),
                           library_.objectValue(*row.entry, Column::Description));
    return shown;
}

// The selected entry's address tells apart entries with equal names. Each visible row then adds
// its depth, open or closed mark, name and description, so a change in any of these makes a
// different text. With no selection the text starts with "0".
std::string KRFunctionLibraryWindow::signature() const {
    std::string made = std::to_string(reinterpret_cast<uintptr_t>(library_.selectedEntry().get()));
    for (const Row& row : rows())
        made += "\n" + std::to_string(row.depth) + (row.entry->expanded ? "+" : "-") + row.entry->name + "\t" +
                library_.objectValue(*row.entry, Column::Description);
    return made;
}

void KRFunctionLibraryWindow::showSelection() {
    const EntryPtr& selected = library_.selectedEntry();
    // A field being edited is left alone, or a refresh during typing would overwrite what was
    // typed.
    if (!name_->isEditing()) name_->setStringValue(selected ? selected->name : std::string());
    if (!expression_->isEditing())
        expression_->setStringValue(selected ? library_.objectValue(*selected, Column::Description) : std::string());
    name_->setEnabled(selected != nullptr);
    // A group has no expression of its own to edit, so its description is shown in a disabled
    // field.
    expression_->setEnabled(selected && !selected->isGroup);
    delete_->setEnabled(selected != nullptr);
    export_->setEnabled(selected != nullptr);
    const std::vector<Row> all = rows();
    // Stays empty when nothing is selected or when the entry lies in a closed group. The list then
    // shows no selection, though the fields still show the entry.
    std::optional<int64_t> row;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].entry == selected) row = static_cast<int64_t>(i);
    if (list_->selectedRow() != row) list_->selectRow(row);
    emptyNote_->setHidden(!all.empty());
}

void KRFunctionLibraryWindow::showMessage(const std::string& text) {
    if (message_->stringValue() == text) return;
    message_->setStringValue(text);
    content_->setNeedsDisplay();
}

void KRFunctionLibraryWindow::follow() {
    if (!isShown()) return;
    // What the library said in its floating alert (a refused name, a file it
    // could not write) stays in the window after the alert faded.
    if (const int alerts = KRFloatingAlert::shownCount(); alerts != alertsSeen_) {
        // The count is stored whatever the alert was about, so each one is looked at once. An
        // alert anchored to another view is passed over and its text is not repeated here.
        alertsSeen_ = alerts;
        if (KRFloatingAlert::alertDisplayed() && KRFloatingAlert::anchor() == &library_.outlineView())
            showMessage(KRFloatingAlert::text());
    }
    if (const std::string now = signature(); now != shown_) {
        // Stored before the controls are touched, so a follow() reached from the calls below finds
        // nothing new and goes no deeper.
        shown_ = now;
        showSelection();
        list_->reload();
        content_->setNeedsDisplay();
    }
}

// ---- the controls ----------------------------------------------------------------------------------

void KRFunctionLibraryWindow::edited(Column column, platform::TextField& field) {
    // A copy of the pointer, not a reference: the entry stays alive and the same through the calls
    // below, even if the library's selection changes meanwhile.
    const EntryPtr selected = library_.selectedEntry();
    if (!selected) return;
    showMessage({});
    library_.setObjectValue(selected, column, field.stringValue());
    // Comes after the change, so that an alert the library raised over it reaches the message
    // line. For a function's expression the parser's verdict then replaces that text, and clears
    // it when the expression can be read.
    follow();
    // An expression is kept as typed (trimmed), with what is wrong with it
    // said under the fields.
    if (column == Column::Description && !selected->isGroup) showMessage(expressionProblem(selected->expression));
    window_->makeFirstResponder(list_.get());
    // The field shows what the library kept (a refused name comes back)
    // once its editing ended.
    field.setStringValue(column == Column::Name ? selected->name : selected->expression);
    // While the field was being edited showSelection skipped it, so the stored signature may claim
    // more than was shown. Clearing it makes the next follow() refresh all.
    shown_.clear();
}

// The new entry's name is typed at once, its text selected.
void KRFunctionLibraryWindow::startNaming() {
    // The refresh comes first: it fills and enables the name field for the selected entry. Done
    // later, it would find the field being edited and skip its text.
    follow();
    window_->makeFirstResponder(name_.get());
    name_->selectText();
}

void KRFunctionLibraryWindow::performAction(const std::string& action, platform::ActionSender&) {
    // Returns ahead of the rest, which would go on to use the controls of a closed window.
    if (action == "closeWindow:") return close();
    // Each action starts with an empty message line, so what stands there afterwards comes from
    // this action or a later one.
    showMessage({});
    if (action == "addFunction:" || action == "addGroup:") {
        library_.addEntry(action == "addGroup:");
        return startNaming();
    }
    if (action == "nameEdited:") return edited(Column::Name, *name_);
    if (action == "expressionEdited:") return edited(Column::Description, *expression_);
    if (action == "deleteEntry:") {
        library_.deleteOutlineSelection();
    } else if (action == "importFunctions:") {
        // The refresh comes before the message, or an alert it picks up would replace the count.
        // With 5 files chosen and 3 imported, the line speaks of 2 files.
        library_.import([this](int imported, int chosen) {
            follow();
            if (imported < chosen)
                showMessage(chosen - imported == 1 ? "One file held no function library entry and was left out."
                                                   : std::to_string(chosen - imported) +
                                                         " files held no function library entry and were left out.");
        });
    } else if (action == "exportFunctions:") {
        library_.exportSheet();
    }
    // Serves the actions that did not return above; adding and editing have already called
    // follow() themselves.
    follow();
}
