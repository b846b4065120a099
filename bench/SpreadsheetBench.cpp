// The spreadsheet's frames on a 10-million-row, 50-column table: laying out
// and painting the visible window (cells, row numbers and titles) from a
// fresh controller, and repainting it after the model selects every other
// row of the first 100,000 (the rectangles the views asked to redisplay are
// drawn again into the window's picture, as a window repaints). Run by
// bench/spreadsheet_vs_pandas.sh.
//   bench_spreadsheet layout|repaint [repeat]   prints the first and the median, in ms
//   SPREADSHEET_BENCH_PIXELS=file               writes the last frame's picture there (raw
//                                               premultiplied pixels), to see a change paint the same
//   SPREADSHEET_BENCH_EACH=1                    also writes every frame's time, in order, on stderr
//                                               (what the early frames of a fresh process cost),
//                                               and on a second line the page faults each took
// The 50 columns share one set of value arrays (10 million doubles shown
// with 6 decimals): the frames read only the visible rows, and a private
// copy per column would take 5 GB without changing what a frame does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"
#include "bench/BenchDocument.h"
#include "bench/BenchProfile.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Geometry.h"

namespace {
constexpr int64_t kRows = 10'000'000;
constexpr int kColumns = 50;
constexpr double kWidth = 1200, kHeight = 800;

void fill(BenchDocument& doc) {
    auto numbers = VQDoubleArrayContainer::createArrayOfLength(uint64_t(kRows));
    double* v = numbers->mutableDoublePointer();
    for (int64_t i = 0; i < kRows; ++i) v[i] = double((i * 7919) % 2000003) / 1000.0 - 1000.0;
    auto included = VQCharacterArrayContainer::createArrayOfLength(kRows);
    auto decimals = VQCharacterArrayContainer::createArrayOfLength(kRows);
    std::memset(included->mutableCharPointer(), 1, size_t(kRows));
    std::memset(decimals->mutableCharPointer(), 6, size_t(kRows));
    for (int c = 0; c < kColumns; ++c) {
        auto column = KRDataColumnSpecified::createEmptyFor(&doc);
        column->replaceDataWithFixedDecimals(numbers, included, decimals);
        column->setName("c" + std::to_string(c));
        doc.dataTable.appendColumnRecordUndo(column, false);
    }
    doc.dataTable.performDataTableSync();
}

// The page faults the process took so far that the system served without reading a file.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The window's picture: where the grid paints its background over every
// pixel first it is not cleared beforehand.
std::unique_ptr<platform::GraphicsContext> windowBitmap(const KRDataTableViews& views) {
    return platform::GraphicsContext::createCoveredBitmap(int(kWidth), int(kHeight), kWidth, kHeight,
                                                          views.paintedOpaqueFirst());
}

// The window drawn whole from the views' state (a new window's first paint).
void paint(KRDataTableViews& views, platform::GraphicsContext& window) {
    views.container->drawHierarchy(window, views.container->bounds());
    for (platform::View* v : std::initializer_list<platform::View*>{views.content.get(), views.rows.get(),
                                                                   views.header.get(), views.corner.get()})
        v->clearDirtyRects();
}

// Whether the window shows what a full paint of the same state into a
// cleared picture does. The full paint's picture is kept until the next check replaces it:
// freed at once, it and the window's picture leave enough free at the top of
// the heap for the allocator to hand it back to the system, and the next
// timed frame would take its memory afresh, page by page (a hundred faults
// a repaint, from the rows it selects). The pixels are compared as drawn:
// converting both pictures to RGBA streamed another 15 MB through the caches
// between two timed frames, and the next frame found its own memory
// evicted (checked layout frames took about a third longer).
bool repaintEqualsAFullPaint(KRDataTableViews& views, platform::GraphicsContext& window,
                             std::unique_ptr<platform::GraphicsContext>& full) {
    full = platform::GraphicsContext::createBitmap(int(kWidth), int(kHeight), kWidth, kHeight);
    paint(views, *full);
    return window.samePixelsAs(*full);
}

// A repaint of the window kept from the last frame: each rectangle a view
// asked to have redisplayed is drawn again, the rest of the window stays.
void repaintDirty(KRDataTableViews& views, platform::GraphicsContext& window) {
    for (platform::View* v : std::initializer_list<platform::View*>{views.content.get(), views.rows.get(),
                                                                   views.header.get(), views.corner.get()}) {
        if (v->dirtyRects().empty()) continue;
        // The view draws the union of its rectangles; what it draws outside them is clipped away.
        window.saveGState();
        window.beginPath();
        platform::GraphicsRect all = v->convertRectToView(v->dirtyRects().front(), views.container.get());
        for (const platform::GraphicsRect& r : v->dirtyRects()) {
            const platform::GraphicsRect inWindow = v->convertRectToView(r, views.container.get());
            window.addRect(inWindow);
            all = platform::unionRect(all, inWindow);
        }
        window.clip();
        views.container->drawHierarchy(window, all);
        window.restoreGState();
        v->clearDirtyRects();
    }
}
}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "layout";
    const int repeat = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // The windowed application reads the fonts' configuration and makes the
    // grid's text ready at its start, before any window opens (app/main.cpp);
    // the controller's fonts are still made in the first frame, as it asks for them.
    platform::loadFontSystem();
    KRDataTable::prepareTextDrawing();
    BenchDocument doc;
    fill(doc);
    // SPREADSHEET_BENCH_CHECK=1: each repaint is compared with a full paint (after its time is taken).
    const bool checkRepaint = std::getenv("SPREADSHEET_BENCH_CHECK") != nullptr;
    bool samePictures = true;
    std::unique_ptr<platform::GraphicsContext> fullPaint;
    std::vector<double> times;
    std::vector<long> faults;
    const char* pixelsFile = std::getenv("SPREADSHEET_BENCH_PIXELS");
    std::shared_ptr<platform::BitmapImage> lastPicture;
    std::vector<int64_t> everyOther;
    for (int64_t r = 0; r < 100000; r += 2) everyOther.push_back(r);
    for (int i = 0; i < repeat; ++i) {
        KRDataTable controller;
        controller.setDataTable(&doc.dataTable);
        KRDataTableViews views = KRDataTableViews::makeFor(controller, kWidth, kHeight);
        std::unique_ptr<platform::GraphicsContext> window;
        if (mode == "repaint") {
            controller.updateTableContent(doc.dataTable.allColumns());
            window = windowBitmap(views);
            paint(views, *window);
        }
        // Recorded by perf only while the clock runs (bench/BenchProfile.h).
        std::optional<BenchProfileWindow> profiled;
        profiled.emplace();
        const long faultsBefore = minorFaults();
        const auto start = std::chrono::steady_clock::now();
        if (mode == "layout") {
            controller.updateTableContent(doc.dataTable.allColumns());
            window = windowBitmap(views);
            paint(views, *window);
        } else {
            controller.selectRowIndexes(everyOther);
            repaintDirty(views, *window);
        }
        times.push_back(millisecondsSince(start));
        faults.push_back(minorFaults() - faultsBefore);
        profiled.reset();
        if (checkRepaint) samePictures = repaintEqualsAFullPaint(views, *window, fullPaint) && samePictures;
        if (pixelsFile && i + 1 == repeat) lastPicture = window->bitmapImage();
        controller.setDataTable(nullptr);
    }
    const double first = times.front();
    if (std::getenv("SPREADSHEET_BENCH_EACH")) {
        for (double t : times) std::fprintf(stderr, "%.3f ", t);
        std::fprintf(stderr, "\n");
        for (long f : faults) std::fprintf(stderr, "%ld ", f);
        std::fprintf(stderr, "\n");
    }
    std::sort(times.begin(), times.end());
    std::printf("%.3f %.3f\n", first, times[times.size() / 2]);
    if (lastPicture) {
        if (FILE* out = std::fopen(pixelsFile, "wb")) {
            std::fwrite(lastPicture->bitmapData(), 1, size_t(lastPicture->bytesPerRow() * lastPicture->pixelsHigh()), out);
            std::fclose(out);
        }
    }
    if (checkRepaint) std::fprintf(stderr, "repaints %s a full paint\n", samePictures ? "equal" : "DIFFER FROM");
    return 0;
}
