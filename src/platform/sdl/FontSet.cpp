// Font picking by script, lazy opening per size, and drawing one line of mixed-direction text.
#include "platform/sdl/FontSet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/Log.h"
#include "platform/sdl/TextRuns.h"

namespace plat {
namespace {
// Each open size costs a FreeType face; past this many we close them all and reopen on demand
// (the text textures already made do not need them).
constexpr size_t kMaxOpenFonts = 48;
}  // namespace

// Indexed by Face, so the rows must stay in the enum's order. The CJK rows name one collection and
// differ in the index: CjkKr is face 1 of NotoSansCJK-Bold.ttc, but face 0 of its own
// NotoSansCJKkr-Bold.otf.
const std::array<FontSet::FaceFile, FontSet::kFaceCount> FontSet::kFiles = {{
    {"Comfortaa-Bold.ttf", "Comfortaa-Regular.ttf", 0},
    {"NotoSans-Bold.ttf", "NotoSans-Regular.ttf", 0},
    {"NotoSansArabic-Bold.ttf", "NotoSansArabic-Regular.ttf", 0},
    {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc", 0, "NotoSansCJKjp-Bold.otf",
     "NotoSansCJKjp-Regular.otf"},
    {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc", 1, "NotoSansCJKkr-Bold.otf",
     "NotoSansCJKkr-Regular.otf"},
    {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc", 2, "NotoSansCJKsc-Bold.otf",
     "NotoSansCJKsc-Regular.otf"},
}};

std::vector<std::string> FontSet::DefaultFolders() {
    return {"/usr/share/fonts/truetype/comfortaa", "/usr/share/fonts/truetype/noto",
            "/usr/share/fonts/opentype/noto"};
}

FontSet::FontSet(std::vector<std::string> folders) : folders_(std::move(folders)) {
    // A failed start leaves the object usable: Open then returns nullptr, RenderLine gives
    // nullptr, MeasureLine 0 and LineHeight the clamped pixel size.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_)
        eng::Log::Error(std::string("fonts: TTF_Init failed, no text will be drawn: ") + TTF_GetError());
}

FontSet::~FontSet() {
    // The fonts must be closed while SDL_ttf is still running; left to the member's own destructor
    // they would be closed after TTF_Quit.
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

std::string FontSet::FindFile(Face face, bool bold, bool quiet) {
    const auto key = std::make_pair(static_cast<int>(face), bold);
    // Misses are remembered as "" too, so the folders are searched once per face and weight.
    if (const auto it = paths_.find(key); it != paths_.end()) return it->second;
    const FaceFile& f = kFiles[face];
    // The face's own file first, then the collection; a missing weight falls back to the other weight.
    const char* names[4] = {bold ? f.ownBold : f.ownRegular, bold ? f.ownRegular : f.ownBold,
                            bold ? f.bold : f.regular, bold ? f.regular : f.bold};
    std::string found;
    int index = f.index;
    // The name outranks the folder: a face's own file in the last folder wins over the collection
    // in the first.
    for (int n = 0; n < 4 && found.empty(); ++n) {
        if (!names[n]) continue;
        for (const std::string& folder : folders_) {
            // The error_code overload makes an unreadable folder count as "not here" instead of
            // throwing.
            std::error_code ec;
            const std::filesystem::path p = std::filesystem::path(folder) / names[n];
            if (std::filesystem::is_regular_file(p, ec)) {
                found = p.string();
                // Names 0 and 1 are single-face files, so their index is 0; only a collection uses
                // the table's index, such as 2 for CjkSc.
                index = n < 2 ? 0 : f.index;
                break;
            }
        }
    }
    indices_[key] = index;
    if (found.empty() && !quiet) {
        // The three CJK faces share one file: say so once per file, not per face.
        bool logged = false;
        // This key is not in paths_ yet, so an empty entry found here belongs to another face that
        // shares the collection name and weight.
        for (const auto& [k, v] : paths_)
            if (v.empty() && std::string_view(kFiles[k.first].bold) == f.bold && k.second == bold)
                logged = true;
        if (!logged) {
            std::string where;
            for (const std::string& folder : folders_) where += (where.empty() ? "" : ", ") + folder;
            eng::Log::Warning(std::string("fonts: ") + names[2] + " not found in [" + where +
                              "]; text needing it is not drawn");
        }
    }
    paths_[key] = found;
    return found;
}

TTF_Font* FontSet::Open(Face face, int px, bool bold, bool rtl) {
    if (!ttfReady_) return nullptr;
    // Clamped before the key is built, so sizes 600 and 512 share one cached font.
    px = std::clamp(px, 1, kMaxPx);
    const std::string path = FindFile(face, bold);
    if (path.empty()) return nullptr;
    const auto key = std::make_tuple(static_cast<int>(face), bold, px);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        // This closes every font handed out earlier, so callers must finish with one font before
        // they ask for another.
        if (fonts_.size() >= kMaxOpenFonts) fonts_.clear();
        SdlPtr<TTF_Font> font(
            TTF_OpenFontIndex(path.c_str(), px, indices_[std::make_pair(static_cast<int>(face), bold)]));
        if (!font) {
            eng::Log::Warning("fonts: cannot open " + path + ": " + TTF_GetError());
            // Marking the file as missing stops further attempts and warnings, and lets PickFace
            // turn to another face next time.
            paths_[std::make_pair(static_cast<int>(face), bold)] = "";
            return nullptr;
        }
        if (face == Arabic) TTF_SetFontScriptName(font.get(), "Arab");
        it = fonts_.emplace(key, std::move(font)).first;
    }
    // Set on each call because the cache key has no direction: one cached font serves both
    // left-to-right and right-to-left runs.
    TTF_SetFontDirection(it->second.get(), rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return it->second.get();
}

bool FontSet::Covers(Face face, bool bold, const std::string& utf8) {
    // One probe size is enough, since the glyphs a font file holds do not depend on the size it is
    // opened at.
    TTF_Font* font = Open(face, kProbePx, bold, false);
    if (!font) return false;
    for (const CodePoint& cp : DecodeUtf8(utf8))
        if (!IsBlank(cp.value) && !TTF_GlyphIsProvided32(font, cp.value)) return false;
    return true;
}

void FontSet::NoteMissingGlyphs(TTF_Font* font, const std::string& utf8) {
    for (const CodePoint& cp : DecodeUtf8(utf8)) {
        if (cp.value < 0x80 || IsBlank(cp.value) || TTF_GlyphIsProvided32(font, cp.value)) continue;
        // The set is keyed by code point alone, so a character is reported once whatever the face,
        // weight or size.
        if (!reportedMissing_.insert(cp.value).second) continue;
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp.value));
        eng::Log::Warning(std::string("fonts: no glyph for ") + hex + " in \"" + utf8 + "\"");
    }
}

