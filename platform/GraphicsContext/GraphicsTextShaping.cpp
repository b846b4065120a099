#include "platform/GraphicsContext/GraphicsTextShaping.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <array>
#include <bitset>
#include <charconv>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsFontFace.h"

namespace platform::textshaping {

namespace {

class ThreadFontMap {
public:
    ~ThreadFontMap() {
        if (map_) g_object_unref(map_);
    }
    PangoFontMap* get() {
        if (!map_) map_ = pango_cairo_font_map_new();
        return map_;
    }

private:
    PangoFontMap* map_ = nullptr;
};

thread_local ThreadFontMap fontMap;

// A face as the shaper uses it: which printable ASCII characters it holds,
// asked once each.
struct FaceEntry {
    PangoFont* font = nullptr;
    std::bitset<128> asked, holds;
    bool holdsAll(const std::string& text) {
        for (unsigned char c : text) {
            if (!asked[c]) {
                asked[c] = true;
                holds[c] = pango_font_has_char(font, c);
            }
            if (!holds[c]) return false;
        }
        return true;
    }
};

// A pair's kerning: what it adds to the first glyph's advance, and the
// shift and advance it adds to the second glyph. Pairs add up along a text
// (a glyph between two pairs takes from both).
struct PairKerning {
    int firstWidth = 0, secondShift = 0, secondWidth = 0;
};
// What is known of a pair, in a table of its own (a byte a pair, which
// stays in the caches where the kerning would not): most pairs of a
// label's characters are not kerned at all.
enum PairState : int8_t { kUnknownPair, kPlainPair, kKernedPair, kUnusablePair };

// A face's printable ASCII for one script: each character shaped alone, and
// each pair of characters shaped when a text first holds it. A character
// is usable when it is one glyph of its own without offsets; a pair when
// its two glyphs are the characters' own, moved only along the line.
struct GlyphTable {
    static constexpr int kFirst = 0x20, kCount = 0x7f - 0x20;
    FaceEntry* face = nullptr;
    bool latin = false;
    // Each character's state in the pairs' terms (unknown; plain: usable;
    // unusable), a byte each as the pairs' are.
    std::array<PairState, kCount> character{};
    std::array<unsigned, kCount> glyph{};
    std::array<int, kCount> advance{};
    std::vector<PairState> pairs = std::vector<PairState>(size_t(kCount) * kCount, kUnknownPair);
    std::vector<PairKerning> kern = std::vector<PairKerning>(size_t(kCount) * kCount);
};

// At most this many shaped lines are kept; a drawing with more labels shapes
// the rest again when it draws them.
constexpr size_t kMostLines = 65536;
constexpr size_t kMostFaces = 256;

class ThreadShaper {
public:
    ~ThreadShaper() {
        releaseLines();
        releaseFaces();
        if (context_) g_object_unref(context_);
    }

    const ShapedLine* line(const std::string& text, const GraphicsFont& font) {
        if (!plain(text)) return nullptr;
        std::string key = faceKey(font);
        FaceEntry* face = faceFor(key, font);
        if (!face || !face->holdsAll(text)) return nullptr;
        key.push_back('\x1f');
        key += text;
        if (auto found = lines_.find(key); found != lines_.end()) return &found->second;
        if (lines_.size() >= kMostLines) releaseLines();
        ShapedLine shaped = composed(text, *face, font);
        if (!shaped.glyphs) shaped = shape(text, face->font, hasLetter(text));
        return &lines_.emplace(std::move(key), shaped).first->second;
    }

    bool glyphs(std::string_view text, const GraphicsFont& font, std::vector<PlainGlyph>& out, PangoFont** face) {
        if (text.empty()) return false;
        GlyphTable* table = tableFor(font, hasLetter(text));
        if (!table) return false;
        const size_t mark = out.size();
        if (!compose(text, *table, out)) {
            out.resize(mark);
            // Shaped as a whole once, and kept as a measured label is: it
            // is asked again when it is drawn.
            // (Shaping may let the faces and their tables go: the table is not used after it.)
            PangoFont* wanted = table->face->font;
            const ShapedLine* s = line(std::string(text), font);
            if (!s || s->font != wanted) return false;
            if (face) *face = s->font;
            for (int i = 0; i < s->glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& g = s->glyphs->glyphs[i];
                if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                    out.resize(mark);
                    return false;
                }
                out.push_back(PlainGlyph{g.glyph, g.geometry.width, g.geometry.x_offset, g.geometry.y_offset});
            }
            return true;
        }
        if (face) *face = table->face->font;
        return true;
    }

