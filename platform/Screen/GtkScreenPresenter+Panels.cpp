// The presenter's modal panels: alerts, the colour chooser for a well, and
// the file choosers (open, open a folder, save).
#include "platform/Screen/GtkScreenPresenter.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>
#include <filesystem>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/ColorPanel.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/PanelKeys.h"

namespace platform {

// The window whose widget is active, or null when none is. It is read before a panel opens, since
// the panel then becomes the active window itself.
std::shared_ptr<Window> GtkScreenPresenter::windowWithKeys() const {
    // Without a window manager the display may leave a window marked active
    // after another took the keys: the last to become active has them.
    if (std::shared_ptr<Window> last = lastWithKeys_.lock(); last && !last->isClosed())
        if (ScreenWindow* shown = windowOf(*last); shown && gtk_window_is_active(GTK_WINDOW(shown->gtkWindow())))
            return last;
    // Reached when the last window to take the keys is gone, closed, without a widget or inactive:
    // the first active window found in the map answers instead.
    for (const auto& [model, shown] : windows_)
        if (gtk_window_is_active(GTK_WINDOW(shown->gtkWindow()))) return shown->model();
    return nullptr;
}

// Settles which window a panel belongs to and which one had the keys. Callers take this before the
// panel is presented and hand it to keysBackAfter once it has gone. Either field may be null.
GtkScreenPresenter::PanelKeysAt GtkScreenPresenter::panelKeysAt(Window* parent) const {
    PanelKeysAt at;
    at.hadKeys = windowWithKeys();
    std::shared_ptr<Window> over;
    if (parent) {
        try {
            // shared_from_this throws when no shared_ptr owns the parent. The parent then counts
            // as not named, and the window with the keys or the last one to have them stands in.
            over = parent->shared_from_this();
        } catch (const std::bad_weak_ptr&) {
        }
    }
    // Named by none and opened while no window has the keys (a sheet that
    // had them has just gone): the window that had them last.
    std::shared_ptr<Window> last = lastWithKeys_.lock();
    // A closed window, or one no longer on screen, cannot carry a panel, so it is dropped before
    // the choice below.
    if (last && (last->isClosed() || !windowOf(*last))) last.reset();
    // The order matters: the window the caller named, then the one with the keys now, then the
    // last that had them.
    at.owner = panelOwnerOf(over ? over : at.hadKeys ? at.hadKeys : last);
    // An owner without a window of its own on screen is cleared, so callers find either null or a
    // window that windowOf knows.
    if (at.owner && !windowOf(*at.owner)) at.owner.reset();
    return at;
}

// The GTK window a panel is laid over. When no owner can be settled it is the first window of the
// map, and null only when no window is shown, which leaves the panel without a parent.
GtkWidget* GtkScreenPresenter::parentWidget(Window* parent) const {
    const std::shared_ptr<Window> owner = panelKeysAt(parent).owner;
    ScreenWindow* shown = owner ? windowOf(*owner) : nullptr;
    if (!shown && !windows_.empty()) shown = windows_.begin()->second.get();
    return shown ? shown->gtkWindow() : nullptr;
}

// Without a window manager to give them back, the display leaves the keys
// to its root window once a modal panel goes: the window keysAfterPanel
// names takes them again.
void GtkScreenPresenter::keysBackAfter(const PanelKeysAt& at) {
    // The windows are looked up again here because the run loop kept turning while the panel was
    // up, and either may have gone since. The mapped test keeps present() from bringing a hidden
    // window back on screen.
    const std::shared_ptr<Window> to = keysAfterPanel(at.hadKeys, at.owner);
    ScreenWindow* shown = to ? windowOf(*to) : nullptr;
    if (shown && gtk_widget_get_mapped(shown->gtkWindow())) shown->present();
}

namespace {
// Where a panel's answer lands. It lives on the stack of the function that runs the panel, and the
// run loop there turns until done is true.
struct ModalAnswer {
    bool done = false;
    int response = GTK_RESPONSE_NONE;
};

void noteResponse(GtkDialog*, int response, gpointer data) {
    auto* answer = static_cast<ModalAnswer*>(data);
    answer->response = response;
    answer->done = true;
}

}  // namespace

// Presents the dialog and runs the loop until it answers, then returns GTK's raw response.
// Destroying the dialog is left to the caller.
int GtkScreenPresenter::runDialog(GtkWidget* dialog, const std::string& title) {
    ModalAnswer answer;
    g_signal_connect(dialog, "response", G_CALLBACK(noteResponse), &answer);
    ScreenFrameLog::watchOpening(dialog, title);
    gtk_window_present(GTK_WINDOW(dialog));
    runModal(answer.done);
    // The handler points at the local answer, so it must be gone before this returns: a later
    // response would write to a dead stack frame.
    g_signal_handlers_disconnect_by_data(dialog, &answer);
    return answer.response;
}

// Each button's response is its index, and GTK's own responses are negative, so the two cannot be
// confused. With the buttons Delete and Cancel, a click on Cancel returns 1, while Escape gives
// GTK_RESPONSE_DELETE_EVENT (-4), which is returned as -1.
int GtkScreenPresenter::runAlert(Window* parent, const std::string& message, const std::string& information,
                                 const std::vector<std::string>& buttons) {
    const PanelKeysAt keys = panelKeysAt(parent);
    GtkWidget* owner = parentWidget(keys.owner ? keys.owner.get() : parent);
    // The text goes in as an argument of "%s" and not as the format itself, so a percent sign in a
    // message is shown as it is.
    GtkWidget* dialog = gtk_message_dialog_new(owner ? GTK_WINDOW(owner) : nullptr, GTK_DIALOG_MODAL,
                                               GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", message.c_str());
    if (!information.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", information.c_str());
    for (size_t i = 0; i < buttons.size(); ++i) gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].c_str(), int(i));
    // Return presses the first button, so the order of the caller's list also decides the default.
    if (!buttons.empty()) gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    // Escape and the close box hide it (the answer -1): it is destroyed here, once.
    gtk_window_set_hide_on_close(GTK_WINDOW(dialog), TRUE);
    const int response = runDialog(dialog, "Alert");
    gtk_window_destroy(GTK_WINDOW(dialog));
    keysBackAfter(keys);
    return response >= 0 && response < int(buttons.size()) ? response : -1;
}

void GtkScreenPresenter::runColorChooser(ScreenWindow& window, ColorWell& well) {
    const std::shared_ptr<Window> over = window.model();
    const PanelKeysAt keys = panelKeysAt(over.get());
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Colors", GTK_WINDOW(parentWidget(over.get())));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    const GraphicsColor shown = well.shownColor();
    // The chooser opens on the colour the well shows now. GTK keeps its channels as floats, hence
    // the casts.
    const GdkRGBA start{float(shown.red), float(shown.green), float(shown.blue), float(shown.alpha)};
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), !ColorPanel::ignoresAlpha());
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &start);
    const int response = runDialog(dialog, "Colors");
    GdkRGBA chosen = start;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &chosen);
    gtk_window_destroy(GTK_WINDOW(dialog));
    // Done whatever the answer, so it stands before the return for a cancelled chooser. It also
    // comes before the well's action runs.
    keysBackAfter(keys);
    if (response != GTK_RESPONSE_OK) return;
    // Picked: the well takes the colour, and its action tells its setting.
    well.userPicksColor({chosen.red, chosen.green, chosen.blue, chosen.alpha});
}