FontSet::Face FontSet::PickFace(const std::string& utf8, bool bold) {
    bool arabic = false, kana = false, hangul = false, han = false;
    for (const CodePoint& cp : DecodeUtf8(utf8)) {
        arabic |= IsArabicScript(cp.value);
        kana |= IsKana(cp.value);
        hangul |= IsHangul(cp.value);
        han |= IsHan(cp.value);
    }
    Face face = Rounded;
    // One character decides for the whole string, in this order. Han mixed with kana therefore
    // gets CjkJp, and only Han without kana or Hangul gets CjkSc.
    if (arabic)
        face = Arabic;
    else if (kana)
        face = CjkJp;
    else if (hangul)
        face = CjkKr;
    else if (han)
        face = CjkSc;
    else if (!Covers(Rounded, bold, utf8))
        // The broader Latin face, or the CJK one for symbols only it has.
        face = !Covers(Fallback, bold, utf8) && Covers(CjkSc, bold, utf8) ? CjkSc : Fallback;
    // Han alone is shared by the three CJK faces, and the browser carries only the player's own one.
    if ((face == CjkJp || face == CjkKr || face == CjkSc) && FindFile(face, bold, true).empty())
        for (const Face other : {CjkJp, CjkKr, CjkSc})
            if (!FindFile(other, bold).empty()) {
                face = other;
                break;
            }
    // Rounded is returned even when no Latin file exists either; Open then yields nullptr and the
    // callers skip the text.
    if (FindFile(face, bold).empty()) face = FindFile(Fallback, bold).empty() ? Rounded : Fallback;
    return face;
}

