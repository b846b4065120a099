#pragma once
// The lines of a file on the sheet that imports a portion of it: one row a
// line, its number in a band at the left, the chosen lines lit. A click
// chooses a line, Shift-click the run from the last line clicked, Ctrl- (or
// Command-) click adds or drops one line, a drag chooses the run it sweeps;
// a click below the last line chooses none. Up and Down Arrow move the
// choice (Shift extends it), Page Up and Page Down, Home and End and the
// wheel scroll. The rows are read from the lines' table only as far as they
// are seen, so a file of any length scrolls alike. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/View.h"

class VQBigTextFileTableView;

class KRImportPortionLinesView : public platform::View {
public:
    static constexpr double kRowHeight = 17, kNumberWidth = 64;

    explicit KRImportPortionLinesView(std::shared_ptr<VQBigTextFileTableView> lines);

    // Told after every change of the lines chosen.
    void setChoiceChanged(std::function<void()> told) { choiceChanged_ = std::move(told); }
    // The first line in sight (from 0) and how many rows the view holds.
    int64_t firstShownRow() const { return top_; }
    int64_t rowsThatFit() const;
    // The line under a point of the view, -1 below the last one.
    int64_t rowAt(platform::GraphicsPoint point) const;
    // Scrolls as little as needed to bring the line into sight.
    void scrollRowToVisible(int64_t row);
    // The rows again (another file): scrolled to the top.
    void reload();

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    void rightMouseDown(const platform::Event& event) override;
    void mouseDragged(const platform::Event& event) override;
    void keyDown(const platform::Event& event) override;
    bool takeScrollWheel(const platform::Event& event) override;

private:
    int64_t rowCount() const;
    void scrollTo(int64_t top);
    // The run from the anchor to the row becomes the choice.
    void chooseRun(int64_t row);
    void choose(std::vector<int64_t> rows);
    // What a line shows: valid UTF-8, tabs opened, at most a screen's width.
    static std::string shownText(const std::string& line);

    std::shared_ptr<VQBigTextFileTableView> lines_;
    std::function<void()> choiceChanged_;
    int64_t top_ = 0;
    // The line a run starts from, and the one the arrow keys move from.
    int64_t anchor_ = -1, cursor_ = -1;
    bool dragging_ = false;
};
