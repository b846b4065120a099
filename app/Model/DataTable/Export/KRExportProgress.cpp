/*
 * Collects counts from the writers under a lock and turns them into a bar value, two texts and a
 * visibility flag at each timer step. reset must come first, since the timer measures from its
 * start time.
 */
#include "app/Model/DataTable/Export/KRExportProgress.h"

#include "shared/Inputs/VQNumberFormatter.h"

void KRExportProgress::reset(int64_t rowsTotal, double startTime) {
    std::lock_guard guard(lock_);
    rowsSaved_ = entriesSaved_ = entriesTotal_ = bytesSaved_ = 0;
    rowsTotal_ = rowsTotal;
    started_ = startTime;
    bar_ = 0;
    sizeText_.clear();
    rowsText_.clear();
    sheetVisible_ = false;
}

void KRExportProgress::updateProgressWithLines(int64_t rows, int64_t bytes) {
    std::lock_guard guard(lock_);
    rowsSaved_ += rows;
    bytesSaved_ += bytes;
}

// These are totals that replace the last ones, unlike the added-up lines of a text export. An
// entry total above 0 makes the timer measure by entries, not rows.
void KRExportProgress::updateProgressWithEntries(int64_t entries, int64_t maxNumber, int64_t bytes) {
    std::lock_guard guard(lock_);
    entriesSaved_ = entries;
    entriesTotal_ = maxNumber;
    bytesSaved_ = bytes;
}

int64_t KRExportProgress::rowsSaved() const {
    std::lock_guard guard(lock_);
    return rowsSaved_;
}

int64_t KRExportProgress::bytesSaved() const {
    std::lock_guard guard(lock_);
    return bytesSaved_;
}

void KRExportProgress::updateExportTimer(double now) {
    int64_t done = 0, bytes = 0;
    double fraction = 0;
    {
        std::lock_guard guard(lock_);
        if (entriesTotal_ > 0) {
            done = entriesSaved_;
            fraction = double(done) / double(entriesTotal_);
        } else {
            done = rowsSaved_;
            fraction = rowsTotal_ > 0 ? double(done) / double(rowsTotal_) : 0;
        }
        bytes = bytesSaved_;
    }
    // The texts are renewed only when the bar moves, so they stay empty while nothing is done.
    if (bar_ != 100 * fraction) {
        bar_ = 100 * fraction;
        sizeText_ = VQNumberFormatter::sizeString(bytes);
        rowsText_ = VQNumberFormatter::convertToLocalizedCount(done);
    }
    if (sheetVisible_) return;
    const double elapsed = now - started_;
    // Elapsed time over fraction estimates the whole: 0.5 s at a quarter done means 2 s, so the
    // sheet is shown.
    if (elapsed > 2 || (elapsed > 0.3 && fraction > 0 && elapsed / fraction > 1.5) || (elapsed > 0.3 && fraction == 0))
        sheetVisible_ = true;
}
