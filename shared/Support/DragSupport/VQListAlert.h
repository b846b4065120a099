#pragma once
// Where the lists show a short reason next to a view (a refused drag, drop
// or deletion): the application's floating alert, which lives above this
// library and installs itself at start-up. Without it the reason goes to
// the message centre, so it is never lost. Main thread only.
#include <functional>
#include <string>

namespace platform {
class View;
}

class VQListAlert {
public:
    using Presenter = std::function<void(const std::string& text, const platform::View* view)>;

    static void setPresenter(Presenter presenter);
    static void show(const std::string& text, const platform::View* view);
};
