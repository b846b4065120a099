/*
 * Lays out the strip's plus button, gear button, label and find field, and keeps them in step with
 * the controller's current table. Typed text goes from the field through controlTextDidChange into
 * the table's find text, and showFindText carries the table's text back into the field. Both
 * directions compare first and stop when the texts already agree, so one change does not bounce
 * between them. The table is fetched from the controller at each use and may be null.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableBar.h"

#include <initializer_list>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRPlusButton.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"

namespace {

// The gear asks the controller for the table's menu at each press.
class TableGear : public KRGearButtonDelegate {
public:
    explicit TableGear(KRDataTable& controller) : controller_(controller) {}
    std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton& button) override {
        return controller_.gearMenuFor(&button);
    }

private:
    KRDataTable& controller_;
};

// The label spans 58 to 122 and the find field starts where it ends, at 58 + 64 = 122.
constexpr double kFindLabelAt = 58, kFindLabelWidth = 64, kFindAt = kFindLabelAt + kFindLabelWidth, kFindWidth = 200;

}  // namespace

KRDataTableBar::KRDataTableBar(KRDataTable& controller)
    : controller_(controller), plus_(std::make_shared<KRPlusButton>()), gear_(std::make_shared<KRGearButton>()),
      gearDelegate_(std::make_shared<TableGear>(controller)), findLabel_(std::make_shared<platform::TextField>()),
      find_(std::make_shared<platform::TextField>()) {
    setFrameSize(300, kHeight);
    setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
    plus_->setTitle("+");
    plus_->setToolTip("Add a column");
    plus_->setFrame({4, 2, 24, 20});
    gear_->setImageName("Gear");
    gear_->setBordered(false);
    gear_->setToolTip("Table actions");
    gear_->setFrame({34, 3, 18, 18});
    gear_->setDelegate(gearDelegate_);
    findLabel_->setEditable(false);
    findLabel_->setStringValue("Find rows:");
    findLabel_->setFrame({kFindLabelAt, 4, kFindLabelWidth, 16});
    find_->setFrame({kFindAt, 2, kFindWidth, 20});
    find_->setToolTip("Shows only the rows that hold this text in a shown column");
    find_->setDelegate(this);
    for (const std::shared_ptr<platform::View>& part : std::initializer_list<std::shared_ptr<platform::View>>{
             plus_, gear_, findLabel_, find_})
        addSubview(part);
    connectToTable();
}

// The field is held by shared pointer and may outlive the bar, so its pointer back to the bar is
// cleared here.
KRDataTableBar::~KRDataTableBar() { find_->setDelegate(nullptr); }

// Without a table the plus button loses its document and the find field is emptied.
void KRDataTableBar::connectToTable() {
    DataDocumentTable* table = controller_.dataTable();
    plus_->setPlotDocument(table ? table->document() : nullptr);
    showFindText();
}

void KRDataTableBar::showFindText() {
    DataDocumentTable* table = controller_.dataTable();
    const std::string text = table ? table->findText() : std::string();
    if (find_->stringValue() == text) return;
    find_->setStringValue(text);
    find_->setNeedsDisplay();
}

void KRDataTableBar::controlTextDidChange(platform::TextField& field) {
    if (DataDocumentTable* table = controller_.dataTable(); table && table->findText() != field.stringValue())
        table->setFindText(field.stringValue());
}

void KRDataTableBar::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    // A line along its top parts it from the cells.
    context.setStrokeColor(platform::Appearance::color(platform::InterfaceColor::GridLine));
    context.setLineWidth(1);
    context.beginPath();
    // The line is centred half a point below the top: at height 24 it covers 23 to 24, wholly
    // inside the view.
    context.moveTo(0, height() - 0.5);
    context.lineTo(width(), height() - 0.5);
    context.strokePath();
}
