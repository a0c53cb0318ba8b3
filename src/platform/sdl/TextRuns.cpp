// UTF-8 decoding, script ranges and the direction runs of a line of text.
#include "platform/sdl/TextRuns.h"

#include <algorithm>

namespace plat {
namespace {

bool In(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

// Direction classes of the bidirectional algorithm that matter for our texts.
enum class Dir : unsigned char { L, R, EN, AN, ES, ET, CS, NSM, ON };

// The order of the tests matters. Arabic digits, the Arabic comma 0x060C and the percent sign
// 0x066A lie inside the wide right-to-left range further down, so they have to be picked out
// before it.
Dir Classify(char32_t c) {
    if (In(c, '0', '9') || In(c, 0x06F0, 0x06F9) || In(c, 0xFF10, 0xFF19)) return Dir::EN;
    if (In(c, 0x0660, 0x0669) || In(c, 0x066B, 0x066C)) return Dir::AN;
    if (c == '+' || c == '-' || c == 0x2212) return Dir::ES;
    if (c == '#' || c == '$' || c == '%' || In(c, 0x00A2, 0x00A5) || c == 0x00B0 || c == 0x066A ||
        In(c, 0x2030, 0x2034) || In(c, 0x20A0, 0x20CF))
        return Dir::ET;
    if (c == ',' || c == '.' || c == ':' || c == '/' || c == 0x00A0 || c == 0x060C) return Dir::CS;
    // Marks outside these ranges keep the class of their block; an Arabic vowel sign such as
    // 0x064B comes out as R.
    if (In(c, 0x0300, 0x036F) || In(c, 0x20D0, 0x20FF) || In(c, 0xFE20, 0xFE2F)) return Dir::NSM;
    if (c == 0x200E) return Dir::L;
    if (c == 0x200F) return Dir::R;
    if (In(c, 0x0590, 0x08FF) || In(c, 0xFB1D, 0xFDFF) || In(c, 0xFE70, 0xFEFF) || In(c, 0x10800, 0x10FFF) ||
        In(c, 0x1E800, 0x1EFFF))
        return Dir::R;
    if (c < 0x80) {
        const bool letter = In(c, 'a', 'z') || In(c, 'A', 'Z');
        return letter ? Dir::L : Dir::ON;
    }
    if (In(c, 0x0080, 0x00BF) || c == 0x00D7 || c == 0x00F7 || In(c, 0x2000, 0x2BFF) ||
        In(c, 0x3000, 0x3004) || In(c, 0x3008, 0x3020) || c == 0x30FB || In(c, 0xFE30, 0xFE4F) ||
        In(c, 0xFF01, 0xFF0F) || In(c, 0xFF1A, 0xFF20) || In(c, 0xFF3B, 0xFF40) || In(c, 0xFF5B, 0xFF65) ||
        In(c, 0xFFF0, 0xFFFF) || In(c, 0x1F000, 0x1FAFF))
        return Dir::ON;
    // Whatever is left counts as left-to-right, Han, kana and Hangul letters included.
    return Dir::L;
}

bool IsStrong(Dir d) {
    return d == Dir::L || d == Dir::R;
}

}  // namespace

// The code points cover the input without gaps, each with its byte offset and length, so callers
// can cut the original string by them. A bad byte becomes U+FFFD of length 1 and decoding goes on
// at the next byte: 'a', 0xC3, '(' gives 'a', U+FFFD, '('.
std::vector<CodePoint> DecodeUtf8(std::string_view s) {
    std::vector<CodePoint> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        char32_t c = 0, min = 0;
        if (b0 < 0x80) {
            len = 1;
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            c = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            c = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            c = b0 & 0x07;
            min = 0x10000;
        }
        // len is still 0 for a stray continuation byte or a lead byte of 0xF8 and up. The second
        // test keeps a sequence cut off at the end from being read past it.
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // `min` refuses overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80. Surrogates
        // and values past the Unicode range are refused as well.
        ok = ok && c >= min && c <= 0x10FFFF && !In(c, 0xD800, 0xDFFF);
        if (!ok) {
            out.push_back({0xFFFD, i, 1});
            ++i;
            continue;
        }
        out.push_back({c, i, len});
        i += len;
    }
    return out;
}

bool IsArabicScript(char32_t c) {
    return In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
           In(c, 0xFE70, 0xFEFF);
}

bool IsKana(char32_t c) {
    return In(c, 0x3040, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F) || In(c, 0x1B000, 0x1B16F);
}

bool IsHangul(char32_t c) {
    return In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) || In(c, 0xAC00, 0xD7FF) ||
           In(c, 0xFFA0, 0xFFDC);
}

