#pragma once
// The icon area of a command's row in the command list: the icon the
// command draws of itself from its settings where it draws one (a 32 by 32
// drawing, scaled to the area), else the picture of its kind
// (KRCommandIcons); drawn in the area's bounds.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/UI/View.h"

class VQDrawingGroup;

class KRCommandRowIcon : public platform::View {
public:
    using OwnIcon = std::function<std::shared_ptr<VQDrawingGroup>()>;
    KRCommandRowIcon(std::string type, OwnIcon own) : type_(std::move(type)), own_(std::move(own)) {}
    const std::string& type() const { return type_; }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // A drawing made in a square of `side` points, scaled to fit the box and centred in it.
    static void drawFitted(platform::GraphicsContext& context, const VQDrawingGroup& drawing, double side,
                           const platform::GraphicsRect& box);

private:
    std::string type_;
    OwnIcon own_;
};
