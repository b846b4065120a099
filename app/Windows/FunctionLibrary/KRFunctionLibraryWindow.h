#pragma once
// The editor of the user's function library on a display, over the library
// (KRPreferences_Functions): its entries as a list (groups with their
// triangles, members indented under them), the selected entry's name and
// expression in two fields, and the buttons that add a function or a group,
// delete the selected entry (the delete keys in the list do too), import
// "mbfunctions" files and export the selected entry. The library keeps every
// change in its own file at once; there is no undo, as the library belongs
// to no document. What the library refuses (a group without a name, a file
// it could not write) and an expression that cannot be read show in red
// under the fields. Escape or Close closes the window.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "app/Windows/Panels/KRPanelWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRFunctionRowsView;

class KRFunctionLibraryWindow : public KRPanelWindow {
public:
    using Entry = KRPreferences_Functions::Entry;
    using EntryPtr = KRPreferences_Functions::EntryPtr;

    explicit KRFunctionLibraryWindow(KRPreferences_Functions& library);
    // The editor of the shared library.
    static KRFunctionLibraryWindow& shared();
    // "Edit Library" of the expression menus brings this window to the front.
    static void install();

    // Brings the window to the front (made again after a close), showing
    // the library as it is now.
    void show();
    void close() override;

    KRFunctionRowsView& list() { return *list_; }
    platform::TextField& nameField() { return *name_; }
    platform::TextField& expressionField() { return *expression_; }
    // The red line under the fields (empty when nothing was refused).
    const std::string& message() const { return message_->stringValue(); }
    // The list's rows as shown: name and description.
    std::vector<std::pair<std::string, std::string>> shownRows() const;

    // Why an expression cannot be read; empty when it can.
    static std::string expressionProblem(const std::string& expression);

    // Brings the controls up to the library when it changed.
    void follow();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    struct Row {
        EntryPtr entry;
        int depth = 0;
    };
    void build();
    void buildList();
    void buildControls();
    std::vector<Row> rows() const;
    void showSelection();
    void edited(KRPreferences_Functions::Column column, platform::TextField& field);
    void startNaming();
    void showMessage(const std::string& text);
    std::string signature() const;

    KRPreferences_Functions& library_;
    std::shared_ptr<KRFunctionRowsView> list_;
    std::shared_ptr<platform::TextField> name_, expression_, message_, emptyNote_;
    std::shared_ptr<platform::Button> delete_, export_;
    std::string shown_;
    int alertsSeen_ = 0;
};
