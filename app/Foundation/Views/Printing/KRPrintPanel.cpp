/*
 * Holds the user's print choices and turns them into a summary, job options and a check against
 * the document's length. Setters test their input before storing it, so a refused value leaves the
 * earlier choice in place. Paper size and crop marks go straight into the shared print
 * information, while copies and pages stay here until jobOptions is called. A stored completion is
 * what marks the sheet as shown.
 */
#include "app/Foundation/Views/Printing/KRPrintPanel.h"

#include <cmath>

const std::vector<KRPrintPanel::Paper>& KRPrintPanel::papers() {
    static const std::vector<Paper> list{
        {"US Letter", 612, 792}, {"US Legal", 612, 1008}, {"A4", 595, 842}, {"A3", 842, 1191}, {"A5", 420, 595},
    };
    return list;
}

KRPrintPanel::KRPrintPanel(platform::PrintInfo& info) : info_(info), paper_(papers().front().name) {
    // Sizes match within half a point, so 612.3 x 791.8 still counts as US Letter.
    for (const Paper& p : papers())
        if (std::fabs(p.width - info.paperWidth) < 0.5 && std::fabs(p.height - info.paperHeight) < 0.5) paper_ = p.name;
    accessory_.setRepresentedObject(&info_);
}

bool KRPrintPanel::setCopies(int copies) {
    if (copies < 1 || copies > kMaximumCopies) return false;
    copies_ = copies;
    return true;
}

bool KRPrintPanel::setPageRange(int from, int to) {
    if (from < 1 || to < from) return false;
    range_ = {from, to};
    return true;
}

bool KRPrintPanel::selectPaper(const std::string& name) {
    for (const Paper& p : papers())
        if (p.name == name) {
            paper_ = p.name;
            info_.paperWidth = p.width;
            info_.paperHeight = p.height;
            return true;
        }
    return false;
}

std::vector<MBPrintPanelAccessoryController::SummaryItem> KRPrintPanel::summaryItems() const {
    std::vector<MBPrintPanelAccessoryController::SummaryItem> items{
        {"Copies", std::to_string(copies_)},
        {"Pages", range_ ? std::to_string(range_->first) + " to " + std::to_string(range_->second) : "All"},
        {"Paper", paper_},
    };
    for (auto& item : accessory_.localizedSummaryItems()) items.push_back(item);
    return items;
}

platform::Printer::Options KRPrintPanel::jobOptions() const {
    platform::Printer::Options options;
    // Defaults are left out: one copy of all pages gives no options, while 3 copies of pages 2 to
    // 5 give copies=3 and page-ranges=2-5.
    if (copies_ > 1) options.emplace_back("copies", std::to_string(copies_));
    if (range_) options.emplace_back("page-ranges", std::to_string(range_->first) + "-" + std::to_string(range_->second));
    return options;
}

std::optional<std::string> KRPrintPanel::problemForPageCount(int pages) const {
    // Only the start of the range counts: in a document of 5 pages, 3 to 9 is accepted and 6 to 9
    // is reported.
    if (range_ && range_->first > pages)
        return "The pages " + std::to_string(range_->first) + " to " + std::to_string(range_->second) +
               " are not in the document, which has " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
    return std::nullopt;
}

void KRPrintPanel::beginSheet(Completion completion) {
    // A sheet already shown is cancelled first.
    if (completion_) end(false);
    completion_ = std::move(completion);
}

void KRPrintPanel::end(bool print) {
    if (!completion_) return;
    // The completion is taken out and cleared before it runs, so inside it isShown() is false, a
    // further end() does nothing and a new sheet can be begun.
    Completion done = std::move(completion_);
    completion_ = nullptr;
    done(*this, print);
}
