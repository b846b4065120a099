#pragma once
// What long data-file operations report to: how far they have come, and
// whether the user asked to stop. Any caller object can implement it; every
// operation accepts none (nullptr).
class VQProgress {
public:
    virtual ~VQProgress() = default;
    virtual void updatePercentage(float fraction) = 0;
    virtual bool userHasAborted() = 0;
};