    void releaseLines() {
        for (auto& entry : lines_) pango_glyph_string_free(entry.second.glyphs);
        lines_.clear();
    }

    int liveContexts = 0;

private:
    // An ASCII letter among the bytes (as g_ascii_isalpha tells), every
    // byte looked at, eight at a time: a label's letter test costs about
    // as much as putting its glyphs together when done a byte at a time.
    static bool hasLetter(std::string_view text) {
        const char* p = text.data();
        const size_t n = text.size();
        if (n < 8) {
            bool found = false;
            for (const unsigned char c : text) found |= unsigned((c | 0x20) - 'a') < 26;
            return found;
        }
        // The last eight bytes overlap those before them where the length
        // is no multiple of eight.
        uint64_t letters = lettersAt(p + n - 8);
        for (size_t k = 0; k + 8 <= n; k += 8) letters |= lettersAt(p + k);
        return letters != 0;
    }
    // The high bit of each of the eight bytes at p that is an ASCII letter
    // (bytes from 0x80 on are none): each byte's sums stay within it.
    static uint64_t lettersAt(const char* p) {
        constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x80 * kOnes, kLow = 0x7f * kOnes;
        uint64_t v;
        std::memcpy(&v, p, 8);
        v |= 0x20 * kOnes;  // upper case as lower
        const uint64_t w = v & kLow;
        const uint64_t fromA = w + (0x80 - 'a') * kOnes, pastZ = w + (0x80 - 'z' - 1) * kOnes;
        return fromA & ~pastZ & ~v & kHigh;
    }

    GlyphTable* tableFor(const GraphicsFont& font, bool latin) {
        // A run of labels asks for the same font label after label: the
        // last table of each kind is found again without making its key.
        Recent& recent = recent_[latin ? 1 : 0];
        if (recent.table && shapedAlike(*recent.font, font)) return recent.table;
        GlyphTable* table = findTable(font, latin);
        if (table) recent = Recent{table, font};
        return table;
    }

    GlyphTable* findTable(const GraphicsFont& font, bool latin) {
        std::string key = faceKey(font);
        FaceEntry* face = faceFor(key, font);
        if (!face) return nullptr;
        key.push_back(latin ? 'L' : 'C');
        auto found = tables_.find(key);
        if (found == tables_.end()) {
            auto table = std::make_unique<GlyphTable>();
            table->face = face;
            table->latin = latin;
            found = tables_.emplace(std::move(key), std::move(table)).first;
        }
        return found->second.get();
    }

    // A character asked for the first time: shaped alone.
    [[gnu::noinline]] bool learnGlyph(GlyphTable& t, int i) {
        t.character[size_t(i)] = kUnusablePair;
        const std::string one(1, char(GlyphTable::kFirst + i));
        if (t.face->holdsAll(one)) {
            ShapedLine s = shape(one, t.face->font, t.latin);
            const PangoGlyphInfo* g = s.glyphs->glyphs;
            if (s.glyphs->num_glyphs == 1 && !(g[0].glyph & PANGO_GLYPH_UNKNOWN_FLAG) && g[0].geometry.x_offset == 0 &&
                g[0].geometry.y_offset == 0) {
                t.character[size_t(i)] = kPlainPair;
                t.glyph[size_t(i)] = g[0].glyph;
                t.advance[size_t(i)] = g[0].geometry.width;
            }
            pango_glyph_string_free(s.glyphs);
        }
        return t.character[size_t(i)] == kPlainPair;
    }

