#pragma once
// A small view of the spreadsheet connected to its controller (not owned),
// which lets go of it when the spreadsheet is taken down.
#include "platform/UI/View.h"

class KRDataTable;

class KRDataTableOutletView : public platform::View {
public:
    KRDataTable* controller() const { return controller_; }
    void setController(KRDataTable* controller) { controller_ = controller; }
    void disconnect() { controller_ = nullptr; }

protected:
    KRDataTable* controller_ = nullptr;
};
