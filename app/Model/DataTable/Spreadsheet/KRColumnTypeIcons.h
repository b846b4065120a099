#pragma once
// The pictures the title strip shows in the top-right corner of a title, by
// column type: a small rounded badge in the colour of what the column holds
// (numbers blue, texts green, dates orange, meshes purple) with a white mark
// for where the values come from (typed in as texts or dates, stored as
// binary numbers, computed, a data store, a database, a JSON document, a
// data file). The standard number column and the row numbers get none, so
// the common case stays plain.
#include <map>
#include <memory>
#include <string>

namespace platform {
class BitmapImage;
}

struct KRColumnTypeIcons {
    // The badge's size in points; the pictures hold twice as many pixels.
    static constexpr double kSize = 10;
    static constexpr int kPixelsPerPoint = 2;
    using Table = std::map<std::string, std::shared_ptr<platform::BitmapImage>>;
    // Every type with a picture, drawn anew (the strip keeps the table it is given).
    static Table make();
};
