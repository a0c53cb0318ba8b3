// Font measurements for text fitting; lines break as the drawing breaks them (WrapText).
#include "platform/sdl/FontMetrics.h"

#include <string_view>

#include "platform/sdl/TextRuns.h"

namespace plat {

// `own_` is declared before `fonts_`, so it is already filled when `own_.get()` is read. Swapping
// the two members would leave `fonts_` with a bad pointer.
FontMetrics::FontMetrics(std::vector<std::string> folders)
    : own_(std::make_unique<FontSet>(std::move(folders))), fonts_(own_.get()) {}

FontMetrics::~FontMetrics() = default;

float FontMetrics::LineWidth(const std::string& line, int px, bool bold) {
    return static_cast<float>(fonts_->MeasureLine(line, px, bold));
}

float FontMetrics::LineHeight(int px, bool bold) {
    return static_cast<float>(fonts_->LineHeight(px, bold));
}

std::vector<std::string> FontMetrics::WrapLines(const std::string& text, int px, bool bold, float width) {
    // Zero or negative width means no limit: every piece is reported as fitting, so width never
    // causes a break.
    if (width <= 0) return WrapText(text, [](std::string_view) { return true; });
    return WrapText(text, [&](std::string_view s) {
        return static_cast<float>(fonts_->MeasureLine(std::string(s), px, bold)) <= width;
    });
}

}  // namespace plat
