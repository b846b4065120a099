/*
 * Builds the two growing controls that edit a mapping table inside a settings line. A shared base
 * stacks titles, rows, the missing text and a note of problems, and takes its height from the
 * rows; the two subclasses supply the rows, one with a field grid and one with a view list. Any
 * change of rows has to end in layOut, which measures the rows, sets the height and then places
 * the parts.
 */
#include "app/Model/CommandBase/KRMappingControls.h"

#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/FieldTableView.h"
#include "platform/UI/TextField.h"
#include "shared/Support/ViewList/VQViewList.h"

void KRGrowingControl::setHeight(double height) {
    // An unchanged height tells nobody, so a listener that answers by calling layOut again ends
    // here instead of going round for ever.
    if (height == this->height()) return;
    setFrameSize(width(), height);
    if (heightChanged_) heightChanged_();
}

namespace {
// The note has two lines of room.
constexpr double kTitleHeight = 18, kFieldHeight = 22, kGap = 4, kNoteHeight = 34;

// What the setting cannot use, joined; drawn, it reads the setting again
// (an edit or an undo changes it behind the label's back).
class ProblemNote : public platform::TextField {
public:
    // The problems are asked for at once, during construction, so whatever the function reads must
    // be ready by then.
    explicit ProblemNote(std::function<std::vector<std::string>()> problems) : problems_(std::move(problems)) {
        setEditable(false);
        setTextColor(platform::TextColor::systemRed());
        refresh();
    }
    void refresh() {
        std::string text;
        for (const std::string& p : problems_()) text += (text.empty() ? "" : "; ") + p;
        // Set only when it differs, since this also runs from drawRect and a repeated draw should
        // leave the text alone.
        if (text != stringValue()) setStringValue(text);
    }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override {
        refresh();
        platform::TextField::drawRect(context, dirty);
    }

private:
    std::function<std::vector<std::string>()> problems_;
};

std::shared_ptr<platform::TextField> title(const std::string& text, double x, double width) {
    auto label = platform::TextField::labelWithString(text);
    label->setFrame({x, 0, width, kTitleHeight - 2});
    return label;
}

// Titles, the rows, the missing text and the note, from the top down.
class MappingControl : public KRGrowingControl {
public:
    static constexpr double kWidth = 228;

    // Does not lay out: rowsHeight belongs to the subclass, which is not built yet. Each subclass
    // calls layOut at the end of its own constructor, and the height of 100 stands until then.
    MappingControl(KRTextInputController& missing, std::function<std::vector<std::string>()> problems)
        : missing_(std::make_shared<platform::TextField>()), note_(std::make_shared<ProblemNote>(std::move(problems))) {
        setFrameSize(kWidth, 100);
        missingTitle_ = platform::TextField::labelWithString("Missing");
        missing_->setAccessibilityLabel("Missing");
        missing_->setStringValue(missing.stringValue());
        missing.setField(missing_);
        for (const auto& v : std::initializer_list<std::shared_ptr<platform::View>>{missingTitle_, missing_, note_})
            addSubview(v);
    }
    void addTitles(std::vector<std::shared_ptr<platform::TextField>> titles) {
        for (auto& t : titles) addSubview(t);
        titles_ = std::move(titles);
    }
    void setRows(std::shared_ptr<platform::View> rows) {
        rows_ = std::move(rows);
        addSubview(rows_);
    }
    // The rows' height as they are now.
    virtual double rowsHeight() const = 0;

