// Sprite catalogue: scans sprite folders and reads each image's native size without decoding it.
#include "engine/SpriteCatalog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Reads the whole file when `limit` is 0, otherwise at most `limit` bytes from its start. A file
// shorter than `limit` is not an error: the result is just shorter, so callers must check the
// size.
std::optional<std::string> ReadBytes(const fs::path& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    if (limit == 0) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        bytes.resize(limit);
        in.read(bytes.data(), static_cast<std::streamsize>(limit));
        // gcount() is what the read really delivered; without this cut a short file would be
        // padded with zero bytes up to `limit`.
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char gives for non-ASCII bytes where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

/// Leading number of `text` (after blanks); advances `text` past it.
std::optional<float> TakeNumber(std::string_view& text) {
    while (!text.empty() && (IsSpace(text.front()) || text.front() == ',')) text.remove_prefix(1);
    // std::from_chars accepts a minus sign but not a leading plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also parses "inf" and "nan", hence the finite check on top of the error code.
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

/// An SVG length in pixels (96 per inch, as the rasteriser uses); nullopt for percentages and junk.
std::optional<float> ParseLength(std::string_view text) {
    const std::optional<float> number = TakeNumber(text);
    if (!number) return std::nullopt;
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // What is left after the number must be exactly a known unit. "72pt" gives 72 · 96/72 = 96
    // pixels, while "50%" leaves "%" and is refused, so the caller can fall back on the viewBox.
    const std::string unit = Lower(std::string(text));
    float scale = 0;
    if (unit.empty() || unit == "px")
        scale = 1;
    else if (unit == "pt")
        scale = 96.f / 72.f;
    else if (unit == "pc")
        scale = 16;
    else if (unit == "mm")
        scale = 96.f / 25.4f;
    else if (unit == "cm")
        scale = 96.f / 2.54f;
    else if (unit == "in")
        scale = 96;
    else
        return std::nullopt;
    const float px = *number * scale;
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(px > 0)) return std::nullopt;
    return px;
}

/// Attributes of the first element that is not a comment, declaration or processing instruction.
bool RootElement(std::string_view svg, std::string& name, std::map<std::string, std::string>& attrs,
                 std::string& error) {
    size_t pos = 0;
    while (true) {
        // Anything before the first '<', such as a byte order mark or blank lines, is passed over.
        pos = svg.find('<', pos);
        if (pos == std::string_view::npos) {
            error = "no root element";
            return false;
        }
        const std::string_view rest = svg.substr(pos);
        size_t skipTo = std::string_view::npos;
        // The comment test must come before the plain "<!" one: a comment may contain '>', and
        // would otherwise end there instead of at "-->".
        if (rest.starts_with("<!--"))
            skipTo = svg.find("-->", pos + 4);
        else if (rest.starts_with("<?"))
            skipTo = svg.find("?>", pos + 2);
        else if (rest.starts_with("<!"))
            skipTo = svg.find('>', pos + 2);
        else
            break;
        if (skipTo == std::string_view::npos) {
            error = "unterminated markup before the root element";
            return false;
        }
        // One past the start of the terminator is enough: the rest of "-->" or "?>" holds no '<',
        // so the next search moves on to the following markup.
        pos = skipTo + 1;
    }
    size_t i = pos + 1;
    const size_t nameStart = i;
    while (i < svg.size() && !IsSpace(svg[i]) && svg[i] != '>' && svg[i] != '/') ++i;
    name = std::string(svg.substr(nameStart, i - nameStart));
    while (true) {
        while (i < svg.size() && IsSpace(svg[i])) ++i;
        if (i >= svg.size()) {
            error = "root element is not closed";
            return false;
        }
        // Reading stops at the end of the start tag, so the element's content is never examined
        // and damage there goes unnoticed.
        if (svg[i] == '>' || svg[i] == '/') return true;
        const size_t keyStart = i;
        while (i < svg.size() && !IsSpace(svg[i]) && svg[i] != '=' && svg[i] != '>') ++i;
        const std::string key(svg.substr(keyStart, i - keyStart));
        while (i < svg.size() && IsSpace(svg[i])) ++i;
        if (i >= svg.size() || svg[i] != '=') {
            error = "attribute '" + key + "' has no value";
            return false;
        }
        ++i;
        while (i < svg.size() && IsSpace(svg[i])) ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) {
            error = "attribute '" + key + "' is not quoted";
            return false;
        }
        const char quote = svg[i++];
        // Searching for the same quote that opened the value lets it contain '>', '/', blanks and
        // the other kind of quote.
        const size_t close = svg.find(quote, i);
        if (close == std::string_view::npos) {
            error = "attribute '" + key + "' is not closed";
            return false;
        }
        // Values are stored raw, without decoding entities; a repeated attribute keeps its last
        // value.
        attrs[key] = std::string(svg.substr(i, close - i));
        i = close + 1;
    }
}