// False means that the window is not among those shown and nothing was opened. True says only that
// the chooser ran, not that a colour was picked.
bool GtkScreenPresenter::runColorPanel(ColorWell& well, const Window* over) {
    auto shown = windows_.find(over);
    if (shown == windows_.end()) return false;
    runColorChooser(*shown->second, well);
    return true;
}

namespace {
// Takes over the caller's reference to the file and drops it, which suits the chooser's getters,
// as they hand out a new one. A null file, or one without a local path, gives none.
std::optional<std::string> pathOf(GFile* file) {
    std::optional<std::string> path;
    if (!file) return path;
    if (char* chosen = g_file_get_path(file)) {
        path = chosen;
        g_free(chosen);
    }
    g_object_unref(file);
    return path;
}

// The document folder the path is or lies in, none when it is in none.
std::optional<std::string> enclosingDocument(const std::string& path,
                                             const std::function<bool(const std::string&)>& isDocument) {
    // Tries the path itself first and then each parent, so the innermost document wins. For
    // /a/Plan/data/x.png it asks about that file, /a/Plan/data, /a/Plan and /a. The root has no
    // relative part, which ends the walk, and a relative path ends when it becomes empty.
    for (std::filesystem::path at(path); !at.empty() && at.has_relative_path(); at = at.parent_path())
        if (isDocument(at.string())) return at.string();
    return std::nullopt;
}

// While a chooser is up, the folder it shows is looked at: a document
// folder entered (a double click, its path typed) is the file chosen.
struct DocumentFolderWatch {
    // The pointers lead into runChooser's own frame, so the timer that uses them must be removed
    // before that function returns.
    GtkFileChooser* chooser;
    const std::function<bool(const std::string&)>* isDocument;
    ModalAnswer* answer;
    std::optional<std::string> entered;
};

// Runs every 100 ms while the chooser is up. It answers for the user by filling in the same
// ModalAnswer a button would, which ends the run loop.
gboolean lookAtShownFolder(gpointer data) {
    auto* watch = static_cast<DocumentFolderWatch*>(data);
    // The first answer stands: a folder seen after a button was pressed changes nothing. The
    // source is kept even then, because runChooser removes it by its id, which must still be
    // valid.
    if (watch->answer->done) return G_SOURCE_CONTINUE;
    std::optional<std::string> folder = pathOf(gtk_file_chooser_get_current_folder(watch->chooser));
    if (folder && (*watch->isDocument)(*folder)) {
        watch->entered = folder;
        watch->answer->response = GTK_RESPONSE_ACCEPT;
        watch->answer->done = true;
    }
    return G_SOURCE_CONTINUE;
}

// The answer of the folder button of an open chooser that takes folders too.
constexpr int kChooseFolderResponse = 1;

// The folder the chooser's folder button takes: the folder selected in the
// list, else the folder the list shows.
std::optional<std::string> chosenFolder(GtkFileChooser* chooser) {
    // A plain file selected in the list does not count as a folder, so the folder around it, the
    // one the list shows, is taken.
    if (std::optional<std::string> selected = pathOf(gtk_file_chooser_get_file(chooser));
        selected && std::filesystem::is_directory(*selected))
        return selected;
    return pathOf(gtk_file_chooser_get_current_folder(chooser));
}

// The common course of the file panels: setUp fills the chooser before it is seen, run must block
// until the flag it is given turns true, and readBack looks at the widgets only when a path was
// chosen. Cancelling or closing gives none. An empty isDocument turns off everything about
// document folders.
std::optional<std::string> runChooser(GtkWidget* owner, GtkFileChooserAction kind, const std::string& title,
                                      const char* accept, const std::function<void(GtkFileChooser*)>& setUp,
                                      const std::function<void(const bool&)>& run,
                                      const std::function<bool(const std::string&)>& isDocument = {},
                                      const std::function<void(GtkFileChooser*)>& readBack = {}) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), owner ? GTK_WINDOW(owner) : nullptr, kind, "_Cancel",
                                                    GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // The close box hides the dialog instead of destroying it, because the chooser is still read
    // after the answer. It is destroyed once, at the end.
    gtk_window_set_hide_on_close(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    setUp(GTK_FILE_CHOOSER(dialog));
    ModalAnswer answer;
    g_signal_connect(dialog, "response", G_CALLBACK(noteResponse), &answer);
    DocumentFolderWatch watch{GTK_FILE_CHOOSER(dialog), &isDocument, &answer, std::nullopt};
    // GLib never gives a source the id 0, so 0 can stand for no timer.
    const guint watching = isDocument ? g_timeout_add(100, lookAtShownFolder, &watch) : 0;
    ScreenFrameLog::watchOpening(dialog, title);
    gtk_window_present(GTK_WINDOW(dialog));
    run(answer.done);
    // Removed as soon as the loop ends, since the timer holds a pointer to the local watch.
    if (watching) g_source_remove(watching);
    // An entered document folder comes first. It also set the response to accept, and without this
    // order the chooser would be asked for its selected file instead.
    std::optional<std::string> path = watch.entered;
    if (!path && answer.response == kChooseFolderResponse) path = chosenFolder(GTK_FILE_CHOOSER(dialog));
    if (!path && answer.response == GTK_RESPONSE_ACCEPT) {
        path = pathOf(gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog)));
        // A file inside a document chosen: the document is.
        if (path && isDocument)
            if (std::optional<std::string> document = enclosingDocument(*path, isDocument)) path = document;
    }
    // The widgets go with the dialog, so they are read before it is destroyed. After a cancel they
    // are not read and the caller's values stay as they were.
    if (path && readBack) readBack(GTK_FILE_CHOOSER(dialog));
    g_signal_handlers_disconnect_by_data(dialog, &answer);
    gtk_window_destroy(GTK_WINDOW(dialog));
    return path;
}
// ---- a save chooser's accessory ----

