// Text line textures (LRU, never re-rasterised while in use) and word wrapping of text blocks.
#include "platform/sdl/TextTextures.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/sdl/TextRuns.h"

namespace plat {
namespace {

// Turns blocks of text into line textures through two caches. Layout splits or wraps a block into
// strings kept in layouts_, and LineTexture then finds or rasterises a texture for each string.
// Cached layouts hold strings, not textures, so a texture can be dropped without spoiling a
// layout. Evict trims from the least recently used end and stops at a line used in the current
// frame, so BeginFrame has to advance the frame before older lines can go.
constexpr size_t kMaxLayouts = 1024;

// Bold 24 px "Hi" wrapped at 300 gives "Hi", the separator, then "24b300"; the letter keeps the
// size and the wrap width from running together.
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
    // Clamped before the key is built, so px 0 and px 1 share one entry.
    px = std::clamp(px, 1, FontSet::kMaxPx);
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        scratch_.push_back(LineTexture(text, px, bold));
        return scratch_;
    }
    std::string key;
    AppendKey(key, text, px, bold, wrapWidth);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        // A full cache is emptied at once; the cost is only wrapping the blocks again, as scratch_
        // holds nothing from it.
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
        // splice relinks the node without moving it, so the iterator stored in byKey_ stays valid.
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
    // The entry keeps its own key because Evict starts from the list and needs it to erase the
    // map's side.
    e.key = key;
    bytes_ += e.bytes;
    lru_.push_front(std::move(e));
    byKey_.emplace(std::move(key), lru_.begin());
    const Line out{lru_.front().texture.get(), lru_.front().w, lru_.front().h};
    Evict();
    return out;
}

// Both limits are soft: when the tail belongs to this frame, so does everything ahead of it, and
// the cache stays over its limit until a later insertion.
void TextTextures::Evict() {
    while ((lru_.size() > maxTextures_ || bytes_ > maxBytes_) && !lru_.empty() &&
           lru_.back().lastFrame != frame_) {
        bytes_ -= lru_.back().bytes;
        byKey_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

std::vector<std::string> TextTextures::Wrap(const std::string& text, int px, bool bold, int wrapWidth) {
    if (wrapWidth <= 0) return WrapText(text, [](std::string_view) { return true; });
    return WrapText(
        text, [&](std::string_view s) { return fonts_.MeasureLine(std::string(s), px, bold) <= wrapWidth; });
}

}  // namespace plat
