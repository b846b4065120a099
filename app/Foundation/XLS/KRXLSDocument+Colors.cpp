// Colour values of workbooks: the fixed palette of indexes 8 to 65 and the
// automatic colours, else packed red, green and blue.
#include <map>
#include <mutex>

#include "app/Foundation/XLS/KRXLSDocument.h"

namespace {

struct Components {
    double r, g, b;
};

// Fractions other than 0.5 and 0.75 are single-precision values widened,
// as the palette was first written down.
constexpr double f(double v) { return double(float(v)); }

// Sets `c` and returns true for a listed value; otherwise leaves `c` alone and returns false, and
// the caller unpacks the value instead. Every value from 8 to 65 is listed, while 1 to 7 are not
// and count as packed colours.
bool paletteColor(int value, Components& c) {
    switch (value) {
    case 8: case 64: c = {0, 0, 0}; return true;
    case 9: case 65: c = {1, 1, 1}; return true;
    case 10: c = {1, 0, 0}; return true;
    case 11: c = {0, 1, 0}; return true;
    case 12: c = {0, 0, 1}; return true;
    case 13: c = {1, 1, 0}; return true;
    case 14: case 33: c = {1, 0, 1}; return true;
    case 15: case 35: c = {0, 1, 1}; return true;
    // Exactly 0.5, while 37 uses 128/255, about 0.50196. The pairs 16 and 37, 18 and 32, 20 and
    // 36, 21 and 38 look alike but differ, so they can't share a case as 14 and 33 do.
    case 16: c = {0.5, 0, 0}; return true;
    case 17: c = {0, 0.5, 0}; return true;
    case 18: c = {0, 0, 0.5}; return true;
    case 19: c = {0.5, 0.5, 0}; return true;
    case 20: c = {0.5, 0, 0.5}; return true;
    case 21: c = {0, 0.5, 0.5}; return true;
    case 22: c = {0.75, 0.75, 0.75}; return true;
    case 23: case 24: c = {0.5, 0.5, 0.5}; return true;
    case 25: case 61: c = {f(0.6), f(0.2), f(0.4)}; return true;
    case 26: c = {1, 1, f(0.8)}; return true;
    case 27: case 41: c = {f(0.8), 1, 1}; return true;
    case 28: c = {f(0.4), 0, f(0.4)}; return true;
    case 29: c = {1, f(128 / 255.0), f(128 / 255.0)}; return true;
    case 30: c = {0, f(0.4), f(0.8)}; return true;
    case 31: c = {f(0.8), f(0.8), 1}; return true;
    case 32: c = {0, 0, f(128 / 255.0)}; return true;
    case 34: c = {1, 1, 0}; return true;
    case 36: c = {f(128 / 255.0), 0, f(128 / 255.0)}; return true;
    case 37: c = {f(128 / 255.0), 0, 0}; return true;
    case 38: c = {0, f(128 / 255.0), f(128 / 255.0)}; return true;
    case 39: c = {0, 0, 1}; return true;
    case 40: c = {0, f(0.8), 1}; return true;
    case 42: c = {f(0.8), 1, f(0.8)}; return true;
    case 43: c = {1, 1, f(0.6)}; return true;
    case 44: c = {f(0.6), f(0.8), 1}; return true;
    case 45: c = {1, f(0.6), f(0.8)}; return true;
    case 46: c = {f(0.8), f(0.6), 1}; return true;
    case 47: c = {1, f(0.8), f(0.6)}; return true;
    case 48: c = {f(0.2), f(0.4), 1}; return true;
    case 49: c = {f(0.2), f(0.8), f(0.8)}; return true;
    case 50: c = {f(0.6), f(0.8), 0}; return true;
    case 51: c = {1, f(0.8), 0}; return true;
    case 52: c = {1, f(0.6), 0}; return true;
    case 53: c = {1, f(0.4), 0}; return true;
    case 54: c = {f(0.4), f(0.4), f(0.6)}; return true;
    case 55: c = {f(150 / 255.0), f(150 / 255.0), f(150 / 255.0)}; return true;
    case 56: c = {0, f(0.2), f(0.4)}; return true;
    case 57: c = {f(0.2), f(0.6), f(0.4)}; return true;
    case 58: c = {0, f(0.2), 0}; return true;
    case 59: c = {f(0.2), f(0.2), 0}; return true;
    case 60: c = {f(0.6), f(0.2), 0}; return true;
    case 62: c = {f(0.2), f(0.2), f(0.6)}; return true;
    case 63: c = {f(0.2), f(0.2), f(0.2)}; return true;
    // Without this case both values would be unpacked as packed colours instead of giving mid
    // grey.
    case 81: case 32767: c = {0.5, 0.5, 0.5}; return true;
    default: return false;
    }
}

}  // namespace

VQColor KRXLSDocument::colorFromDefaultIsWhite(int value, bool defaultIsWhite) {
    // Returning before the cache keeps `defaultIsWhite` out of its key: the one result that
    // depends on the flag is never stored.
    if (value <= 0) return defaultIsWhite ? VQColor::rgb(1, 1, 1) : VQColor::rgb(0, 0, 0);
    // Colours are made once per value for the whole process.
    static std::mutex lock;
    static std::map<int, VQColor> cache;
    // Held from lookup to insertion, so two threads can't change the map at once. The colour is
    // returned by value, so the caller holds nothing that refers into the map once the lock is
    // released.
    std::lock_guard guard(lock);
    if (auto at = cache.find(value); at != cache.end()) return at->second;
    Components c{};
    if (!paletteColor(value, c)) {
        int r = 0, g = 0, b = 0;
        platform::Spreadsheet::unpackColor(value, r, g, b);
        // The double divisor avoids integer division, which would turn every component below 255
        // into 0. A component of 51 becomes 0.2 in double precision, slightly different from the
        // palette's widened f(0.2).
        c = {r / 255.0, g / 255.0, b / 255.0};
    }
    VQColor color = VQColor::rgb(c.r, c.g, c.b);
    cache.emplace(value, color);
    return color;
}