using SaveAccessory = ScreenPresenter::SaveAccessory;

// Ties the chooser's objects to the accessory by position: filters[i] belongs to types[i] and
// widgets[i] to choices[i]. The filters are borrowed, as the chooser holds the references.
struct TypesShown {
    const SaveAccessory* accessory;
    std::vector<GtkFileFilter*> filters;
    std::vector<GtkWidget*> widgets;  // of the choices, in their order (none: not found)
};

// Filters are told apart by their address, not by name or ending. The answer is an index into the
// accessory's types, or -1 when the current filter is none of them.
int chosenType(GtkFileChooser* chooser, const TypesShown& shown) {
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    for (size_t i = 0; i < shown.filters.size(); ++i)
        if (shown.filters[i] == filter) return int(i);
    return -1;
}

// Another type chosen: the name typed takes its ending.
void typeChanged(GObject* object, GParamSpec*, gpointer data) {
    auto* chooser = GTK_FILE_CHOOSER(object);
    const auto* shown = static_cast<const TypesShown*>(data);
    const int type = chosenType(chooser, *shown);
    char* current = gtk_file_chooser_get_current_name(chooser);
    // The name is a copy to be freed on every way out, and g_free takes null.
    if (type < 0 || !current) return g_free(current);
    std::string name = current;
    g_free(current);
    std::filesystem::path named(name);
    // replace_extension puts in the dot itself and adds an ending where there is none: with the
    // ending pdf, both Chart.png and Chart become Chart.pdf.
    named.replace_extension(shown->accessory->types[size_t(type)].ending);
    if (named.string() != name) gtk_file_chooser_set_current_name(chooser, named.string().c_str());
}

