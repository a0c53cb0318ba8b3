// Text textures for one renderer: each line rasterised once in white and reused, plus wrapped layouts.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlPtr.h"

namespace plat {

class TextTextures {
  public:
    struct Line {
        SDL_Texture* texture = nullptr;  ///< nullptr for an empty line (it still takes height)
        int w = 0, h = 0;
    };

    /// `renderer` and `fonts` must outlive this object.
    TextTextures(SDL_Renderer* renderer, FontSet& fonts, size_t maxTextures = 384,
                 size_t maxBytes = size_t{48} << 20);
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    /// Marks the start of a frame: lines drawn in the current frame are never evicted.
    void BeginFrame() { ++frame_; }
    /// The lines of `text` at `px`: split on '\n', and when `wrapWidth` > 0 also wrapped at
    /// spaces (or between CJK characters) so that no line is wider, unless one word is.
    /// The result stays valid until the next call.
    const std::vector<Line>& Layout(const std::string& text, int px, bool bold, int wrapWidth);

    /// Line textures made since creation (a cached line does not count again).
    size_t TexturesCreated() const { return created_; }

  private:
    struct Entry {
        std::string key;
        SdlPtr<SDL_Texture> texture;
        int w = 0, h = 0;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
    };

    Line LineTexture(const std::string& line, int px, bool bold);
    std::vector<std::string> Wrap(const std::string& text, int px, bool bold, int wrapWidth);
    void Evict();

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    size_t maxTextures_, maxBytes_;
    uint64_t frame_ = 1;
    size_t created_ = 0, bytes_ = 0;
    std::list<Entry> lru_;  ///< most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
    std::unordered_map<std::string, std::vector<std::string>> layouts_;  ///< block key -> lines
    std::vector<Line> scratch_;
};

}  // namespace plat
