// What the engine needs to know about fonts to fit a text into its box: line widths, line height, wrapping.
#pragma once
#include <string>
#include <vector>

namespace eng {

/// Measures text the way the render backend will draw it (same fonts, same pixel sizes).
class ITextMetrics {
  public:
    virtual ~ITextMetrics() = default;
    /// Width in pixels of one line (no '\n') at `px`.
    virtual float LineWidth(const std::string& line, int px, bool bold) = 0;
    /// Height in pixels of one drawn line at `px`.
    virtual float LineHeight(int px, bool bold) = 0;
    /// The lines of `text` at `px`: split on '\n', then broken at word (or CJK character) boundaries so
    /// each line is at most `width` wide where a break allows it. A word wider than `width` keeps a line
    /// of its own and stays too wide.
    virtual std::vector<std::string> WrapLines(const std::string& text, int px, bool bold, float width) = 0;
};

}  // namespace eng
