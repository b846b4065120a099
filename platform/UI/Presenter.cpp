/*
 * Holds the single presenter pointer, null until one is set.
 */
#include "platform/UI/Presenter.h"

namespace platform {

namespace {
Presenter* presenter = nullptr;
}

Presenter* Presenter::current() { return presenter; }

void Presenter::setCurrent(Presenter* p) { presenter = p; }

}  // namespace platform