std::string choiceId(size_t index) { return "choice" + std::to_string(index); }

// Whether the widget is the one GTK made for this choice. A choice without options is a check box
// known by its label. One with options is a drop-down whose strings must match in number, order
// and text.
bool showsOptions(GtkWidget* widget, const SaveAccessory::Choice& choice) {
    if (choice.options.empty()) {
        const char* label = GTK_IS_CHECK_BUTTON(widget) ? gtk_check_button_get_label(GTK_CHECK_BUTTON(widget)) : nullptr;
        return label && choice.label == label;
    }
    if (!GTK_IS_DROP_DOWN(widget)) return false;
    GListModel* model = gtk_drop_down_get_model(GTK_DROP_DOWN(widget));
    if (!GTK_IS_STRING_LIST(model) || g_list_model_get_n_items(model) != choice.options.size()) return false;
    for (guint k = 0; k < choice.options.size(); ++k) {
        const char* text = gtk_string_list_get_string(GTK_STRING_LIST(model), k);
        if (!text || choice.options[k] != text) return false;
    }
    return true;
}

// The chooser's widget of a choice: its pop-up (by its options) or its check box (by its label).
GtkWidget* widgetOfChoice(GtkWidget* root, const SaveAccessory::Choice& choice) {
    // Searches depth first and tests the widget itself before its children. The null for no match
    // is passed on to the caller, who must allow for it.
    if (showsOptions(root, choice)) return root;
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = widgetOfChoice(child, choice)) return found;
    return nullptr;
}

