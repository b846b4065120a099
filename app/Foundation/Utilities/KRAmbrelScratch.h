#pragma once
// The scratch pad: one floating panel per process with a free text area
// into which lines are collected, and a calculator that evaluates one
// expression with up to three unknowns (x, or any one name, and y and t),
// whose values come from three further expressions.
//
// Lines reach the pad from graph context menus: commands under the pointer
// offer lines (addStringToContextSubMenu, addListToScratch), and the graph's
// menu gets an "Add to Scratch" submenu of them (addSubMenuIfNeeded);
// choosing one appends it. The text can be imported into a table through
// the destination the application installs. The panel is a headless model:
// its text area, Import button, the expression and unknown fields and the
// result line are laid out the first time it is shown (a closed panel is
// laid out again), the text area and the pad's text kept the same.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TextView.h"
#include "platform/UI/View.h"
#include "platform/Undo/UndoManager.h"

namespace platform {
class Menu;
}
class VQExpression;

class KRAmbrelScratch : public platform::ControlTarget,
                        private platform::TextViewDelegate,
                        private platform::TextFieldDelegate {
public:
    // Where an import puts the text: the current document's table, or a new
    // document's. Answers false when no document could be made.
    using ImportDestination = std::function<bool(const std::string& text)>;
    static constexpr const char* kCouldNotCreateDocument = "Could not create a document";

    // The shared pad, made on first use.
    static KRAmbrelScratch& shared();
    // Tests: a fresh shared pad (the import destination and constants file are kept).
    static void resetForTesting();
    static void setImportDestination(ImportDestination destination);
    // The property list of known constants (names to numbers) substituted
    // into every parsed expression; a missing file leaves them empty.
    static void setConstantsFile(std::string path);

    KRAmbrelScratch();
    ~KRAmbrelScratch() override;

    // ---- the text ----
    // Shows the panel, loading it on first use.
    void displayWindow();
    // Appends a line (preceded by a line feed when the text does not end in
    // one) as an undoable edit of the text area; none does nothing.
    void appendSingleLine(const std::optional<std::string>& line);
    static void addToScratch(const std::optional<std::string>& line) { shared().appendSingleLine(line); }
    const std::string& text() const { return text_; }
    // The text area's own undo (the lines appended).
    platform::UndoManager& textUndoManager() { return undo_; }

    // ---- lines offered to the next context menu ----
    // {"Line", "Description" (the line when none)}; a none line is ignored.
    void localAddStringToContextSubMenu(const std::optional<std::string>& line,
                                        const std::optional<std::string>& description);
    static void addStringToContextSubMenu(const std::optional<std::string>& line,
                                          const std::optional<std::string>& description = std::nullopt) {
        shared().localAddStringToContextSubMenu(line, description);
    }
    // Entries {"Line", "Description"}; an entry without "Description" stands
    // for a separator. The icon (a drawing for the items' image) is given to
    // every entry when present.
    void localAddListToScratch(const platform::PropertyList& list, std::any icon);
    static void addListToScratch(const platform::PropertyList& list, std::any icon = {});
    // Puts "Add to Scratch" with the offered lines first into the menu and
    // forgets the offers; nothing without offers.
    void addSubmenu(platform::Menu& menu);
    static void addSubMenuIfNeeded(platform::Menu& menu) { shared().addSubmenu(menu); }
    // Appends the line of the entry with this index of the last submenu.
    void addToScratchView(int64_t index);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the calculator ----
    enum class Field { Expression, X, Y, T };
    // Sets a field's text and parses it (as typing it does).
    void setFieldText(Field field, const std::string& text);
    // Parses a field anew and updates the result.
    void recompute(Field field);
    // Evaluates the expression with the unknowns' values into the output.
    void variableChanged();
    const std::string& output() const { return outputField_->stringValue(); }
    int32_t howManyDigits() const { return howManyDigits_; }
    void setHowManyDigits(int32_t digits) { howManyDigits_ = digits; }
    static const std::map<std::string, double>& knownConstants();

    // ---- import ----
    // The text into a table; an empty pad does nothing.
    void import();

    // ---- the panel ----
    const std::shared_ptr<platform::Window>& panel() const { return panel_; }
    // The panel's controls (none before it was first shown).
    const std::shared_ptr<platform::TextView>& textView() const { return textView_; }
    const std::shared_ptr<platform::Button>& importButton() const { return importButton_; }
    platform::TextField& field(Field which) { return fieldFor(which); }
    // How often the panel was brought to the front as the key window.
    int timesShown() const { return timesShown_; }
    // The text area's font and the range last scrolled into view.
    const std::string& fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }
    std::pair<size_t, size_t> scrolledRange() const { return scrolled_; }

private:
    struct Offer {
        platform::PropertyList entry;
        std::any icon;
    };
    // The layout "Scratch": the controls placed in a new panel.
    void loadLayout();
    // What the user types: into the text area, or into one of the fields.
    void textDidChange(platform::TextView& view) override;
    void controlTextDidChange(platform::TextField& field) override;
    std::optional<Field> fieldOf(const platform::TextField& field) const;
    void showOutput(std::string text);
    std::shared_ptr<const VQExpression>& expressionFor(Field field);
    platform::TextField& fieldFor(Field field);
    void replaceText(std::string text, std::pair<size_t, size_t> scrolled);
    // The value of an unknown's field: the number, or the message to show.
    struct Unknown {
        std::optional<double> value;
        std::string message;
    };
    Unknown valueOf(Field field, const std::string& emptyMessage, const std::string& notANumber);

    std::shared_ptr<platform::Window> panel_;
    std::shared_ptr<platform::TextView> textView_;
    std::shared_ptr<platform::Button> importButton_;
    std::string text_;
    platform::UndoManager undo_;
    std::string fontName_;
    double fontSize_ = 0;
    std::pair<size_t, size_t> scrolled_{0, 0};
    int timesShown_ = 0;
    std::shared_ptr<platform::TextField> expressionField_, outputField_, unknownField_, unknownFieldY_, unknownFieldT_;
    std::shared_ptr<const VQExpression> mainExpression_, unknownExpression_, unknownExpressionY_, unknownExpressionT_;
    int32_t howManyDigits_ = 15;
    std::vector<Offer> addedToContextMenu_, inCaseItIsCalled_;
};