    // A pair met for the first time: shaped as the two characters.
    [[gnu::noinline]] PairState learnPair(GlyphTable& t, int a, int b) {
        PairKerning& k = t.kern[size_t(a) * GlyphTable::kCount + size_t(b)];
        const char pair[2] = {char(GlyphTable::kFirst + a), char(GlyphTable::kFirst + b)};
        ShapedLine s = shape(std::string(pair, 2), t.face->font, t.latin);
        const PangoGlyphInfo* g = s.glyphs->glyphs;
        const bool kept = s.glyphs->num_glyphs == 2 && g[0].glyph == t.glyph[size_t(a)] &&
                          g[1].glyph == t.glyph[size_t(b)] && g[0].geometry.x_offset == 0 &&
                          g[0].geometry.y_offset == 0 && g[1].geometry.y_offset == 0;
        if (kept) {
            k.firstWidth = g[0].geometry.width - t.advance[size_t(a)];
            k.secondShift = g[1].geometry.x_offset;
            k.secondWidth = g[1].geometry.width - t.advance[size_t(b)];
        }
        pango_glyph_string_free(s.glyphs);
        PairState& state = t.pairs[size_t(a) * GlyphTable::kCount + size_t(b)];
        if (!kept) state = kUnusablePair;
        else if (k.firstWidth == 0 && k.secondShift == 0 && k.secondWidth == 0) state = kPlainPair;
        else state = kKernedPair;
        return state;
    }

    // The text's glyphs, one a character, handed to `put` in order: the
    // glyph, what its pair with the glyph before adds to that glyph's
    // advance, its shift along the line and its advance. False where it
    // cannot be put together (some glyphs may have been handed on).
    // (The table's arrays are read through pointers of the loop's own,
    // which what `put` stores cannot change; a character or pair learnt
    // meanwhile changes their contents only.)
    template <class Put>
    bool composeWith(std::string_view text, GlyphTable& t, Put&& put) {
        const PairState* const characters = t.character.data();
        const PairState* const pairs = t.pairs.data();
        const unsigned* const glyphs = t.glyph.data();
        const int* const advances = t.advance.data();
        size_t previous = SIZE_MAX;
        for (const unsigned char c : text) {
            const size_t i = size_t(c) - GlyphTable::kFirst;
            if (i >= size_t(GlyphTable::kCount)) return false;
            if (characters[i] != kPlainPair && (characters[i] != kUnknownPair || !learnGlyph(t, int(i)))) return false;
            int before = 0, shift = 0, width = advances[i];
            if (previous != SIZE_MAX) {
                PairState state = pairs[previous * GlyphTable::kCount + i];
                if (state != kPlainPair) {
                    if (state == kUnknownPair) state = learnPair(t, int(previous), int(i));
                    if (state == kUnusablePair) return false;
                    if (state == kKernedPair) {
                        const PairKerning& k = t.kern[previous * GlyphTable::kCount + i];
                        before = k.firstWidth, shift = k.secondShift, width += k.secondWidth;
                    }
                }
            }
            put(glyphs[i], before, shift, width);
            previous = i;
        }
        return true;
    }

    // The text's glyphs after those in `out`. Where it cannot be put
    // together `out` is left longer, with no meaning past what it held: the
    // callers cut it back. (Sized once, not glyph by glyph: labels of a run
    // are put together a million glyphs at a time.)
    bool compose(std::string_view text, GlyphTable& t, std::vector<PlainGlyph>& out) {
        const size_t mark = out.size();
        out.resize(mark + text.size());
        PlainGlyph* next = out.data() + mark;
        return composeWith(text, t, [&next](unsigned glyph, int before, int shift, int width) {
            if (before) next[-1].width += before;  // only a glyph after another is kerned
            *next++ = PlainGlyph{glyph, width, shift, 0};
        });
    }

public:
    // The text's glyphs as glyphs of a run's label, one a byte from `next` on.
    bool placed(std::string_view text, const GraphicsFont& font, uint32_t label, PlacedGlyph* next,
                PangoFont** face) {
        if (text.empty()) return false;
        GlyphTable* table = tableFor(font, hasLetter(text));
        if (!table) return false;
        int64_t pen = 0;
        bool fits = true;
        const bool composed = composeWith(text, *table, [&](unsigned glyph, int before, int shift, int width) {
            pen += before;
            const int64_t advance = pen + shift;
            fits = fits && advance >= INT32_MIN && advance <= INT32_MAX;
            *next++ = PlacedGlyph{glyph, label, int32_t(advance), 0};
            pen += width;
        });
        if (!composed || !fits) return false;
        if (face) *face = table->face->font;
        return true;
    }