// Wider than the ideographs: CJK punctuation and full-width forms are in as well, which lets
// WrapText break lines beside them.
bool IsHan(char32_t c) {
    return In(c, 0x2E80, 0x2FDF) || In(c, 0x3000, 0x303F) || In(c, 0x3100, 0x312F) || In(c, 0x31A0, 0x31BF) ||
           In(c, 0x31C0, 0x31EF) || In(c, 0x3200, 0x33FF) || In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) ||
           In(c, 0xF900, 0xFAFF) || In(c, 0xFE30, 0xFE4F) || In(c, 0xFF00, 0xFF65) || In(c, 0xFFE0, 0xFFEF) ||
           In(c, 0x20000, 0x3FFFF);
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x00A0 || In(c, 0x2000, 0x200B) ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Returns the runs in the order they are drawn from left to right. The text inside a run stays in
// logical order, and the flag tells whether it reads right-to-left. The passes below build on each
// other's classes, so their order must be kept.
std::vector<TextRun> VisualRuns(std::string_view line) {
    const std::vector<CodePoint> cps = DecodeUtf8(line);
    const size_t n = cps.size();
    if (n == 0) return {};
    std::vector<Dir> dir(n);
    for (size_t i = 0; i < n; ++i) dir[i] = Classify(cps[i].value);

    // Paragraph direction: the first strong letter decides.
    Dir para = Dir::L;
    // Digits and signs are not strong, so a line such as "123 %" has no deciding letter and stays
    // left-to-right.
    for (const Dir d : dir) {
        if (IsStrong(d)) {
            para = d;
            break;
        }
    }
    // Combining marks take the class of what they sit on.
    for (size_t i = 0; i < n; ++i)
        if (dir[i] == Dir::NSM) dir[i] = i == 0 ? para : dir[i - 1];
    // A single separator between two digits belongs to the number ("3.5", "1,000").
    for (size_t i = 1; i + 1 < n; ++i) {
        // Both neighbours must be digits of the same kind. Going forwards, "1.2.3" joins up whole,
        // while in "1,,2" each comma has another comma beside it and stays out.
        if ((dir[i] == Dir::ES || dir[i] == Dir::CS) && dir[i - 1] == Dir::EN && dir[i + 1] == Dir::EN)
            dir[i] = Dir::EN;
        else if (dir[i] == Dir::CS && dir[i - 1] == Dir::AN && dir[i + 1] == Dir::AN)
            dir[i] = Dir::AN;
    }
    // Currency, percent and degree signs next to a number join it.
    for (size_t i = 0; i < n; ++i) {
        if (dir[i] != Dir::ET) continue;
        size_t j = i;
        while (j < n && dir[j] == Dir::ET) ++j;
        // The whole stretch of signs is judged at once, so one digit at either end is enough: in
        // "50%" the sign follows a digit and becomes EN. Without a number the stretch turns
        // neutral.
        const bool touchesNumber = (i > 0 && dir[i - 1] == Dir::EN) || (j < n && dir[j] == Dir::EN);
        for (size_t k = i; k < j; ++k) dir[k] = touchesNumber ? Dir::EN : Dir::ON;
        i = j - 1;
    }
    for (Dir& d : dir)
        if (d == Dir::ES || d == Dir::ET || d == Dir::CS) d = Dir::ON;
    // Numbers after a Latin letter are simply Latin.
    Dir lastStrong = para;
    // In "abc 12" the digits become L and share the level of the word; after a Hebrew word they
    // stay EN and get a level of their own.
    for (Dir& d : dir) {
        if (IsStrong(d))
            lastStrong = d;
        else if (d == Dir::EN && lastStrong == Dir::L)
            d = Dir::L;
    }
    // Neutrals take the direction of both neighbours when those agree (numbers count as
    // right-to-left here), otherwise the line's direction.
    auto side = [&](Dir d) { return d == Dir::L ? Dir::L : Dir::R; };
    for (size_t i = 0; i < n; ++i) {
        if (dir[i] != Dir::ON) continue;
        size_t j = i;
        while (j < n && dir[j] == Dir::ON) ++j;
        // The ends of the line count as the line's own direction, so closing punctuation in a
        // right-to-left line stays with that direction.
        const Dir before = i == 0 ? para : side(dir[i - 1]);
        const Dir after = j == n ? para : side(dir[j]);
        const Dir resolved = before == after ? before : para;
        for (size_t k = i; k < j; ++k) dir[k] = resolved;
        i = j - 1;
    }
    // Embedding levels: even = left-to-right, odd = right-to-left.
    const int base = para == Dir::R ? 1 : 0;
    std::vector<int> level(n);
    int maxLevel = base;
    // Only L, R, EN and AN are left by now. In a left-to-right line they get levels 0, 1, 2 and 2;
    // in a right-to-left line R gets 1 and the rest 2, so that Latin words and numbers still read
    // left-to-right.
    for (size_t i = 0; i < n; ++i) {
        const Dir d = dir[i];
        if (base == 0)
            level[i] = d == Dir::L ? 0 : d == Dir::R ? 1 : 2;
        else
            level[i] = d == Dir::R ? 1 : 2;
        maxLevel = std::max(maxLevel, level[i]);
    }
    // Logical runs of one level, then reversed from the highest level down to the lowest odd one.
    struct Span {
        size_t begin, end;
        int level;
    };
    std::vector<Span> spans;
    for (size_t i = 0; i < n; ++i) {
        if (spans.empty() || spans.back().level != level[i])
            spans.push_back({i, i + 1, level[i]});
        else
            spans.back().end = i + 1;
    }
    const int lowestOdd = base % 2 == 1 ? base : base + 1;
    // Takes Hebrew, "12", Hebrew in a right-to-left line, with levels 1, 2, 1: level 2 reverses
    // the middle span alone, which changes nothing, then level 1 reverses all three and the last
    // word comes first. A line of level 0 only never enters the loop.
    for (int lv = maxLevel; lv >= lowestOdd; --lv) {
        for (size_t i = 0; i < spans.size();) {
            if (spans[i].level < lv) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < spans.size() && spans[j].level >= lv) ++j;
            std::reverse(spans.begin() + static_cast<std::ptrdiff_t>(i),
                         spans.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    std::vector<TextRun> runs;
    runs.reserve(spans.size());
    for (const Span& s : spans) {
        // Cut from the line by byte offsets rather than encoded again, so invalid bytes reach the
        // run unchanged. Span ends are exclusive, hence s.end - 1.
        const size_t from = cps[s.begin].offset;
        const size_t to = cps[s.end - 1].offset + cps[s.end - 1].size;
        runs.push_back({std::string(line.substr(from, to - from)), s.level % 2 == 1});
    }
    return runs;
}

}  // namespace plat

namespace plat {
namespace {

bool IsCjkChar(char32_t c) {
    return IsHan(c) || IsKana(c);
}
// A CJK line must not start with a closer nor end with an opener.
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
// 0x00A0 is left out, so two Latin words joined by it are not parted.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

}  // namespace

// Fills lines greedily, asking `fits` about ever longer pieces from the current line start.
// Newlines always end a line, and the white space at a break is dropped from both lines.
std::vector<std::string> WrapText(const std::string& text,
                                  const std::function<bool(std::string_view)>& fits) {
    std::vector<std::string> lines;
    size_t parStart = 0;
    // <= rather than <, so that text ending in a newline still has an empty last paragraph: "a\n"
    // gives "a" and, when `fits` accepts the empty string, "".
    while (parStart <= text.size()) {
        size_t parEnd = text.find('\n', parStart);
        if (parEnd == std::string::npos) parEnd = text.size();
        const std::string par = text.substr(parStart, parEnd - parStart);
        parStart = parEnd + 1;
        if (fits(par)) {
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
                // Leading spaces offer no break, which would make an empty line; they stay as an
                // indent. In "ab  cd" the break is {2, 4}: the line ends before the spaces and the
                // next starts after them.
                if (cps[i].offset > 0)
                    breaks.push_back({cps[i].offset, j < cps.size() ? cps[j].offset : par.size()});
                i = j - 1;
            } else if (i + 1 < cps.size() && (IsCjkChar(c) || IsCjkChar(cps[i + 1].value)) &&
                       !IsBlank(cps[i + 1].value) && !NoBreakBefore(cps[i + 1].value) && !NoBreakAfter(c)) {
                // No character is dropped here, so end and next are the same. With three-byte
                // characters, "日本。" has a break at 3 but none at 6, because the full stop may not
                // start a line.
                breaks.push_back({cps[i + 1].offset, cps[i + 1].offset});
            }
        }
        breaks.push_back({par.size(), par.size()});
        size_t start = 0;
        int fitting = -1;  // last break whose line still fits
        // With room for five letters, "aa bb cc" has the breaks {2, 3}, {5, 6} and {8, 8}. The
        // first two fit, the third does not, so "aa bb" is pushed and start becomes 6; the third
        // is measured again as "cc" and fits.
        for (size_t k = 0; k < breaks.size(); ++k) {
            const Break b = breaks[k];
            // Skips a break that would give an empty line, such as the final one after trailing
            // spaces, when start is already at the end of the paragraph.
            if (b.end <= start) continue;
            if (fits(std::string_view(par).substr(start, b.end - start))) {
                fitting = static_cast<int>(k);
                continue;
            }
            if (fitting >= 0) {
                lines.push_back(par.substr(start, breaks[static_cast<size_t>(fitting)].end - start));
                start = breaks[static_cast<size_t>(fitting)].next;
                fitting = -1;
                // Cannot loop forever: `fitting` was just cleared, so if the break fails again the
                // other branch takes it and moves start on.
                --k;  // measure this break again from the new line start
            } else {
                // One word wider than the box: it gets a line of its own and overflows.
                lines.push_back(par.substr(start, b.end - start));
                start = b.next;
            }
        }
        // The loop pushes a line only when something fails to fit, so the last fitting piece is
        // still to be added here.
        if (start < par.size()) lines.push_back(par.substr(start));
    }
    return lines;
}

}  // namespace plat
