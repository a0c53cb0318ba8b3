// Font measurements for text fitting, and the line breaking that goes with them.
#include "platform/sdl/FontMetrics.h"

#include <string_view>

#include "platform/sdl/TextRuns.h"

namespace plat {
namespace {

bool IsCjkChar(char32_t c) {
    return IsHan(c) || IsKana(c);
}

// A CJK line must not start with a closer nor end with an opener (as the text drawing breaks them).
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
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

}  // namespace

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
    std::vector<std::string> lines;
    auto fits = [&](std::string_view s) {
        return static_cast<float>(fonts_->MeasureLine(std::string(s), px, bold)) <= width;
    };
    size_t parStart = 0;
    while (parStart <= text.size()) {
        size_t parEnd = text.find('\n', parStart);
        if (parEnd == std::string::npos) parEnd = text.size();
        const std::string par = text.substr(parStart, parEnd - parStart);
        parStart = parEnd + 1;
        if (width <= 0 || fits(par)) {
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
            if (IsSpace(c)) {
                size_t j = i;
                while (j < cps.size() && IsSpace(cps[j].value)) ++j;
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
            if (fits(std::string_view(par).substr(start, b.end - start))) {
                fitting = static_cast<int>(k);
                continue;
            }
            if (fitting >= 0) {
                lines.push_back(par.substr(start, breaks[static_cast<size_t>(fitting)].end - start));
                start = breaks[static_cast<size_t>(fitting)].next;
                fitting = -1;
                --k;  // measure this break again from the new line start
            } else {
                lines.push_back(par.substr(start, b.end - start));  // one word wider than the box
                start = b.next;
            }
        }
        if (start < par.size()) lines.push_back(par.substr(start));
    }
    return lines;
}

}  // namespace plat