// GTK's own choice setter and getter miss check boxes and the initial pop-up
// value here: the chooser's widgets are set and read themselves.
void showChosen(GtkWidget* widget, const SaveAccessory::Choice& choice) {
    // For a check box chosen is on or off, for a drop-down it is the option's index. A negative
    // index leaves the drop-down as GTK set it up.
    if (GTK_IS_CHECK_BUTTON(widget)) gtk_check_button_set_active(GTK_CHECK_BUTTON(widget), choice.chosen != 0);
    else if (choice.chosen >= 0) gtk_drop_down_set_selected(GTK_DROP_DOWN(widget), guint(choice.chosen));
}

// Must run before typeChanged is connected: setting the first filter here would otherwise already
// rewrite the name.
void addAccessory(GtkFileChooser* chooser, const SaveAccessory& accessory, TypesShown& shown) {
    for (const SaveAccessory::FileType& type : accessory.types) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_add_suffix(filter, type.ending.c_str());
        gtk_file_filter_set_name(filter, type.name.c_str());
        gtk_file_chooser_add_filter(chooser, filter);
        shown.filters.push_back(filter);
        // The chooser has its own reference by now. The pointer kept in shown.filters stays good
        // for comparing as long as the chooser lives.
        g_object_unref(filter);
    }
    // A type out of range selects nothing, and the chooser keeps its own current filter.
    if (accessory.type >= 0 && size_t(accessory.type) < shown.filters.size())
        gtk_file_chooser_set_filter(chooser, shown.filters[size_t(accessory.type)]);
    for (size_t i = 0; i < accessory.choices.size(); ++i) {
        const SaveAccessory::Choice& choice = accessory.choices[i];
        std::vector<const char*> options;
        for (const std::string& option : choice.options) options.push_back(option.c_str());
        // GTK reads the options up to a null entry. The same array serves as ids and as labels,
        // and passing null for both makes the choice a check box.
        options.push_back(nullptr);
        gtk_file_chooser_add_choice(chooser, choiceId(i).c_str(), choice.label.c_str(),
                                    choice.options.empty() ? nullptr : options.data(),
                                    choice.options.empty() ? nullptr : options.data());
        GtkWidget* widget = widgetOfChoice(GTK_WIDGET(chooser), choice);
        // Stored even when null, so that the positions still match the choices when they are read
        // back.
        shown.widgets.push_back(widget);
        if (widget) showChosen(widget, choice);
    }
}

// Writes the user's settings into the caller's accessory. Where there is no answer (no known
// filter, no widget found, nothing selected in a drop-down) the earlier value stays.
void readAccessory(GtkFileChooser* chooser, SaveAccessory& accessory, const TypesShown& shown) {
    if (const int type = chosenType(chooser, shown); type >= 0) accessory.type = type;
    for (size_t i = 0; i < accessory.choices.size() && i < shown.widgets.size(); ++i) {
        GtkWidget* widget = shown.widgets[i];
        if (!widget) continue;
        if (GTK_IS_CHECK_BUTTON(widget)) accessory.choices[i].chosen = gtk_check_button_get_active(GTK_CHECK_BUTTON(widget));
        else if (const guint k = gtk_drop_down_get_selected(GTK_DROP_DOWN(widget)); k != GTK_INVALID_LIST_POSITION)
            accessory.choices[i].chosen = int(k);
    }
}

}  // namespace

