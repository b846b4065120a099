#pragma once
// A drawing command as the settings and the document's questions see it: a
// node of the dependency graph that owns settings (it answers the owner
// questions, among them the graph it is drawn in), with the identity, kind
// and icon that menus of commands show. The command base answers it; it sits
// above the settings, which know commands only through this class.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/PropertyList/PropertyList.h"

class VQDoubleArrayContainer;

class KRCommandLink : public KRDependencyBase,
                      public KRInputOwner,
                      public KRMiniPanelTarget,
                      public KRMiniPanelController {
public:
    static constexpr double kMiniPanelIconHeight = 24;

    // Unchanged for the command's life (process-wide counter).
    virtual int64_t serialNumber() const = 0;
    // The stored "Type" that selects the class when a list is read.
    virtual std::string type() const = 0;
    // The name the user gave; empty without one.
    virtual const std::string& name() const = 0;
    // The name as lists show it: the user's name, else what the command is.
    virtual std::string commandName() const = 0;
    // 0 a command, 1 a group opener, 2 a group closer.
    virtual int collapserType() const = 0;
    // The name of the command's list icon, shown at the given height.
    virtual std::string imageWithHeight(double height) const = 0;
    // The y axis the command is drawn against (0 the main axis).
    virtual int64_t whichYAxis() const { return 0; }
    // The numbers the command offers to variables (an empty name stands for
    // a separator of a menu), and one of them: {"Number", "Is Date"}, or
    // {"Circular"} or {"Why Invalid": text} without one; none for a name it
    // does not offer.
    virtual std::vector<std::string> numericalValueNames() { return {}; }
    virtual std::optional<platform::PropertyList> numericalValueFor(const std::string& name) { return std::nullopt; }
    // The function the command draws, at the x values, for a column that
    // asks for them; none for a command that draws no function of x, while
    // it has no valid function, or while another caller is computing.
    virtual std::shared_ptr<VQDoubleArrayContainer> computeValuesAt(const std::shared_ptr<VQDoubleArrayContainer>& x) {
        return nullptr;
    }

    // The mini panel: the kinds build their compact views; the base shows none.
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override {}
    void disconnectFromMiniView() override {}
    // Its icon in the panel, and choosing it there selects it in its graph.
    std::optional<std::string> image() override { return imageWithHeight(kMiniPanelIconHeight); }
    bool answersSelect() const override { return true; }
    void select() override;
};
