#pragma once
// A separator line between entries of the column list: placed, moved,
// copied, saved and undone like any column, but it holds no rows, has no
// display name and is never a column of the grid.
#include <memory>

#include "app/Model/Columns/KRDataColumnCollapser.h"

class KRDataColumnDivider : public KRDataColumnNoRows {
public:
    explicit KRDataColumnDivider(KRDocumentLink* document) : KRDataColumnNoRows(document) {}
    std::string className() const override { return "KRDataColumnDivider"; }
    static std::shared_ptr<KRDataColumnDivider> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnDivider>(document);
    }
    static std::shared_ptr<KRDataColumnDivider> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    std::string type() const override { return "Divider"; }
    std::string displayName() override { return {}; }
    bool shouldShow() override { return false; }
    // Its row in the column list: a slim band holding a line across it; it
    // keeps the base's Name and Show settings but shows neither.
    static constexpr double kRowHeight = 10;
    static constexpr double kLineLength = 240;
    // The line the row and a drag of it show.
    std::shared_ptr<platform::BitmapImage> imageForColumn() override;

protected:
    std::string misuse(const char*) const override { return "Internal error, should not be called (Divider)"; }
    void loadSettingsView() override { loadMarkerView(kRowHeight, kLineLength); }
};
