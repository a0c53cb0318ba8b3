// The sprites the game can draw: key (file stem) to file path and native size in pixels.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct SpriteInfo {
    std::string key, path;
    float width = 0, height = 0;  ///< native size in pixels
};

class SpriteCatalog {
  public:
    /// Registers every *.svg and *.png under `dir` (subfolders included), keyed by file stem.
    /// SVG size comes from the root's width/height (or its viewBox), PNG size from its header.
    /// Unreadable or malformed files are logged and skipped; a key seen again replaces the
    /// earlier one with a warning.
    void LoadDir(const std::string& dir);
    /// nullptr when the key is unknown.
    const SpriteInfo* Find(std::string_view key) const;
    size_t Size() const { return sprites_.size(); }
    /// Adds or replaces one sprite.
    void Add(SpriteInfo info);
    /// All keys in sorted order.
    std::vector<std::string> Keys() const;
    /// Decodes image bytes whole: what the platform's codecs say of them (false with the reason when they
    /// are no picture). Set by the platform; without one, callers get only the header checks below.
    using ImageDecoder = std::function<bool(std::string_view bytes, std::string& error)>;
    void SetImageDecoder(ImageDecoder decoder) { decoder_ = std::move(decoder); }
    /// True when no decoder is set, else the decoder's answer.
    bool Decodes(std::string_view bytes, std::string& error) const {
        return !decoder_ || decoder_(bytes, error);
    }
    /// Folder where renderers may keep big SVG rasters between runs (empty: none).
    void SetRasterCacheDir(std::string dir) { rasterCacheDir_ = std::move(dir); }
    const std::string& RasterCacheDir() const { return rasterCacheDir_; }

    /// Native size of an SVG document from its root element; false when there is no usable size.
    static bool ParseSvgSize(std::string_view svg, float& width, float& height, std::string& error);
    /// Size of a PNG file from its IHDR chunk; false when the bytes are not a PNG.
    static bool ParsePngSize(std::string_view bytes, float& width, float& height, std::string& error);

  private:
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
    std::string rasterCacheDir_;
    ImageDecoder decoder_;
};

}  // namespace eng
