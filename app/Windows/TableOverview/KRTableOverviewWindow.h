#pragma once
// The table at a glance (View › Table Overview…): a check box for each
// column of the front document's table, laid out in rows that wrap at the
// window's width (a view matrix), and below them a read-only matrix of the
// ticked columns' texts, row numbers down the left and column names along
// the top, both staying in sight while the matrix scrolls. Ticking a box
// shows or hides its column; the window follows the table as it changes
// (columns added, removed, renamed, edited).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/DataMatrix/KRDataMatrixView.h"
#include "app/Windows/Panels/KRPanelWindow.h"

namespace platform {
class Button;
class ScrollView;
class TextField;
}  // namespace platform
class AmbrelColumn;
class DataDocumentTable;
class KRViewMatrix;

class KRTableOverviewWindow : public KRPanelWindow, public KRDataMatrixDataSource {
public:
    static KRTableOverviewWindow& shared() { return neverDestroyed<KRTableOverviewWindow>(); }

    // The table of the front document (none without one), asked at each follow step.
    using FrontTable = std::function<DataDocumentTable*()>;
    void show(FrontTable frontTable);
    void close() override;

    // What the window shows now (the names of the boxes, the ticked ones).
    std::vector<std::string> columnNames() const;
    std::vector<std::string> shownNames() const;
    KRViewMatrix* boxes() const { return boxes_.get(); }
    KRDataMatrixView* matrix() const { return matrix_.get(); }

    // Reads the table again: new boxes when its columns changed, the matrix reloaded.
    void follow();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the matrix's data source: the ticked columns by their rows ----
    int32_t howManyRows(const KRDataMatrixView&) const override;
    int32_t howManyColumns(const KRDataMatrixView&) const override;
    std::optional<std::string> titleForMatrixRow(const KRDataMatrixView&, int32_t row) const override;
    std::optional<std::string> titleForMatrixColumn(const KRDataMatrixView&, int32_t column) const override;
    std::optional<std::string> entryForMatrixRowColumn(const KRDataMatrixView&, int32_t row,
                                                       int32_t column) const override;

private:
    void build();
    void layOut();
    // The ordinary columns of the table, in its order.
    std::vector<AmbrelColumn*> tableColumns() const;
    std::vector<AmbrelColumn*> shownColumns() const;
    void makeBoxes(const std::vector<AmbrelColumn*>& columns);

    FrontTable frontTable_;
    std::shared_ptr<platform::TextField> note_;
    std::shared_ptr<platform::ScrollView> boxScroll_, matrixScroll_;
    std::shared_ptr<KRViewMatrix> boxes_;
    std::shared_ptr<KRDataMatrixView> matrix_;
    std::vector<std::shared_ptr<platform::Button>> boxButtons_;
    // The columns the boxes stand for (compared by name and count at each step).
    std::vector<std::string> names_;
    // Columns unticked by the user, by name: a new column shows at once.
    std::set<std::string> hidden_;
    // What the matrix last read, so that an edit in the table reloads it.
    std::string lastContent_;
};
