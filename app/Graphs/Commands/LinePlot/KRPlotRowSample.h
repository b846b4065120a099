#pragma once
// The legend sample of one row of a multi-column plot beside its heading's
// buttons: the row's line and marker as the legend draws them (the row's
// 20 by 20 image), fitted into the view's bounds.
#include <functional>
#include <memory>
#include <utility>

#include "platform/UI/View.h"

class VQDrawingGroup;

class KRPlotRowSample : public platform::View {
public:
    using Sample = std::function<std::shared_ptr<VQDrawingGroup>()>;
    explicit KRPlotRowSample(Sample sample) : sample_(std::move(sample)) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    Sample sample_;
};