// Needs at + 3 to be inside `b`; nothing is checked here. Each byte goes through unsigned char so
// that values from 0x80 up are not sign-extended into the higher bits. Bytes 00 00 01 00 give 256.
uint32_t BigEndian32(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

// Takes the size from width and height when both are usable, otherwise completes it from the
// viewBox proportions. On failure `error` is set and `width` and `height` are left as they were.
bool SpriteCatalog::ParseSvgSize(std::string_view svg, float& width, float& height, std::string& error) {
    std::string name;
    std::map<std::string, std::string> attrs;
    if (!RootElement(svg, name, attrs, error)) return false;
    // The suffix test accepts a root written with a namespace prefix, such as "svg:svg".
    if (name != "svg" && !name.ends_with(":svg")) {
        error = "root element is <" + name + ">, not <svg>";
        return false;
    }
    std::optional<float> w, h, vbW, vbH;
    if (auto it = attrs.find("width"); it != attrs.end()) w = ParseLength(it->second);
    if (auto it = attrs.find("height"); it != attrs.end()) h = ParseLength(it->second);
    if (auto it = attrs.find("viewBox"); it != attrs.end()) {
        std::string_view box = it->second;
        // The declarators are evaluated left to right and each call advances `box`, so their order
        // must match the order of the numbers in the attribute.
        const auto x = TakeNumber(box), y = TakeNumber(box), bw = TakeNumber(box), bh = TakeNumber(box);
        if (x && y && bw && bh && *bw > 0 && *bh > 0) {
            vbW = bw;
            vbH = bh;
        }
    }
    if (w && h) {
        width = *w;
        height = *h;
    } else if (vbW && w) {
        width = *w;
        // With width 50 and viewBox "0 0 200 100" the height becomes 50 · 100 / 200 = 25.
        height = *w * *vbH / *vbW;
    } else if (vbW && h) {
        width = *h * *vbW / *vbH;
        height = *h;
    } else if (vbW) {
        width = *vbW;
        height = *vbH;
    } else {
        error = "no usable width/height or viewBox on the root element";
        return false;
    }
    return true;
}

bool SpriteCatalog::ParsePngSize(std::string_view bytes, float& width, float& height, std::string& error) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes cover the signature (8), the chunk length (4), the chunk type (4), and the width
    // and height (4 each), so the fixed offsets below stay in range.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature) {
        error = "not a PNG file";
        return false;
    }
    if (bytes.substr(12, 4) != "IHDR") {
        error = "PNG does not start with an IHDR chunk";
        return false;
    }
    const uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    // Up to 1 << 24 every integer has an exact float, so the conversions below lose nothing.
    if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) {
        error = "PNG has an impossible size";
        return false;
    }
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return true;
}

// Collects the matching paths first, then sorts and loads them. An unreadable or malformed file is
// logged and skipped without stopping the rest.
void SpriteCatalog::LoadDir(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Log::Warning("sprites: folder not found: " + dir);
        return;
    }
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // An error left in `ec` here does not end the scan, because increment() overwrites it
        // before the loop condition looks at it; only a listing failure does.
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = Lower(it->path().extension().string());
        if (ext == ".svg" || ext == ".png") files.push_back(it->path());
    }
    if (ec) Log::Warning("sprites: could not list all of " + dir + ": " + ec.message());
    // Sorted so that which file wins a duplicate key does not depend on the file system's order.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const bool svg = Lower(path.extension().string()) == ".svg";
        const std::optional<std::string> bytes = ReadBytes(path, svg ? 0 : 32);
        // The key is the file name without folder or extension, so equal names in different
        // subfolders collide, as do "cat.png" and "cat.svg". In one folder the latter sorts later
        // and wins.
        SpriteInfo info{path.stem().string(), path.string(), 0, 0};
        std::string error = "cannot read the file";
        // When nothing could be read no parser runs, and `error` keeps its initial text for the
        // log.
        const bool ok = bytes && (svg ? ParseSvgSize(*bytes, info.width, info.height, error)
                                      : ParsePngSize(*bytes, info.width, info.height, error));
        if (!ok) {
            Log::Warning("sprites: skipping " + path.string() + ": " + error);
            continue;
        }
        // Must run before Add, which overwrites the old entry and moves `info` away.
        if (const SpriteInfo* old = Find(info.key))
            Log::Warning("sprites: key '" + info.key + "' of " + old->path + " replaced by " + info.path);
        Add(std::move(info));
    }
}

// Returns null for an unknown key. The pointer refers to the stored entry, so adding the same key
// again changes what it shows.
const SpriteInfo* SpriteCatalog::Find(std::string_view key) const {
    const auto it = sprites_.find(key);
    return it == sprites_.end() ? nullptr : &it->second;
}

void SpriteCatalog::Add(SpriteInfo info) {
    // The key is copied out first, since moving `info` into the call would also move the string it
    // is stored under.
    std::string key = info.key;
    sprites_.insert_or_assign(std::move(key), std::move(info));
}

std::vector<std::string> SpriteCatalog::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(sprites_.size());
    for (const auto& [key, info] : sprites_) keys.push_back(key);
    return keys;
}

}  // namespace eng