TTF_Font* FontSet::Pick(const std::string& utf8, int px, bool bold) {
    const Face face = PickFace(utf8, bold);
    return Open(face, px, bold, face == Arabic);
}

bool FontSet::CanRender(const std::string& utf8) {
    size_t start = 0;
    // With "ab\ncd" the start goes 0, 3, 6 and the loop ends past size 5. An empty string still
    // passes once, as an empty line.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        for (const TextRun& run : VisualRuns(std::string_view(utf8).substr(start, end - start))) {
            const Face face = PickFace(run.text, true);
            if (!Covers(face, true, run.text)) return false;
        }
        start = end + 1;
    }
    return true;
}

// Two passes: each run is rendered with its own font, then the pieces are joined from left to
// right in the order VisualRuns gives.
SdlPtr<SDL_Surface> FontSet::RenderLine(const std::string& line, int px, bool bold) {
    const std::vector<TextRun> runs = VisualRuns(line);
    if (runs.empty()) return nullptr;
    constexpr SDL_Color kWhite{255, 255, 255, 255};
    struct Piece {
        SdlPtr<SDL_Surface> surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    pieces.reserve(runs.size());
    for (const TextRun& run : runs) {
        TTF_Font* font = Open(PickFace(run.text, bold), px, bold, run.rtl);
        if (!font) continue;
        NoteMissingGlyphs(font, run.text);
        SdlPtr<SDL_Surface> s(TTF_RenderUTF8_Blended(font, run.text.c_str(), kWhite));
        // The ascent is stored now because opening the next run's font may close this one.
        if (s) pieces.push_back({std::move(s), TTF_FontAscent(font)});
    }
    if (pieces.empty()) return nullptr;
    if (pieces.size() == 1) return std::move(pieces.front().surface);
    int baseline = 0, width = 0, height = 0;
    for (const Piece& p : pieces) {
        baseline = std::max(baseline, p.ascent);
        width += p.surface->w;
    }
    // Ascents 20 and 16 with heights 26 and 24 give baseline 20; the second piece starts at y 4
    // and ends at 28, so the height is 28.
    for (const Piece& p : pieces) height = std::max(height, baseline - p.ascent + p.surface->h);
    SdlPtr<SDL_Surface> out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_FillRect(out.get(), nullptr, 0);
    int x = 0;
    for (const Piece& p : pieces) {
        // Copies colour and alpha unchanged. Blending onto the transparent surface would multiply
        // the white by its alpha and darken the soft glyph edges.
        SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_NONE);
        SDL_Rect at{x, baseline - p.ascent, p.surface->w, p.surface->h};
        SDL_BlitSurface(p.surface.get(), nullptr, out.get(), &at);
        x += p.surface->w;
    }
    return out;
}

// Uses the same runs, faces and directions as RenderLine, so both must change together. A run
// whose font does not open adds no width, just as it adds no piece there.
int FontSet::MeasureLine(const std::string& line, int px, bool bold) {
    int total = 0;
    for (const TextRun& run : VisualRuns(line)) {
        TTF_Font* font = Open(PickFace(run.text, bold), px, bold, run.rtl);
        int w = 0, h = 0;
        if (font && TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

int FontSet::LineHeight(int px, bool bold) {
    TTF_Font* font = Open(Rounded, px, bold, false);
    if (!font) font = Open(Fallback, px, bold, false);
    // Without a Latin font the pixel size itself stands in, so the height is always at least 1.
    return font ? TTF_FontHeight(font) : std::clamp(px, 1, kMaxPx);
}

}  // namespace plat