    // The text's advance, put together as `glyphs` puts it, into `width`.
    bool advance(std::string_view text, const GraphicsFont& font, long& width) {
        if (text.empty()) return false;
        GlyphTable* table = tableFor(font, hasLetter(text));
        if (!table) return false;
        long sum = 0;
        if (!composeWith(text, *table, [&sum](unsigned, int before, int, int advance) { sum += before + advance; }))
            return false;
        width = sum;
        return true;
    }

private:

    // The line put together from its characters' glyphs; no glyphs when it cannot be.
    ShapedLine composed(const std::string& text, FaceEntry& face, const GraphicsFont& font) {
        ShapedLine shaped;
        GlyphTable* table = tableFor(font, hasLetter(text));
        scratch_.clear();
        if (!table || table->face != &face || !compose(text, *table, scratch_)) return shaped;
        shaped.font = face.font;
        shaped.glyphs = pango_glyph_string_new();
        pango_glyph_string_set_size(shaped.glyphs, int(scratch_.size()));
        for (size_t i = 0; i < scratch_.size(); ++i) {
            PangoGlyphInfo& g = shaped.glyphs->glyphs[i];
            g.glyph = scratch_[i].glyph;
            g.geometry.width = scratch_[i].width;
            g.geometry.x_offset = scratch_[i].xOffset;
            g.geometry.y_offset = 0;
            g.attr.is_cluster_start = 1;
            shaped.glyphs->log_clusters[i] = int(i);
        }
        pango_glyph_string_extents(shaped.glyphs, face.font, &shaped.ink, &shaped.logical);
        return shaped;
    }

    static bool plain(const std::string& text) {
        if (text.empty()) return false;
        for (unsigned char c : text)
            if (c < 0x20 || c > 0x7e) return false;
        return true;
    }

    static std::string faceKey(const GraphicsFont& font) {
        const GraphicsFontFace& face = font.face();
        std::string key = face.family;
        char buffer[64];
        char* end = buffer;
        for (int n : {face.weight, face.slant, face.width}) {
            *end++ = '\x1f';
            end = std::to_chars(end, buffer + sizeof buffer, n).ptr;
        }
        *end++ = '\x1f';
        end = std::to_chars(end, buffer + sizeof buffer, font.pointSize()).ptr;
        key.append(buffer, end);
        return key;
    }

    FaceEntry* faceFor(const std::string& key, const GraphicsFont& font) {
        if (auto found = faces_.find(key); found != faces_.end()) return &found->second;
        if (faces_.size() >= kMostFaces) {
            releaseLines();  // lines point at their faces
            releaseFaces();
        }
        if (!context_) context_ = newUnhintedContext();
        PangoFontDescription* d = descriptionFor(font);
        PangoFont* loaded = pango_context_load_font(context_, d);
        pango_font_description_free(d);
        if (!loaded) return nullptr;
        FaceEntry entry;
        entry.font = loaded;
        return &faces_.emplace(key, entry).first->second;
    }

    void releaseFaces() {
        for (Recent& r : recent_) r = Recent{};
        tables_.clear();  // tables point at their faces
        for (auto& entry : faces_) g_object_unref(entry.second.font);
        faces_.clear();
    }

