#pragma once
// One mask row of a region command: a name and a plot or points command.
// Its derived column marks, for every point of that command, whether the
// point lies inside the region ("Values" 1 or 0, "Mask" 1 where the row has
// a point). The last result is kept with the inputs it was computed from and
// handed out again while none of them changed.
//
// Saved as {"Mask Points Command": the selector's form, "Mask Name": the name}.
#include <memory>
#include <optional>
#include <string>

#include "app/DrawCenters/Shared/KRDerivedColumn.h"
#include "app/DrawCenters/Shared/KRDerivedDataGuard.h"
#include "app/InputControllers/KRInputController.h"
#include "shared/Classes/VQBoundingRange.h"

class KRDrawingCommandSelector;
class KRRegionCommand;
class KRTextInputController;

class KRRegionCommand_SingleMask : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRRegionCommand_SingleMask>;
    static constexpr const char* kEmptyName = "Name can not be empty";
    static constexpr const char* kNameTaken = "Names have to be unique";

    static Ptr createNewFor(KRRegionCommand* region);
    explicit KRRegionCommand_SingleMask(KRRegionCommand* region);
    ~KRRegionCommand_SingleMask() override;
    std::string className() const override { return "KRRegionCommand_SingleMask"; }

    KRRegionCommand* parent() const { return parent_; }
    KRDrawingCommandSelector& maskPointsCommand() const { return *maskPointsCommand_; }
    KRTextInputController& maskName() const { return *maskName_; }
    std::string columnName() const;
    void setColumnNameDuringCreation(const std::string& name);
    bool somethingSelected() const;
    // Empty names and names of other rows are refused with their reason.
    bool allowName(const std::string& text, std::string* reason) const;

    void setDocument(KRDocumentLink* document) override;
    bool answers(KROwnerQuestion question) const override;
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;

    // The column; empty (no cells) for missing inputs, circular while the row computes.
    KRDerivedColumn derivedColumn();

private:
    struct Cache {
        int64_t serial;
        bool xLog, yLog;
        double xmin, xmax, ymin, ymax, f;
        int32_t type;
        KRDerivedColumn returned;
    };
    KRDerivedColumn compute();

    KRRegionCommand* parent_;
    std::shared_ptr<KRDrawingCommandSelector> maskPointsCommand_;
    std::shared_ptr<KRTextInputController> maskName_;
    KRDerivedDataGuard lockForDerivedData_;
    std::optional<Cache> cachedMask_;
};
