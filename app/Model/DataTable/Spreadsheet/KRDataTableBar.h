#pragma once
// The strip below the spreadsheet: the plus button, which pops up the
// document's menu of column kinds to add; the gear button, which pops up the
// table's menu (imports, column kinds, visibility, empty cells, sorting, row
// order, titles); and the find field, whose text filters the table to the
// rows that hold it as it is typed (an empty text shows every row again).
#include <memory>

#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRDataTable;
class KRGearButton;
class KRGearButtonDelegate;
class KRPlusButton;

class KRDataTableBar : public platform::View, private platform::TextFieldDelegate {
public:
    static constexpr double kHeight = 24;

    // Its menus and the find text go to the controller's table and document.
    explicit KRDataTableBar(KRDataTable& controller);
    ~KRDataTableBar() override;

    KRPlusButton& plusButton() const { return *plus_; }
    KRGearButton& gearButton() const { return *gear_; }
    platform::TextField& findField() const { return *find_; }
    // The controller's table changed (or went): the buttons follow it.
    void connectToTable();
    // The find field shows the table's find text again (an undo, another view).
    void showFindText();
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    void controlTextDidChange(platform::TextField& field) override;

    KRDataTable& controller_;
    std::shared_ptr<KRPlusButton> plus_;
    std::shared_ptr<KRGearButton> gear_;
    std::shared_ptr<KRGearButtonDelegate> gearDelegate_;
    std::shared_ptr<platform::TextField> findLabel_, find_;
};
