#pragma once
// The handle through which long computations report progress to, and ask
// for cancellation from, an optional progress object of the user interface.
// A handle maps the computation's own 0 to 1 into its part
// [progressStart, progressEnd] of the overall progress.
#include <memory>

// What a progress object answers.
class VQProgress {
public:
    virtual ~VQProgress();
    virtual bool userHasAborted() = 0;
    virtual void updatePercentage(float overall) = 0;
};

class VQProgressCPP {
public:
    // Without a progress object: never aborts, reports nothing.
    VQProgressCPP() = default;
    explicit VQProgressCPP(std::shared_ptr<VQProgress> object) : object_(std::move(object)) {}
    VQProgressCPP(std::shared_ptr<VQProgress> object, float progressStart, float progressEnd)
        : object_(std::move(object)), progressStart_(progressStart), progressEnd_(progressEnd) {}

    bool UserHasAborted() const { return object_ && object_->userHasAborted(); }
    void UpdatePercentage(float fraction) const {
        if (object_) object_->updatePercentage(progressStart_ + fraction * (progressEnd_ - progressStart_));
    }

    const std::shared_ptr<VQProgress>& progressObject() const { return object_; }
    float progressStart() const { return progressStart_; }
    float progressEnd() const { return progressEnd_; }

private:
    std::shared_ptr<VQProgress> object_;
    float progressStart_ = 0;
    float progressEnd_ = 1;
};
