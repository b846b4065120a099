#pragma once
// The progress bar an import shows while it reads: shown at 0 % for a
// title, hidden again when the scope ends; none for an empty title.
#include <memory>
#include <string>

#include "app/Foundation/Utilities/Tasks/KRProgressBar.h"

class KRProgressBarScope {
public:
    explicit KRProgressBarScope(const std::string& title) {
        if (title.empty()) return;
        bar_ = std::make_shared<KRProgressBar>();
        bar_->setTitle(title);
        bar_->setPercent(0);
        bar_->showProgressBar();
    }
    ~KRProgressBarScope() {
        if (bar_) bar_->hideProgressBar();
    }
    KRProgressBarScope(const KRProgressBarScope&) = delete;
    KRProgressBarScope& operator=(const KRProgressBarScope&) = delete;
    VQProgress* progress() const { return bar_.get(); }

private:
    std::shared_ptr<KRProgressBar> bar_;
};
