// Text line textures (LRU, never re-rasterised while in use) and word wrapping of text blocks.
#include "platform/sdl/TextTextures.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/sdl/TextRuns.h"

namespace plat {
namespace {

constexpr size_t kMaxLayouts = 1024;

bool IsCjkChar(char32_t c) {
    return IsHan(c) || IsKana(c);
}

// Characters a line must not start with, and ones it must not end with, in CJK text.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosers =
        U"、。，．！？）」』】〕〉》ー…・：；ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return kClosers.find(c) != std::u32string_view::npos || c == '!' || c == '?' || c == '.' || c == ',' ||
           c == ')';
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpeners = U"（「『【〔〈《";
    return kOpeners.find(c) != std::u32string_view::npos || c == '(';
}

void AppendKey(std::string& key, std::string_view text, int px, bool bold, int wrap) {
    key.assign(text);
    key += '\x1f';
    key += std::to_string(px);
    key += bold ? 'b' : 'r';
    if (wrap > 0) key += std::to_string(wrap);
}

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer, FontSet& fonts, size_t maxTextures, size_t maxBytes)
    : renderer_(renderer),
      fonts_(fonts),
      maxTextures_(std::max<size_t>(maxTextures, 1)),
      maxBytes_(maxBytes) {}

const std::vector<TextTextures::Line>& TextTextures::Layout(const std::string& text, int px, bool bold,
                                                            int wrapWidth) {
    scratch_.clear();
    px = std::clamp(px, 1, FontSet::kMaxPx);
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        scratch_.push_back(LineTexture(text, px, bold));
        return scratch_;
    }
    std::string key;
    AppendKey(key, text, px, bold, wrapWidth);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        if (layouts_.size() >= kMaxLayouts) layouts_.clear();
        it = layouts_.emplace(std::move(key), Wrap(text, px, bold, wrapWidth)).first;
    }
    for (const std::string& line : it->second) scratch_.push_back(LineTexture(line, px, bold));
    return scratch_;
}

TextTextures::Line TextTextures::LineTexture(const std::string& line, int px, bool bold) {
    std::string key;
    AppendKey(key, line, px, bold, 0);
    if (const auto it = byKey_.find(key); it != byKey_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        it->second->lastFrame = frame_;
        return {it->second->texture.get(), it->second->w, it->second->h};
    }
    Entry e;
    e.lastFrame = frame_;
    if (SdlPtr<SDL_Surface> surface = fonts_.RenderLine(line, px, bold)) {
        e.texture = TextureFromSurface(renderer_, surface.get());
        if (e.texture) {
            e.w = surface->w;
            e.h = surface->h;
            e.bytes = static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4;
            ++created_;
        }
    }
    // Empty lines and lines no font can draw are remembered too, so they cost nothing next frame.
    if (!e.texture) e.h = fonts_.LineHeight(px, bold);
    e.key = key;
    bytes_ += e.bytes;
    lru_.push_front(std::move(e));
    byKey_.emplace(std::move(key), lru_.begin());
    const Line out{lru_.front().texture.get(), lru_.front().w, lru_.front().h};
    Evict();
    return out;
}

void TextTextures::Evict() {
    while ((lru_.size() > maxTextures_ || bytes_ > maxBytes_) && !lru_.empty() &&
           lru_.back().lastFrame != frame_) {
        bytes_ -= lru_.back().bytes;
        byKey_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

std::vector<std::string> TextTextures::Wrap(const std::string& text, int px, bool bold, int wrapWidth) {
    std::vector<std::string> lines;
    size_t parStart = 0;
    while (parStart <= text.size()) {
        size_t parEnd = text.find('\n', parStart);
        if (parEnd == std::string::npos) parEnd = text.size();
        const std::string par = text.substr(parStart, parEnd - parStart);
        parStart = parEnd + 1;
        if (wrapWidth <= 0 || fonts_.MeasureLine(par, px, bold) <= wrapWidth) {
            lines.push_back(par);
            continue;
        }
        // Where a line may end (`end`) and where the next one then starts (`next`).
        struct Break {
            size_t end, next;
        };
        std::vector<Break> breaks;
        const std::vector<CodePoint> cps = DecodeUtf8(par);
        for (size_t i = 0; i < cps.size(); ++i) {
            const char32_t c = cps[i].value;
            if (c == ' ' || c == '\t' || c == 0x3000) {
                size_t j = i;
                while (j < cps.size() &&
                       (cps[j].value == ' ' || cps[j].value == '\t' || cps[j].value == 0x3000))
                    ++j;
                if (cps[i].offset > 0)
                    breaks.push_back({cps[i].offset, j < cps.size() ? cps[j].offset : par.size()});
                i = j - 1;
            } else if (i + 1 < cps.size() && (IsCjkChar(c) || IsCjkChar(cps[i + 1].value)) &&
                       !IsBlank(cps[i + 1].value) && !NoBreakBefore(cps[i + 1].value) && !NoBreakAfter(c)) {
                breaks.push_back({cps[i + 1].offset, cps[i + 1].offset});
            }
        }
        breaks.push_back({par.size(), par.size()});
        size_t start = 0;
        int fitting = -1;  // last break whose line still fits
        for (size_t k = 0; k < breaks.size(); ++k) {
            const Break b = breaks[k];
            if (b.end <= start) continue;
            if (fonts_.MeasureLine(par.substr(start, b.end - start), px, bold) <= wrapWidth) {
                fitting = static_cast<int>(k);
                continue;
            }
            if (fitting >= 0) {
                lines.push_back(par.substr(start, breaks[fitting].end - start));
                start = breaks[fitting].next;
                fitting = -1;
                --k;  // measure this break again from the new line start
            } else {
                // One word wider than the box: it gets a line of its own and overflows.
                lines.push_back(par.substr(start, b.end - start));
                start = b.next;
            }
        }
        if (start < par.size()) lines.push_back(par.substr(start));
    }
    return lines;
}

}  // namespace plat