    // Works down from the top edge, y growing upwards. With rows 40 high the total is 18 + 40 + 4
    // + 22 + 34 = 118: titles start from 100, rows sit at 60, the missing text at 34, and the note
    // fills what is left below. The height is set first, so a listener hears of it before the
    // parts have moved.
    void layOut() override {
        note_->refresh();
        const double rows = rowsHeight();
        // The note's line is kept when it is empty: it fills as the user types.
        const double total = kTitleHeight + rows + kGap + kFieldHeight + kNoteHeight;
        setHeight(total);
        double y = total - kTitleHeight;
        for (auto& t : titles_) t->setFrameOrigin({t->frame().x, y + 1});
        y -= rows;
        rows_->setFrame({0, y, kWidth, rows});
        y -= kGap + kFieldHeight;
        missingTitle_->setFrame({0, y + 3, 60, kFieldHeight - 4});
        missing_->setFrame({64, y + 1, 120, kFieldHeight - 2});
        note_->setFrame({0, 0, kWidth, kNoteHeight - 2});
        placedRows();
    }

protected:
    // Called last in layOut, once the rows' view has its final frame, for subclasses that must
    // refill it.
    virtual void placedRows() {}

private:
    std::vector<std::shared_ptr<platform::TextField>> titles_;
    std::shared_ptr<platform::View> rows_;
    std::shared_ptr<platform::TextField> missingTitle_, missing_;
    std::shared_ptr<ProblemNote> note_;
};

class StringTableControl : public MappingControl {
public:
    // The problems function captures the table passed in, not a member, because the base class
    // calls it before this class's members exist. The table must outlive the control.
    explicit StringTableControl(KRStringMappingTable& table)
        : MappingControl(table.missingValue(), [&table] { return table.rowProblems(); }),
          grid_(std::make_shared<platform::FieldTableView>(
              std::vector<std::string>{KRStringMappingTable::kKey, KRStringMappingTable::kValue})) {
        const double cell = (kWidth - platform::FieldTableView::kButtonWidth - 4) / 2;
        addTitles({title("Key", platform::FieldTableView::kButtonWidth + 4, cell),
                   title("Value", platform::FieldTableView::kButtonWidth + 4 + cell, cell)});
        grid_->setFrameSize(kWidth, 0);
        grid_->setAction("deleteTableSelection:");
        // Every reload (an edit, an undo) may change the rows and what is said of them.
        grid_->setReloaded([this] { layOut(); });
        // The rows are set before the table receives the grid: a reload from then on runs layOut,
        // which needs them in place.
        setRows(grid_);
        table.setTableView(nullptr, grid_);
        table.moveUIFrom(&table);
        layOut();
    }
    double rowsHeight() const override { return grid_->heightForRows(grid_->numberOfRows()); }

private:
    std::shared_ptr<platform::FieldTableView> grid_;
};

class IntervalTableControl : public MappingControl {
public:
    explicit IntervalTableControl(KRIntervalMappingTable& table)
        : MappingControl(table.missingValue(), [&table] { return table.lineProblems(); }),
          table_(table),
          list_(std::make_shared<VQViewList>()) {
        addTitles({title("Interval", 38, 56), title("Ends", 96, 64), title("Text", 162, 40)});
        list_->setFrameSize(kWidth, 0);
        // The lines' rows are laid out to the control's edges.
        list_->setSpaceBetweenViews(0);
        list_->setSpaceToTheLeft(0);
        list_->setSpaceToTheRight(0);
        list_->setSpaceAboveViews(0);
        list_->setSpaceBelowViews(0);
        setRows(list_);
        // The list comes from a template table, as a panel's outlet would.
        auto from = std::make_shared<KRIntervalMappingTable>();
        from->setViewList(list_);
        // The list has to reach the table before layOut, whose last step has the table reset its
        // views.
        table.moveUIFrom(from.get());
        layOut();
    }
    // Counted from the table's lines, not from the views in the list, which are reset only after
    // the height is known.
    double rowsHeight() const override { return double(table_.allLines().size()) * KRIntervalMappingTable::kLineHeight; }

protected:
    void placedRows() override { table_.forceViewReset(); }

private:
    KRIntervalMappingTable& table_;
    std::shared_ptr<VQViewList> list_;
};
}  // namespace

namespace KRMappingControls {

// The control keeps a reference to the table, not a share of it, so the caller must keep the table
// alive as long as the control; the same holds for intervalTableControl.
std::shared_ptr<KRGrowingControl> stringTableControl(KRStringMappingTable& table) {
    return std::make_shared<StringTableControl>(table);
}

std::shared_ptr<KRGrowingControl> intervalTableControl(KRIntervalMappingTable& table) {
    return std::make_shared<IntervalTableControl>(table);
}

}  // namespace KRMappingControls
