#pragma once
// The text view of the Import Special sheet over the file's first lines: it
// never wraps (a horizontal scroller instead), and it outlines the
// characters a clicked preview cell was read from. The layout is the
// sheet's fixed-pitch one: every character kGlyphWidth wide, every line
// kLineHeight high, from the top left.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsGeometry.h"
#include "platform/UI/View.h"

class KRDocumentTableSheetTextView : public platform::View {
public:
    static constexpr double kGlyphWidth = 7;
    static constexpr double kLineHeight = 14;

    // The shown text and where each line starts (in characters).
    void setText(std::string text, std::vector<int64_t> lineStarts);
    const std::string& text() const { return text_; }

    // The bounding rectangle of the characters [start, start + length) on
    // the line that holds `start`; empty for a position outside the text.
    platform::GraphicsRect rectForCharacterRange(int64_t start, int64_t length) const;
    // The outline (width 0: none) and what was marked for redrawing.
    const platform::GraphicsRect& outline() const { return outline_; }
    void drawOutline(const platform::GraphicsRect& rect);
    const std::vector<platform::GraphicsRect>& areasMarkedForRedraw() const { return marked_; }
    void clearMarkedAreas() { marked_.clear(); }
    // The character scrolled into view last.
    int64_t scrolledToCharacter() const { return scrolledTo_; }
    void scrollCharacterToVisible(int64_t character) { scrolledTo_ = character; }
    // Outlines a character range (3 points of room on every side), as a
    // click on a preview cell asks.
    void outlineCharacters(int64_t start, int64_t length);

    // The lines from the top left, then the outline stroked 2 points wide.
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    void drawText(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) const;
    // The text from character `from` up to character `to`.
    std::string characters(int64_t from, int64_t to) const;

    std::string text_;
    std::vector<int64_t> lineStarts_;
    platform::GraphicsRect outline_;
    std::vector<platform::GraphicsRect> marked_;
    int64_t scrolledTo_ = -1;
};
