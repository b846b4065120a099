#pragma once
// A text parameter ("String from Menu") whose value is one entry of a list of
// texts, chosen from a pop-up. The list is typed in a small table (one extra
// empty row appends), replaced by the unique texts of a text column, or
// filled from the text columns of the masks that test rows against the
// parameter. The list is never empty, and the chosen entry always lies in it.
// Every user change is one undo step that restores the list and the choice.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Variables/KRVariable.h"
#include "platform/UI/PopUpButton.h"

class KRParameterStringFromMenu : public KRParameterController {
public:
    // At most this many texts are added from the mask columns at once.
    static constexpr size_t kMaxAddedTexts = 100;
    static constexpr const char* kTooMany = "Too many entries, only the first 100 are addded";

    static std::shared_ptr<KRParameterStringFromMenu> createStringMenuFor(KRDocumentLink* document);
    // Sorted for the user: case and width ignored, digit runs by value, then literally.
    static void sortNaturally(std::vector<std::string>& texts);

    std::string className() const override { return "KRParameterStringFromMenu"; }
    std::string description() const override { return "String from menu"; }
    std::string type() const override { return "String from Menu"; }
    std::string returnType() const override { return "String"; }
    std::string imageName() const override { return "Parameter - String"; }
    bool isString() const override { return true; }
    std::string valueOfString() const override;
    std::optional<std::string> valueDescription() const override { return std::string("description?"); }
    const std::vector<std::string>& entries() const { return entries_; }
    int64_t currentNumber() const { return currentNumber_; }

    // Chooses the first entry equal to the text; nothing for a text not in
    // the list or already chosen.
    void setStringRecordUndo(const std::optional<std::string>& text, bool recordUndo);
    void setValue(const std::optional<std::string>& text) override { setStringRecordUndo(text, false); }
    // Undo states: {"Text Values", "Selection"}, or only "Selection".
    platform::PropertyList currentValueState() const;
    platform::PropertyList currentSelectionState() const;
    void changeValueState(const platform::PropertyList& state);
    void setValueState(const platform::PropertyList& state);
    // The entries become the column's unique texts (a text column with at least one).
    void overwriteContentFromColumn(KRColumnLink* column);
    // The unique texts of the columns, sorted and capped, appended (only those
    // not in the list yet) or in place of the list.
    void insertUniqueTextLabels(const std::vector<KRColumnLink*>& columns);
    void setUniqueTextLabels(const std::vector<KRColumnLink*>& columns);
    // The text columns of the masks whose lines test rows against this parameter.
    std::vector<KRColumnLink*> maskColumns() const;

    // ---- the pop-up and the entries table (headless) ----
    const std::shared_ptr<platform::PopUpButton>& popUp() const { return popUp_; }
    void textSelected(platform::PopUpButton& sender);
    int64_t numberOfRowsInTableView() const { return static_cast<int64_t>(entries_.size()) + 1; }
    std::string objectValueForRow(int64_t row) const;
    void setObjectValueForRow(const std::string& text, int64_t row);
    // The rows selected in the table (the extra row is left out).
    void deleteTableSelection(const std::vector<int64_t>& rows);
    void recreateMenu();

    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void finishConnections() override;
    void containingView() override;
    void disconnectUI() override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    // False (with the alert) in a read-only document or while locked.
    bool userMayEdit();
    void recordFullState() { recordUndoWithSelectorArgument("changeValueState:", currentValueState()); }
    void announce();
    void fillFromTexts(std::vector<std::string> texts, bool append);

    std::vector<std::string> entries_{"Text"};
    int64_t currentNumber_ = 0;
    std::shared_ptr<platform::PopUpButton> popUp_;
};
