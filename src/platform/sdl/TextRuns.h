// Unicode helpers for drawing text: UTF-8 decoding, script tests, direction runs in screen order, line
// breaking.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct CodePoint {
    char32_t value = 0;
    size_t offset = 0, size = 0;  ///< where its bytes sit in the source string
};

/// Code points of a UTF-8 string; each malformed byte becomes U+FFFD.
std::vector<CodePoint> DecodeUtf8(std::string_view text);

bool IsArabicScript(char32_t c);
bool IsKana(char32_t c);
bool IsHangul(char32_t c);
/// Han ideographs, CJK punctuation and full-width forms (kana and Hangul excluded).
bool IsHan(char32_t c);
/// Spaces and line breaks: never need a glyph.
bool IsBlank(char32_t c);

/// A piece of a line with one direction; `text` keeps logical order (what a shaper wants).
struct TextRun {
    std::string text;
    bool rtl = false;
    bool operator==(const TextRun&) const = default;
};

/// Runs of one line (no '\n') in screen order, left to right. Arabic words are right-to-left
/// runs; numbers and Latin inside Arabic text stay left-to-right, and the line's direction
/// comes from its first letter. A simplified form of the Unicode bidirectional algorithm:
/// no explicit embeddings, no mirrored brackets.
std::vector<TextRun> VisualRuns(std::string_view line);

/// Breaks text into lines: at every '\n', then wherever a line would not `fit` — after spaces, and between
/// CJK characters except before a closer or after an opener. A word wider than the box gets a line of its
/// own. Drawing and text fitting both break with this, so a measured box is the box that is drawn.
std::vector<std::string> WrapText(const std::string& text, const std::function<bool(std::string_view)>& fits);

}  // namespace plat
