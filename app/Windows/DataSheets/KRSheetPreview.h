#pragma once
// The preview table of a data sheet: a header of column titles over the
// rows a table view's data source gives, each cell in the colour the source
// prepares it in, as many rows as fit from the first. Main thread only.
#include <string>
#include <vector>

#include "platform/UI/TableView.h"
#include "platform/UI/View.h"

class KRSheetPreview : public platform::View {
public:
    struct Column {
        std::string identifier;
        std::string title;
        double width = 90;
    };
    static constexpr double kRowHeight = 17;

    // The source is not owned; it outlives the preview.
    explicit KRSheetPreview(platform::TableViewDataSource& source);
    ~KRSheetPreview() override;

    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const { return columns_; }
    // The rows asked again, the preview drawn again.
    void reload();
    platform::TableView& table() { return table_; }

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

    // The face of a sheet's list, this preview's and the others': begun
    // clipped to the list's bounds on the list's background; ended with
    // its frame, the clip let go.
    static void beginListFace(platform::GraphicsContext& context, const platform::GraphicsRect& bounds);
    static void endListFace(platform::GraphicsContext& context, const platform::GraphicsRect& bounds);

private:
    std::vector<Column> columns_;
    platform::TableView table_{{}};
};
