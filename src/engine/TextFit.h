// Fitting a UI text into its box: wrap at the box width, shrink down to a floor until the lines fit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace eng {

class ITextMetrics;
class Text;

/// How a UI text keeps inside its box when its string is too long at its font size.
enum class TextFit : uint8_t {
    /// Wrapped at the box width; when the lines are still too wide (one long word) or too many for the
    /// box's height, the size steps down, no lower than the floor. The usual rule for labels.
    WrapOrShrink,
    /// One line (breaks only at '\n'), shrunk to the floor when too wide: numbers, counters, titles.
    Shrink,
};

/// A text laid out in its box, in screen pixels.
struct TextLayout {
    int px = 0;                      ///< font size chosen
    std::vector<std::string> lines;  ///< as drawn, top to bottom
    std::vector<float> widths;       ///< width of each line
    float lineHeight = 0;
    std::string joined;  ///< the lines joined with '\n', what the renderer is handed
    float Width() const;
    float Height() const { return lineHeight * static_cast<float>(lines.size()); }
    /// True when the lines fit a box of this size (a single line only needs to fit the width).
    bool Fits(float boxW, float boxH) const;
};

/// Lays `text` out at the largest whole pixel size from `px` down to `minPx` that fits a box of
/// boxW x boxH; at the floor it is laid out anyway. Deterministic for the same metrics.
TextLayout FitText(ITextMetrics& metrics, const std::string& text, float px, float minPx, float boxW,
                   float boxH, bool bold, TextFit mode);

/// Brings `text.layout` up to date for its string at `px` screen pixels (floor `minPx`) in a box of
/// boxW x boxH screen pixels, laying it out again only when one of them changed.
const TextLayout& UpdateTextLayout(ITextMetrics& metrics, Text& text, float px, float minPx, float boxW,
                                   float boxH);

/// Screen box of laid-out glyphs in a text box centred at (cx, cy) of width w: lines are centred
/// vertically and aligned horizontally as the renderer draws them.
Rect GlyphBox(const TextLayout& layout, float cx, float cy, float w, TextAlign align);

}  // namespace eng
