#pragma once
// Command groups: an opener (type "Open") and a closer (type "Close")
// bracket the group's commands, nested groups included. The opener carries
// what acts on the whole group: its name, a visibility (drawn, hidden,
// excluded from the graph or only from the axis ranges, fixed or decided by
// a logical expression), the row mask its commands inherit (the graph makes
// it the parent of the masks inside the group) and the command whose crop
// path clips the group.
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"

class KRMenuInputController;
class KRNumberInputController;
class KRMaskInputController;
class KRTextInputController;

class KRCollapserCommandOpen : public KRDrawingCommand {
public:
    std::string className() const override { return "KRCollapserCommandOpen"; }
    std::string type() const override { return "Open"; }
    int collapserType() const override { return 1; }
    std::string imageName() const override { return "Collapser Command Open"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Group"); }
    bool allowAxisSelector() const override { return false; }

    // "Name" (empty), "Visibility" (1), "Logical" ("t<0"), "Mask", "Crop
    // With"; no exclude or hide switch of its own.
    void createForCommandLine() override;
    void finishConnections() override;
    // Older lists without "Visibility": 3 for "Exclude", else 2 for "Hide", else 1.
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // A change of "Logical" counts only while the visibility depends on it;
    // the change goes to the graph, not to the opener's own clients.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    std::string nameOfCollapser() const override;
    std::string commandName() const override { return nameOfCollapser(); }
    KRTextInputController* nameInput() const { return name_.get(); }
    int32_t visibility() const;
    bool canHide() const override { return true; }
    bool canExclude() const override { return true; }
    bool hide() const override;
    bool exclude() const override;
    bool excludeFromRange() const override;
    void setHidden(bool flag) override;
    void setExclude(bool flag) override;
    // The plain commands of the group in list order, nested groups included.
    std::vector<DataDrawingCommand*> commandsInThisGroup() const;

    // ---- the opener's row: its menu, pasting, moving and drops ----
    // Copy/Paste Mask, Paste Font (into the group's commands), "Move
    // commands to X Axis" / "... Y Axis" when the graph has split axes of
    // that direction, "Add Note" and "Help".
    void commonEndToContextMenu(platform::Menu& menu) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // Every command of the group that has a font setting takes the pasted font, with undo.
    void pasteFontSettings() override;
    // Every command of the group that answers an axis choice moves to the x
    // (or y) axis of that number, keeping its other axis, with undo.
    void moveContentToAxis(bool x, int64_t axis);
    // A column group dropped on the opener is dropped on the opener itself
    // and on every command of the group, nested openers included.
    void bringUpDragExplanation(const KRRowDrop& drop) override;
    using KRDrawingCommand::dragReleased;
    bool dragReleased(const KRRowDrop& drop) override;
    bool axisShown() const { return axisShown_; }
    void setAxisWithXCountYCount(int64_t xCount, int64_t yCount) override {
        axisShown_ = xCount != 0 || yCount != 0;
        updateWidth();
    }
    int64_t whichXAxis() const override { return 0; }
    int64_t whichYAxis() const override { return 0; }
    int64_t memoryUsed() const override { return 0; }

    // The row's layout, and its width while it is built: as wide as every
    // kind's row (the list's width) open, 20 points narrower closed (0
    // without a row); split axes give it no room the list does not have.
    // Opening and closing resize it; the settings area is as wide as the row.
    static constexpr const char* kRowTemplate = "Open Command";
    double rowWidth() const;
    // Opening and closing the group also widens or narrows its row.
    void setOpen(bool flag) override;
    void updateWidth();

protected:
    // "Open Command": the group's name and its settings, no switches; the
    // settings area as wide as the row.
    void loadRowTemplate(Row& row) override;

private:
    bool logicalIsTrue() const;
    // A condition the visibility uses that cannot be read decides nothing
    // (the group shows): the group says why.
    void updateConditionProblem();
    // The group's commands with a font setting.
    bool groupHasFontSetting() const;
    std::shared_ptr<KRTextInputController> name_;
    std::shared_ptr<KRMenuInputController> visibilityType_;
    std::shared_ptr<KRNumberInputController> logicalOperator_;
    std::shared_ptr<KRMaskInputController> mask_;
    bool axisShown_ = false;
};

class KRCollapserCommandClose : public KRDrawingCommand {
public:
    std::string className() const override { return "KRCollapserCommandClose"; }
    std::string type() const override { return "Close"; }
    int collapserType() const override { return 2; }
    std::string imageName() const override { return "Collapser Command Close"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Group"); }
    bool allowAxisSelector() const override { return false; }
    // No settings and no switches.
    void createForCommandLine() override {}
    bool canHide() const override { return false; }
    bool canExclude() const override { return false; }
    void setAxisWithXCountYCount(int64_t xCount, int64_t yCount) override {
        axisShown_ = xCount != 0 || yCount != 0;
        updateWidth();
    }
    int64_t whichXAxis() const override { return 0; }
    int64_t whichYAxis() const override { return 0; }
    int64_t memoryUsed() const override { return 0; }

    // The row's layout, and its width while it is built: as wide as every
    // kind's row (0 without a row).
    static constexpr const char* kRowTemplate = "Close Command";
    double rowWidth() const { return viewExists() ? kRowWidth : 0; }
    void updateWidth();

protected:
    // "Close Command": the end of the group, one row band without settings.
    void loadRowTemplate(Row& row) override;

private:
    bool axisShown_ = false;
};
