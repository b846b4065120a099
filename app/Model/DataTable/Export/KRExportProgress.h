#pragma once
// The progress of a table export, headless: the counters the writers add to
// from their threads (under one lock) and what the progress sheet shows,
// brought up to date by a timer on the main thread. The sheet appears only
// for a slow export: after 2 s, or from 0.3 s on when the whole export is
// expected to take more than 1.5 s.
#include <cstdint>
#include <mutex>
#include <string>

class KRExportProgress {
public:
    // A new export: counters 0, texts empty, bar 0.
    void reset(int64_t rowsTotal, double startTime);
    // Text export: rows and bytes written by one piece.
    void updateProgressWithLines(int64_t rows, int64_t bytes);
    // Spreadsheet export: cells done of all, and the estimated file size.
    void updateProgressWithEntries(int64_t entries, int64_t maxNumber, int64_t bytes);

    // The timer's step (main thread).
    void updateExportTimer(double now);
    // The sheet ended (or was never shown).
    void endSheet() { sheetVisible_ = false; }

    double barValue() const { return bar_; }
    const std::string& sizeText() const { return sizeText_; }
    const std::string& rowsText() const { return rowsText_; }
    bool sheetVisible() const { return sheetVisible_; }
    int64_t rowsSaved() const;
    int64_t bytesSaved() const;

private:
    mutable std::mutex lock_;
    int64_t rowsSaved_ = 0, rowsTotal_ = 0, entriesSaved_ = 0, entriesTotal_ = 0, bytesSaved_ = 0;
    double started_ = 0;
    double bar_ = 0;
    std::string sizeText_, rowsText_;
    bool sheetVisible_ = false;
};
