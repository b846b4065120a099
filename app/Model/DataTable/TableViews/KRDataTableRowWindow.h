#pragma once
// The small translucent window that floats at the left edge of a scrolled
// data table and shows the labels of the rows in sight while the table
// scrolls; after the scroll it stays for a moment, then fades out over 0.7
// seconds. It owns itself: it stays open until it has faded, is clicked, or
// its table lets go, and then tells its table it is gone. Its timers run on
// the main run loop (a test drives them with the loop's test clock).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/View.h"

class KRDecoratedTableView;
class KRDataTableRowWindow;

// Its content: the row labels on a dark rounded background.
class KRDataTableRowViewTemp : public platform::View {
public:
    explicit KRDataTableRowViewTemp(KRDataTableRowWindow& window) : window_(window) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // A click on the window closes it (as soon as the click has been delivered).
    void mouseDown(const platform::Event& event) override;
    // Where each visible row's label goes in the view (row, baseline point).
    std::vector<std::pair<int64_t, platform::GraphicsPoint>> labelPlacements() const;

private:
    KRDataTableRowWindow& window_;
};

class KRDataTableRowWindow : public platform::Window {
public:
    static constexpr double kFadeSeconds = 0.7;

    // A new open window beside the table; none when the table has no scroll
    // view around it or no source of row labels.
    static std::shared_ptr<KRDataTableRowWindow> createForTable(KRDecoratedTableView& table);
    // The windows open now (tests).
    static size_t openWindowCount();
    static bool isOpen(const KRDataTableRowWindow* window);

    ~KRDataTableRowWindow() override;

    void setTable(KRDecoratedTableView* table) { table_ = table; }
    KRDecoratedTableView* tableParent() const { return table_; }
    double totalTime() const { return totalTime_; }

    // The fade starts 0.7 seconds before the time is up.
    void startTimer(double seconds);
    void startAdjusting();
    void adjustTransparency();
    // A click closes it at once.
    void mouseDown();
    void closeImmediately();
    // The table goes away.
    void setParentToNil();
    void invalidateTimer();

private:
    KRDataTableRowWindow() = default;
    void release();

    platform::RunLoop::Token timer_ = 0;
    double totalTime_ = 0;
    platform::RunLoop::Clock::time_point startedAt_{};
    KRDecoratedTableView* table_ = nullptr;
};
