#pragma once
// A plain editable property table of the settings panels (the box command,
// the text mapping, the text-from-menu parameter): the keys and paste of
// the data table views without their drawing; it copies its contents itself
// when its delegate does not, and reports double clicks to its data source.
#include <cstdint>
#include <limits>
#include <string>

#include "app/Model/DataTable/TableViews/KRTableViewBase.h"

class KRDataTableViewLight : public KRTableViewBase {
public:
    static constexpr const char* kCopyType = "AmbrelData";
    static constexpr const char* kTabularTextType = "public.utf8-tab-separated-values-text";
    // The system's double-click interval, seconds.
    static constexpr double kDoubleClickInterval = 0.5;

    using KRTableViewBase::KRTableViewBase;

    void awakeFromNib();
    bool currentlyEditing() const { return editedColumn() >= 0; }

    void copy() override;
    void pasteSpecial() override {}
    void cutFromTable() override {}
    // Whether the menu command ("copy:", "cut:", "paste:", "selectAll:") is on.
    bool validateMenuItem(const std::string& action) const;
    void mouseDown(const platform::Event& event) override;
    // What the view answers when it is its own data source.
    static bool doubleClickInTableForRowColumn() { return false; }

    int64_t lastClickRow() const { return lastClickRow_; }
    int64_t lastClickColumn() const { return lastClickColumn_; }

    // The text and copy forms of the whole table, as the view copies it itself.
    void copyTableToPasteboard();

protected:
    void startEditing(int column, int64_t row, bool select) override { startFieldEditorEditing(column, row, select); }
    std::string rowOutOfBoundsMessage(int64_t row) const override;

private:
    double lastClick_ = 0;
    int64_t lastClickRow_ = std::numeric_limits<int64_t>::max();
    int64_t lastClickColumn_ = std::numeric_limits<int64_t>::max();
};