std::optional<std::string> GtkScreenPresenter::runOpenPanel(Window* parent, const std::string& title,
                                                            const std::vector<std::string>& types) {
    // A document folder counts where the panel takes its ending (any, where it names none).
    std::function<bool(const std::string&)> isDocument;
    // Without this handler isDocument stays empty, and the chooser then neither watches the
    // folders entered nor looks for a document around the chosen file.
    if (handlers_.isDocumentFolder)
        isDocument = [this, &types](const std::string& folder) {
            // extension() keeps the dot while the types are written without one: for Plan.graph it
            // gives .graph, and substr(1) makes that graph for the search. The test for an empty
            // ending comes first because substr(1) would throw on it.
            const std::string ending = std::filesystem::path(folder).extension().string();
            const bool taken = types.empty() || (!ending.empty() && std::find(types.begin(), types.end(),
                                                                              ending.substr(1)) != types.end());
            return taken && handlers_.isDocumentFolder(folder);
        };
    // The panel shown takes folders as well as files: the chooser (which opens
    // a folder it is given) has a button that takes the folder instead.
    const std::shared_ptr<OpenPanel> shown = OpenPanel::shownSheet();
    const bool folders = shown && shown->canChooseDirectories() && shown->canChooseFiles();
    const PanelKeysAt keys = panelKeysAt(parent);
    std::optional<std::string> path = runChooser(
        parentWidget(parent), GTK_FILE_CHOOSER_ACTION_OPEN, title, "_Open",
        [&types, folders](GtkFileChooser* chooser) {
            // The response is positive, so it cannot clash with GTK's own, and runChooser knows by
            // it to ask chosenFolder for the path.
            if (folders) gtk_dialog_add_button(GTK_DIALOG(chooser), "Choose _Folder", kChooseFolderResponse);
            if (types.empty()) return;
            GtkFileFilter* filter = gtk_file_filter_new();
            std::string name;
            // One filter takes all the endings and is named after them: png and jpg give "*.png,
            // *.jpg".
            for (const std::string& type : types) {
                gtk_file_filter_add_suffix(filter, type.c_str());
                name += (name.empty() ? "*." : ", *.") + type;
            }
            gtk_file_filter_set_name(filter, name.c_str());
            gtk_file_chooser_add_filter(chooser, filter);
            g_object_unref(filter);
            // With this second filter the user can pick a file of any ending, so the path returned
            // need not end in one of the types.
            GtkFileFilter* all = gtk_file_filter_new();
            gtk_file_filter_add_pattern(all, "*");
            gtk_file_filter_set_name(all, "All files");
            gtk_file_chooser_add_filter(chooser, all);
            g_object_unref(all);
        },
        [this](const bool& done) { runModal(done); }, isDocument);
    keysBackAfter(keys);
    return path;
}

// No isDocument is passed, so entering a document folder here only shows what is in it and does
// not end the panel.
std::optional<std::string> GtkScreenPresenter::runOpenFolderPanel(Window* parent, const std::string& title) {
    const PanelKeysAt keys = panelKeysAt(parent);
    std::optional<std::string> path = runChooser(
        parentWidget(parent), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, title, "_Open", [](GtkFileChooser*) {},
        [this](const bool& done) { runModal(done); });
    keysBackAfter(keys);
    return path;
}

std::optional<std::string> GtkScreenPresenter::runSavePanel(Window* parent, const std::string& title,
                                                            const std::string& proposedName) {
    const PanelKeysAt keys = panelKeysAt(parent);
    std::optional<std::string> path = runChooser(
        parentWidget(parent), GTK_FILE_CHOOSER_ACTION_SAVE, title, "_Save",
        [&proposedName](GtkFileChooser* chooser) { gtk_file_chooser_set_current_name(chooser, proposedName.c_str()); },
        [this](const bool& done) { runModal(done); });
    keysBackAfter(keys);
    return path;
}

std::optional<std::string> GtkScreenPresenter::runSavePanel(Window* parent, const std::string& title,
                                                            const std::string& proposedName, SaveAccessory& accessory) {
    // Declared outside the chooser's run because the filter's handler and both callbacks below
    // point to it: it must outlive the dialog, which runChooser destroys before returning.
    TypesShown shown{&accessory, {}, {}};
    const PanelKeysAt keys = panelKeysAt(parent);
    std::optional<std::string> path = runChooser(
        parentWidget(parent), GTK_FILE_CHOOSER_ACTION_SAVE, title, "_Save",
        [&](GtkFileChooser* chooser) {
            // The order keeps the proposed name as given: the filters and the first type are set,
            // then the name, and only then is the handler connected that changes the ending. From
            // there on only a new type touches the name.
            addAccessory(chooser, accessory, shown);
            gtk_file_chooser_set_current_name(chooser, proposedName.c_str());
            g_signal_connect(chooser, "notify::filter", G_CALLBACK(typeChanged), &shown);
        },
        [this](const bool& done) { runModal(done); }, {},
        [&](GtkFileChooser* chooser) { readAccessory(chooser, accessory, shown); });
    keysBackAfter(keys);
    return path;
}

}  // namespace platform
