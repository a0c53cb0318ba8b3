// Text measurements from the game's fonts, for fitting UI texts to their boxes before they are drawn.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/TextMetrics.h"
#include "platform/sdl/FontSet.h"

namespace plat {

class FontMetrics : public eng::ITextMetrics {
  public:
    /// Measures with `fonts` (not owned; it must outlive this object).
    explicit FontMetrics(FontSet& fonts) : fonts_(&fonts) {}
    /// Measures with a font set of its own (no display or renderer needed).
    explicit FontMetrics(std::vector<std::string> folders = FontSet::DefaultFolders());
    ~FontMetrics() override;

    float LineWidth(const std::string& line, int px, bool bold) override;
    float LineHeight(int px, bool bold) override;
    /// Breaks at spaces and between CJK characters, with the same rules as the text drawing.
    std::vector<std::string> WrapLines(const std::string& text, int px, bool bold, float width) override;

  private:
    std::unique_ptr<FontSet> own_;
    FontSet* fonts_;
};

}  // namespace plat
