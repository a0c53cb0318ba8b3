// The game's fonts (rounded Latin, Latin fallback, Arabic, CJK/Hangul), opened lazily and picked per string.
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/SdlPtr.h"

namespace plat {

class FontSet {
  public:
    /// Folders searched, in order, for the font files.
    static std::vector<std::string> DefaultFolders();

    explicit FontSet(std::vector<std::string> folders = DefaultFolders());
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// Font for drawing `utf8` as one piece: Arabic text gets the Arabic face set right-to-left
    /// with script "Arab"; kana, Hangul or Han get the CJK face (Japanese, Korean or Simplified
    /// Chinese forms); anything else the rounded Latin face, or the fallback when the rounded one
    /// lacks a glyph. nullptr when no font file could be opened. The pointer stays valid until
    /// the next call on this set.
    TTF_Font* Pick(const std::string& utf8, int px = kProbePx, bool bold = true);
    /// True when every code point except blanks has a glyph in the font that would draw it
    /// (the picked font of each direction run, as RenderLine draws it).
    bool CanRender(const std::string& utf8);

    /// One line (no '\n') in white on transparent, direction runs placed in screen order on a
    /// shared baseline; nullptr for an empty line or when no font is available.
    SdlPtr<SDL_Surface> RenderLine(const std::string& line, int px, bool bold);
    /// Width in pixels RenderLine would produce.
    int MeasureLine(const std::string& line, int px, bool bold);
    /// Height of one line of text at this size (from the Latin face, or any face that opens).
    int LineHeight(int px, bool bold);

    static constexpr int kProbePx = 16;
    static constexpr int kMaxPx = 512;

  private:
    enum Face { Rounded, Fallback, Arabic, CjkJp, CjkKr, CjkSc, kFaceCount };
    struct FaceFile {
        const char* bold;
        const char* regular;
        int index;  ///< face inside a collection file
        /// The same face as a file of its own (the browser's fonts, one per script), tried first.
        const char* ownBold = nullptr;
        const char* ownRegular = nullptr;
    };
    static const std::array<FaceFile, kFaceCount> kFiles;

    Face PickFace(const std::string& utf8, bool bold);
    /// The font of a face at a size with its direction set, nullptr when its file is missing.
    TTF_Font* Open(Face face, int px, bool bold, bool rtl);
    bool Covers(Face face, bool bold, const std::string& utf8);
    /// Logs, once per character, one that the chosen face draws as an empty box.
    void NoteMissingGlyphs(TTF_Font* font, const std::string& utf8);
    /// The file of a face (the other weight when one is missing); "" when there is none, said once in the
    /// log unless `quiet` (a face the caller can do without).
    std::string FindFile(Face face, bool bold, bool quiet = false);

    std::vector<std::string> folders_;
    bool ttfReady_ = false;
    std::map<std::tuple<int, bool, int>, SdlPtr<TTF_Font>> fonts_;  ///< (face, bold, px)
    std::map<std::pair<int, bool>, std::string> paths_;             ///< resolved files; "" = missing
    std::map<std::pair<int, bool>, int> indices_;                   ///< the face inside each resolved file
    std::set<uint32_t> reportedMissing_;
};

}  // namespace plat
