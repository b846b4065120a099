#pragma once
// A list of text rows drawn from the top: each row indented by its depth,
// with an open or closed disclosure triangle where it has children, and
// one or two texts (the second from a column of its own). A press on a
// triangle toggles it, one elsewhere selects the row, a double click
// activates it; Up and Down move the selection, Return activates it. The
// rows come from the owner each time they are drawn (`reload` redraws).
// A list that allows several rows chosen at once takes Shift-clicks (every
// row from the last one clicked) and Ctrl-clicks (a row added or taken out).
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/UI/View.h"

class KRTextRowsView : public platform::View {
public:
    struct Row {
        int depth = 0;
        enum class Disclosure { None, Closed, Open } disclosure = Disclosure::None;
        std::string text, detail;
        // The second text in the error colour (a command that failed).
        bool detailIsError = false;
    };
    static constexpr double kRowHeight = 20;

    void setRows(std::function<std::vector<Row>()> rows) { rows_ = std::move(rows); }
    // Where the second text begins (0: after the first).
    void setDetailColumn(double x) { detailColumn_ = x; }
    void setToggled(std::function<void(int64_t row)> toggled) { toggled_ = std::move(toggled); }
    void setActivated(std::function<void(int64_t row)> activated) { activated_ = std::move(activated); }
    void setCopier(std::function<void()> copier) { copier_ = std::move(copier); }
    // The owner's copy of the list (its chosen rows); false when it has none.
    bool copy() const;
    bool copies() const { return static_cast<bool>(copier_); }
    void setSelectionChanged(std::function<void(std::optional<int64_t> row)> changed) {
        selectionChanged_ = std::move(changed);
    }

    // The row clicked last (the one whose details a list shows), none when
    // no row is chosen.
    std::optional<int64_t> selectedRow() const { return selected_; }
    // Choosing a row alone.
    void selectRow(std::optional<int64_t> row);
    void setAllowsMultipleSelection(bool allows) { multiple_ = allows; }
    // Every row chosen, in order (the selected row alone, or none, unless
    // the list allows several).
    const std::set<int64_t>& selectedRows() const { return chosen_; }
    void reload() { setNeedsDisplay(); }
    // The row under a point of the view (none below the last row).
    std::optional<int64_t> rowAtPoint(platform::GraphicsPoint point) const;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    void keyDown(const platform::Event& event) override;

private:
    std::vector<Row> rows() const { return rows_ ? rows_() : std::vector<Row>(); }

    std::function<std::vector<Row>()> rows_;
    std::function<void(int64_t)> toggled_, activated_;
    std::function<void(std::optional<int64_t>)> selectionChanged_;
    std::function<void()> copier_;
    void choose(std::optional<int64_t> last, std::set<int64_t> rows);
    void chooseByClick(int64_t row, unsigned modifierFlags);

    std::optional<int64_t> selected_;
    std::set<int64_t> chosen_;
    bool multiple_ = false;
    double detailColumn_ = 0;
};
