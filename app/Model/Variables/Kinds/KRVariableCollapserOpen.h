#pragma once
// The group markers of the variable list: a start ("Open Collapser") and an
// end ("Close Collapser") bracket a run of variables into a named group that
// can be closed. The group's name becomes part of the full names of the
// parameters inside it ("group:name").
#include <memory>
#include <string>

#include "app/Model/Variables/KRVariable.h"

class KRVariableCollapserOpen : public KRVariable {
public:
    static constexpr double kOpenWidth = 282;
    static constexpr double kClosedWidth = 272;

    static std::shared_ptr<KRVariableCollapserOpen> createEmptyFor(KRDocumentLink* document);

    std::string className() const override { return "KRVariableCollapserOpen"; }
    std::string type() const override { return "Open Collapser"; }
    int32_t collapserType() const override { return 1; }
    std::string imageName() const override { return "Column Collapser"; }
    bool collapserOpen() const override { return isOpen(); }
    void setOpenCollapser(bool open) override { setOpen(open); }
    void setOpen(bool open) override;
    // The disclosure button's action.
    void toggleDisclosure();
    // Shows the row and selects the name, so that a new group is named at once.
    void setUpForEditing();
    // A marker is never folded by the list.
    std::shared_ptr<platform::Menu> gearMenuFor() override { return std::make_shared<platform::Menu>(); }

    void containingView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::Button>& disclosureButton() const { return disclosureButton_; }
    // The width of the row's box: 282 points open, 272 closed.
    double boxWidth() const;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void resizeBox();

    std::shared_ptr<platform::Button> disclosureButton_;
};

class KRVariableCollapserClose : public KRVariable {
public:
    static std::shared_ptr<KRVariableCollapserClose> createEmptyFor(KRDocumentLink* document);

    std::string className() const override { return "KRVariableCollapserClose"; }
    std::string type() const override { return "Close Collapser"; }
    int32_t collapserType() const override { return 2; }
    std::string imageName() const override { return "Column Collapser Closed"; }
};
