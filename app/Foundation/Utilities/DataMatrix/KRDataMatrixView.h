#pragma once
// A read-only table of short texts with a title row and a title column,
// drawn inside a scroll view so that the titles stay in sight while the
// table scrolls. A data source supplies the size, the titles and the
// entries; without one the view answers its own questions with no rows and
// no columns and draws nothing. Flipped: y grows downward. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/View.h"

class KRDataMatrixView;

// What the view asks its data source; every answer has a neutral default.
class KRDataMatrixDataSource {
public:
    virtual ~KRDataMatrixDataSource() = default;
    virtual int32_t howManyRows(const KRDataMatrixView& view) const { return 0; }
    virtual int32_t howManyColumns(const KRDataMatrixView& view) const { return 0; }
    virtual std::optional<std::string> titleForMatrixRow(const KRDataMatrixView& view, int32_t row) const {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForMatrixColumn(const KRDataMatrixView& view, int32_t column) const {
        return std::nullopt;
    }
    virtual std::optional<std::string> entryForMatrixRowColumn(const KRDataMatrixView& view, int32_t row,
                                                               int32_t column) const {
        return std::nullopt;
    }
    // A strong line above the last row, or left of the last column.
    virtual bool lineAboveLastRow(const KRDataMatrixView& view) const { return false; }
    virtual bool lineLeftOfLastColumn(const KRDataMatrixView& view) const { return false; }
};

class KRDataMatrixView : public platform::View, public KRDataMatrixDataSource {
public:
    static constexpr double kTextSize = 11;
    static constexpr platform::GraphicsColor kGridColor{0.8, 0.8, 0.8, 1};
    static constexpr platform::GraphicsColor kHeaderColor{0.92, 0.92, 0.92, 1};
    // The system's alternating row colours.
    static constexpr platform::GraphicsColor kRowColors[2] = {{1, 1, 1, 1}, {0.96, 0.96, 0.96, 1}};

    bool isFlipped() const override { return true; }

    double firstWidth() const { return firstWidth_; }
    double theWidth() const { return theWidth_; }
    double theHeight() const { return theHeight_; }
    int32_t numberOfRows() const { return numberOfRows_; }
    int32_t numberOfColumns() const { return numberOfColumns_; }

    // Not owned; one that is set is read at once.
    const KRDataMatrixDataSource* dataSource() const { return dataSource_; }
    void setDataSource(const KRDataMatrixDataSource* source);
    // Reads the counts again; a new size sets the frame. Always redraws.
    void shouldReloadData();

    // The part of the table in sight: the enclosing clip view's bounds in
    // this view's coordinates; empty outside a scroll view.
    platform::GraphicsRect documentVisibleRect() const;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    const KRDataMatrixDataSource& source() const { return dataSource_ ? *dataSource_ : *this; }
    struct Span {
        int32_t first = 0, last = 0;  // last exclusive
    };
    Span visibleColumns(const platform::GraphicsRect& v) const;
    Span visibleRows(const platform::GraphicsRect& v) const;
    void drawTitles(platform::GraphicsContext& context, const platform::GraphicsRect& v, Span rows, Span columns) const;
    void drawGrid(platform::GraphicsContext& context, const platform::GraphicsRect& v, Span rows, Span columns) const;
    void drawData(platform::GraphicsContext& context, const platform::GraphicsRect& v, Span rows, Span columns) const;
    void drawStrongLines(platform::GraphicsContext& context, Span rows, Span columns) const;

    double firstWidth_ = 60, theWidth_ = 80, theHeight_ = 15;
    int32_t numberOfRows_ = 0, numberOfColumns_ = 0;
    const KRDataMatrixDataSource* dataSource_ = nullptr;
};
