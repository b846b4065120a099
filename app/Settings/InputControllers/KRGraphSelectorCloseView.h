/*
 * Holds what ties a group's end marker to the strip: the group's serial number, its place in the
 * document's list and an unowned pointer to the selector, all set again on each strip rebuild.
 */
#pragma once
#include <cstdint>

#include "platform/UI/View.h"

class KRGraphSelectorController;

// The end of a group in the strip.
class KRGraphSelectorCloseView : public platform::View {
public:
    static constexpr double kWidth = 12;

    void setInsideSerialNumber(KRGraphSelectorController* inside, int64_t serialNumber) {
        inside_ = inside;
        serialNumber_ = serialNumber;
    }
    int64_t serialNumber() const { return serialNumber_; }
    void setNumberInList(int64_t position) { numberInList_ = position; }
    int64_t numberInList() const { return numberInList_; }

private:
    int64_t numberInList_ = 0;
    KRGraphSelectorController* inside_ = nullptr;
    int64_t serialNumber_ = 0;
};
