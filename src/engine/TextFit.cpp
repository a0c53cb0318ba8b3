// Text fitting: a binary search over whole pixel sizes between the floor and the asked size.
#include "engine/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/TextMetrics.h"
#include "engine/UI.h"

namespace eng {
namespace {

// Splits at each '\n' and keeps empty pieces: "a\n" gives "a" and "", and empty text gives one
// empty line, so the result has at least one entry.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

TextLayout LayOut(ITextMetrics& m, const std::string& text, int px, float boxW, bool bold, TextFit mode) {
    TextLayout l;
    l.px = px;
    // Wrapping is redone for each size, since the line breaks can move as px changes; the other
    // modes break only at the text's own newlines.
    l.lines = mode == TextFit::WrapOrShrink ? m.WrapLines(text, px, bold, boxW) : SplitLines(text);
    for (const std::string& line : l.lines) l.widths.push_back(m.LineWidth(line, px, bold));
    l.lineHeight = m.LineHeight(px, bold);
    for (size_t i = 0; i < l.lines.size(); ++i) l.joined += (i ? "\n" : "") + l.lines[i];
    return l;
}

}  // namespace

float TextLayout::Width() const {
    float w = 0;
    for (float x : widths) w = std::max(w, x);
    return w;
}

// Half a pixel of slack absorbs rounding, so a width of 100.5 passes in a box of 100. Height
// counts only from two lines up: a single line is accepted however tall it is.
bool TextLayout::Fits(float boxW, float boxH) const {
    if (Width() > boxW + 0.5f) return false;
    return lines.size() <= 1 || Height() <= boxH + 0.5f;
}

TextLayout FitText(ITextMetrics& metrics, const std::string& text, float px, float minPx, float boxW,
                   float boxH, bool bold, TextFit mode) {
    int hi = std::max(1, static_cast<int>(std::lround(px)));
    // The floor is capped at the asked size, which keeps lo <= hi for the search.
    int lo = std::clamp(static_cast<int>(std::lround(minPx)), 1, hi);
    TextLayout best = LayOut(metrics, text, hi, boxW, bold, mode);
    if (best.Fits(boxW, boxH) || lo == hi) return best;
    // A single line's width grows about linearly with its size: start the search just above that guess.
    if (best.lines.size() == 1 && best.Width() > 0) {
        // With hi = 40, a box of 100 and a measured width of 200, the guess is 20 + 1 = 21. If 21
        // does not fit, it becomes the new upper bound and only smaller sizes are tried.
        const int guess = static_cast<int>(std::floor(static_cast<float>(hi) * boxW / best.Width())) + 1;
        if (guess < hi && guess > lo) {
            TextLayout g = LayOut(metrics, text, guess, boxW, bold, mode);
            if (g.Fits(boxW, boxH)) {
                lo = guess;  // the answer is at least the guess
                best = std::move(g);
            } else {
                hi = guess;
            }
        }
    }
    // After a fitting guess, best already holds the layout at lo, so it is not measured again.
    TextLayout low = lo == best.px ? best : LayOut(metrics, text, lo, boxW, bold, mode);
    if (!low.Fits(boxW, boxH)) return low;  // even the floor is too big: draw at the floor
    best = std::move(low);
    // Invariant: `lo` fits, `hi` does not.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        TextLayout m = LayOut(metrics, text, mid, boxW, bold, mode);
        if (m.Fits(boxW, boxH)) {
            lo = mid;
            best = std::move(m);
        } else {
            hi = mid;
        }
    }
    return best;
}

const TextLayout& UpdateTextLayout(ITextMetrics& metrics, Text& text, float px, float minPx, float boxW,
                                   float boxH) {
    // FitText gets these same rounded values, so the key covers every size it sees, and box widths
    // of 100.2 and 100.4 share one layout.
    const int ipx = static_cast<int>(std::lround(px)), imin = static_cast<int>(std::lround(minPx));
    const int iw = static_cast<int>(std::lround(boxW)), ih = static_cast<int>(std::lround(boxH));
    // The free text comes last, so its characters cannot be mistaken for another field.
    std::string key = std::to_string(ipx) + ',' + std::to_string(imin) + ',' + std::to_string(iw) + ',' +
                      std::to_string(ih) + ',' + (text.bold ? 'b' : 'r') +
                      static_cast<char>('0' + static_cast<int>(text.fit)) + '|' + text.text;
    if (key != text.layoutKey) {
        text.layout = FitText(metrics, text.text, static_cast<float>(ipx), static_cast<float>(imin),
                              static_cast<float>(iw), static_cast<float>(ih), text.bold, text.fit);
        text.layoutKey = std::move(key);
    }
    // The reference points into `text`; a later call with a different key overwrites what it
    // refers to.
    return text.layout;
}

// (cx, cy) is the centre of the box and w its width. With cx = 100, w = 80 and text 50 wide, x is
// 60 for left, 75 for centred and 90 for right.
Rect GlyphBox(const TextLayout& layout, float cx, float cy, float w, TextAlign align) {
    const float width = layout.Width(), height = layout.Height();
    float x = cx - width / 2;
    if (align == TextAlign::Left)
        x = cx - w / 2;
    else if (align == TextAlign::Right)
        x = cx + w / 2 - width;
    return {x, cy - height / 2, width, height};
}

}  // namespace eng
