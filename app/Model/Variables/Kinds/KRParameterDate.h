/*
 * Declares a parameter that is a number to its readers and a calendar date to its user. One field
 * holds the value; the picker is an optional view of it, so the parameter also works without any
 * interface.
 */
#pragma once
// A date picked in a calendar ("Date"): seconds since 1 January 1970 UTC.
// A drag of the picker is applied at every step and undone in one step.
#include <memory>
#include <string>

#include "app/Model/Variables/KRVariable.h"
#include "platform/UI/DatePicker.h"

class KRParameterDate : public KRParameterController {
public:
    static std::shared_ptr<KRParameterDate> createDateFor(KRDocumentLink* document);
    ~KRParameterDate() override;

    std::string className() const override { return "KRParameterDate"; }
    std::string description() const override;
    std::string type() const override { return "Date"; }
    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    bool isDate() const override { return true; }
    // The raw count of seconds, so a difference of one day between two dates is 86400.
    double valueOfVariable() const override { return secondsInDate_; }
    std::optional<std::string> valueDescription() const override;

    // No undo.
    void setNumber(double seconds);
    // The undo target.
    void changeDate(double seconds);
    // The picker's continuous action.
    void dateChanged();
    // Takes the date from before the drag, not the one picked.
    void mouseWasReleased(double seconds);

    void finishConnections() override;
    void containingView() override;
    std::vector<RowLine> rowLines() override { return {{"Date", datePicker_}}; }
    void disconnectUI() override;
    bool hasConnectedUI() const override { return datePicker_ != nullptr; }
    const std::shared_ptr<platform::DatePicker>& datePicker() const { return datePicker_; }
    // Accepts null, which leaves the parameter without a picker. Otherwise the picker gets this
    // object as its target, a link that disconnectUI and the destructor undo.
    void connectDatePicker(const std::shared_ptr<platform::DatePicker>& picker);
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void show();

    // Null until a picker is connected, so code that uses it has to test it first.
    std::shared_ptr<platform::DatePicker> datePicker_;
    // A new parameter starts at 0, midnight on 1 January 1970 UTC.
    double secondsInDate_ = 0;
};
