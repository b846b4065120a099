/*
 * Keeps a table from names to sizes and drawing functions, which add() fills and size() and draw()
 * look up.
 */
#include "platform/UI/MenuPictures.h"

#include <map>
#include <utility>

namespace platform {

namespace {
struct Entry {
    GraphicsSize size;
    MenuPictures::Draw draw;
};
// The table is built on first use, so add() works even while other files' statics are still being
// set up.
std::map<std::string, Entry>& pictures() {
    static std::map<std::string, Entry> all;
    return all;
}
}  // namespace

void MenuPictures::add(const std::string& name, GraphicsSize size, Draw draw) {
    // Entries without a function are turned away here, so draw() can call what it finds untested.
    if (name.empty() || !draw) return;
    pictures()[name] = {size, std::move(draw)};
}

std::optional<GraphicsSize> MenuPictures::size(const std::string& name) {
    auto found = pictures().find(name);
    if (found == pictures().end()) return std::nullopt;
    return found->second.size;
}

bool MenuPictures::draw(GraphicsContext& context, const std::string& name, const GraphicsRect& box) {
    auto found = pictures().find(name);
    if (found == pictures().end()) return false;
    found->second.draw(context, box);
    return true;
}

}  // namespace platform