    // As the layout's itemizer would: text with a letter is Latin, digits
    // and signs alone are common to every script.
    ShapedLine shape(const std::string& text, PangoFont* font, bool letter) {
        PangoAnalysis analysis;
        std::memset(&analysis, 0, sizeof analysis);
        analysis.font = font;
        analysis.level = 0;
        analysis.gravity = PANGO_GRAVITY_SOUTH;
        analysis.script = letter ? PANGO_SCRIPT_LATIN : PANGO_SCRIPT_COMMON;
        analysis.language = pango_context_get_language(context_);
        ShapedLine shaped;
        shaped.font = font;
        shaped.glyphs = pango_glyph_string_new();
        const int length = static_cast<int>(text.size());
        pango_shape_with_flags(text.data(), length, text.data(), length, &analysis, shaped.glyphs, PANGO_SHAPE_NONE);
        pango_glyph_string_extents(shaped.glyphs, font, &shaped.ink, &shaped.logical);
        return shaped;
    }

    // The table last found for a font, without and with letters.
    struct Recent {
        GlyphTable* table = nullptr;
        std::optional<GraphicsFont> font;  // set with the table
    };
    Recent recent_[2];
    PangoContext* context_ = nullptr;
    std::unordered_map<std::string, FaceEntry> faces_;
    std::unordered_map<std::string, ShapedLine> lines_;
    std::unordered_map<std::string, std::unique_ptr<GlyphTable>> tables_;
    std::vector<PlainGlyph> scratch_;
};

thread_local ThreadShaper shaper;

}  // namespace

PangoFontMap* threadFontMap() { return fontMap.get(); }

void awaitFontConfiguration() {
    if (PangoFontMap* map = threadFontMap(); PANGO_IS_FC_FONT_MAP(map))
        pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(map));  // waits for pango's reading
    FcInit();  // read here when pango's map is of another kind
}

PangoContext* newUnhintedContext() {
    PangoContext* context = pango_font_map_create_context(threadFontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

PangoFontDescription* descriptionFor(const GraphicsFont& font) {
    const GraphicsFontFace& face = font.face();
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, face.family.c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(FcWeightToOpenType(face.weight)));
    pango_font_description_set_style(d, face.slant == 0     ? PANGO_STYLE_NORMAL
                                        : face.slant == 100 ? PANGO_STYLE_ITALIC
                                                            : PANGO_STYLE_OBLIQUE);
    PangoStretch stretch = PANGO_STRETCH_NORMAL;
    if (face.width <= 75) stretch = PANGO_STRETCH_CONDENSED;
    else if (face.width < 100) stretch = PANGO_STRETCH_SEMI_CONDENSED;
    else if (face.width > 100) stretch = PANGO_STRETCH_EXPANDED;
    pango_font_description_set_stretch(d, stretch);
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    return d;
}

const ShapedLine* plainLine(const std::string& text, const GraphicsFont& font) { return shaper.line(text, font); }

bool plainGlyphs(std::string_view text, const GraphicsFont& font, std::vector<PlainGlyph>& out, PangoFont** face) {
    return shaper.glyphs(text, font, out, face);
}

bool placedGlyphs(std::string_view text, const GraphicsFont& font, uint32_t label, PlacedGlyphList& out,
                  PangoFont** face) {
    const size_t mark = out.size();
    out.resize(mark + text.size());
    if (shaper.placed(text, font, label, out.data() + mark, face)) return true;
    out.resize(mark);
    return false;
}

bool placedGlyphsAt(std::string_view text, const GraphicsFont& font, uint32_t label, PlacedGlyph* out,
                    PangoFont** face) {
    return shaper.placed(text, font, label, out, face);
}

bool shapedAlike(const GraphicsFont& a, const GraphicsFont& b) {
    if (a.pointSize() != b.pointSize()) return false;
    const GraphicsFontFace &f = a.face(), &g = b.face();
    return &f == &g || (f.weight == g.weight && f.slant == g.slant && f.width == g.width && f.family == g.family);
}

std::optional<long> composedAdvance(std::string_view text, const GraphicsFont& font) {
    long width = 0;
    if (!shaper.advance(text, font, width)) return std::nullopt;
    return width;
}

void contextCreated() { ++shaper.liveContexts; }

void contextDestroyed() {
    if (--shaper.liveContexts <= 0) {
        shaper.liveContexts = 0;
        shaper.releaseLines();
    }
}

}  // namespace platform::textshaping
