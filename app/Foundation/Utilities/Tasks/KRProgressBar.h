#pragma once
// A document's progress window, headless: a title and a bar from 0 to 1,
// shown while a long job runs on the main thread, and the question whether
// the user typed command-period to stop it. The bar moves in 301 positions
// and is drawn at most ten times a second; the key presses are looked at at
// most once a second, so a job may ask for every row it handles.
#include <chrono>
#include <functional>
#include <string>

#include "shared/Support/TaskMonitor/VQProgressCPP.h"

class KRProgressBar : public VQProgress {
public:
    using Clock = std::function<double()>;  // seconds, monotonic

    KRProgressBar();
    explicit KRProgressBar(Clock clock);

    void setTitle(const std::string& title);
    void setPercent(double fraction);
    void showProgressBar();
    void hideProgressBar();
    bool userHasAborted() override;
    void updatePercentage(float overall) override { setPercent(overall); }

    // Forgets the process-wide redraw and key-scan times (tests).
    static void resetForTesting();

    const std::string& title() const { return title_; }
    bool isShown() const { return shown_; }
    double fraction() const { return fraction_; }
    // The value last drawn and how often the bar was drawn (what a view shows).
    double drawnFraction() const { return drawnFraction_; }
    int redrawCount() const { return redraws_; }

private:
    Clock clock_;
    std::string title_;
    bool shown_ = false;
    double fraction_ = 0;
    double drawnFraction_ = 0;
    int redraws_ = 0;
    bool userAborted_ = false;
};
