#pragma once
// A new control or view of the given kind, placed at the frame inside a
// view: how code that lays out a panel without a layout file adds its parts.
#include <memory>

#include "platform/UI/View.h"

namespace platform {

template <class T>
std::shared_ptr<T> addPlacedSubview(View& into, const GraphicsRect& frame) {
    auto view = std::make_shared<T>();
    view->setFrame(frame);
    into.addSubview(view);
    return view;
}

}  // namespace platform
