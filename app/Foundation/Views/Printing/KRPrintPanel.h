#pragma once
// The print panel, headless: the printer, the number of copies, the pages
// (all, or a range from–to), the paper and the crop-marks accessory, shown
// as a sheet on the document's window until the user prints or cancels.
// The paper is set into the job's print information; copies and pages
// become options of the print job.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Views/Printing/MBPrintPanelAccessoryController.h"
#include "platform/Printer/Printer.h"
#include "platform/UI/PrintOperation.h"

class KRPrintPanel {
public:
    struct Paper {
        std::string name;
        double width = 0, height = 0;  // points
    };
    static constexpr int kMaximumCopies = 999;
    // The papers offered, the first ("US Letter") chosen for a print
    // information whose size is none of them.
    static const std::vector<Paper>& papers();

    // The print information is not owned and outlives the panel.
    explicit KRPrintPanel(platform::PrintInfo& info);

    // Empty: the default printer.
    const std::string& printer() const { return printer_; }
    void setPrinter(std::string name) { printer_ = std::move(name); }
    std::vector<std::string> printers() const { return platform::Printer::printerNames(); }

    int copies() const { return copies_; }
    // False (nothing changes) outside 1 to kMaximumCopies.
    bool setCopies(int copies);

    bool allPages() const { return !range_; }
    void setAllPages() { range_.reset(); }
    // False (nothing changes) unless 1 <= from <= to.
    bool setPageRange(int from, int to);
    std::optional<std::pair<int, int>> pageRange() const { return range_; }

    const std::string& paperName() const { return paper_; }
    // False (nothing changes) for a paper not offered.
    bool selectPaper(const std::string& name);

    MBPrintPanelAccessoryController& accessory() { return accessory_; }

    // "Copies", "Pages", "Paper", then the accessory's items.
    std::vector<MBPrintPanelAccessoryController::SummaryItem> summaryItems() const;
    // The print job's options for the choices that are not the printer's defaults.
    platform::Printer::Options jobOptions() const;
    // Why the choices cannot be printed for a document of that many pages; none when they can.
    std::optional<std::string> problemForPageCount(int pages) const;

    // The sheet: the completion is called once, with true when the user prints.
    using Completion = std::function<void(KRPrintPanel& panel, bool print)>;
    void beginSheet(Completion completion);
    bool isShown() const { return static_cast<bool>(completion_); }
    void userPrints() { end(true); }
    void userCancels() { end(false); }

private:
    void end(bool print);

    platform::PrintInfo& info_;
    MBPrintPanelAccessoryController accessory_;
    std::string printer_;
    int copies_ = 1;
    std::optional<std::pair<int, int>> range_;
    std::string paper_;
    Completion completion_;
};
