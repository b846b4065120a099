#pragma once
// The settings panels that kinds of commands make for themselves, found by
// the command's row when it opens. Each kind adds its maker once (at start,
// from the file that builds its panel); a maker answers the panel of a
// command of its kind (made on demand), and none for other commands.
#include <functional>
#include <memory>
#include <vector>

class DataDrawingCommand;
namespace platform {
class View;
}

class KRKindSettingsPanels {
public:
    using Maker = std::function<std::shared_ptr<platform::View>(DataDrawingCommand&)>;

    static bool add(Maker maker) {
        makers().push_back(std::move(maker));
        return true;
    }
    static std::shared_ptr<platform::View> panelFor(DataDrawingCommand& command) {
        for (const Maker& maker : makers())
            if (std::shared_ptr<platform::View> panel = maker(command)) return panel;
        return nullptr;
    }
    // The panel of a command of the kind K, made by its containingView().
    template <class K>
    static bool addKind() {
        return add([](DataDrawingCommand& command) -> std::shared_ptr<platform::View> {
            auto* kind = dynamic_cast<K*>(&command);
            if (!kind) return nullptr;
            kind->containingView();
            return kind->panelView();
        });
    }

private:
    static std::vector<Maker>& makers() {
        static std::vector<Maker> all;
        return all;
    }
};
