// The piece catalogue, the weight tables read from the text tables, the active integer bands and the weighted
// draw.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BlockDataStruct.h"
#include "data/Cube.h"
#include "data/GameMode.h"

namespace eng {
class Random;
}

namespace game {

/// The three weight text tables shipped with the game; each feeds the weight tables of its columns.
enum class TextTable { DataPercentChallenger, DataPercentChallengerQuestScore, DataPercentClassic };

/// What reading one text table found.
struct TextTableResult {
    /// Pieces the text was cut into at line feeds (header and a trailing empty line included).
    int lineCount = 0;
    /// Fields and lines that were skipped because they were broken (each one logged).
    int errors = 0;
};

/// Holds the whole piece catalogue and the weights for one app run. Members keep the names the rest
/// of the game uses for them. Every table is created with kTableSize entries, so the catalogue holds
/// at most that many shapes.
class PieceData {
  public:
    static constexpr int kTableSize = 96;
    using WeightTable = std::array<float, kTableSize>;

    /// Challenge level whose draws follow the score bands instead of one level table.
    static constexpr int kScoreBandLevel = 164;
    static constexpr int kModeChallenger = kModeChallenge;

    PieceData() = default;

    /// Back to the state of a fresh app start: no catalogue, all tables zero, nothing remembered.
    void Reset();

    // --- Loading ---------------------------------------------------------------------------------

    /// Reads one text table: line 0 is a header, line i holds the weights of shape i - 1 with a label
    /// in field 0. Broken fields and lines beyond the tables' size are logged and skipped.
    TextTableResult ReadTextTable(TextTable table, std::string_view text);

    /// Parses shapes.json ({"shapes":[{"name":..., "rows":["00000", ...x5]}, ...]}). Broken entries are
    /// logged and skipped (counted in `skipped` when given); nullopt (logged) when the text is not such a
    /// document at all.
    static std::optional<std::vector<Cube>> ParseShapes(std::string_view jsonText, int* skipped = nullptr);

    /// Why a text table's weights cannot be played with, or empty when they can: a broken field or line,
    /// a weight outside 0 to 100 per cent, or a column that gives none of the first `shapeCount` shapes
    /// a chance (empty, all zero). Reads the text on its own, leaving this object untouched.
    static std::string RefuseTextTable(TextTable table, std::string_view text, int shapeCount);
    /// Why a shapes.json text cannot be played with, or empty when it can: not a shapes document, a
    /// broken entry (it would shift every later id), fewer shapes than the catalogue built into the game
    /// (lessons and tables name those ids) or more than kTableSize.
    static std::string RefuseShapes(std::string_view jsonText);

    /// Rebuilds listBlockData and listBlockDataStruct from the shapes, in order, with bands that follow
    /// Percent0_15. Shapes beyond kTableSize are logged and left out.
    void BuildCatalogue(const std::vector<Cube>& DataCube);

    /// Start-up loading from a folder holding the three text tables and shapes.json: reads the tables
    /// in their fixed order (logging the line counts of the two ten-column ones), then builds the
    /// catalogue. A file that is missing or that RefuseShapes / RefuseTextTable turns down is logged as an
    /// error and replaced by the copy built into the game, so the player always gets playable pieces.
    /// Returns the number of files replaced.
    int LoadFromFolder(const std::string& dataDir);

    // --- Active weights --------------------------------------------------------------------------

    /// Makes `table` the active weights: every band and SumPercentBlock are rebuilt.
    void InitPercentBlockData(const WeightTable& table);

    /// Loads the weights of Challenge level `level`.
    void LoadDataBlockMove(int level);

    /// Loads the weights a Classic game starts with (Percent0).
    void LoadDataBlockMoveModeClassic();

    /// The Classic score-band walk run before every Classic draw. True when it loaded a table.
    bool CheckScoreBandClassic(int score);

    /// The same walk for the score bands of Challenge level kScoreBandLevel.
    bool CheckScoreBandChallenger(int score);

    // --- Draw ------------------------------------------------------------------------------------

    /// Draws a shape id from the active bands, without touching them. 0 when nothing matches.
    int DrawBlockId(eng::Random& random) const;

    /// Classic draw: the score-band walk, then the draw.
    int GetRandomBlockId_ModeClassic(int score, eng::Random& random);

    /// Challenge draw: the score-band walk on level kScoreBandLevel only, then the draw.
    int GetRandomBlockId_ModeChallenger(int score, int level, eng::Random& random);

    /// Picks the mode's draw from the save record's ModeGame (kModeChallenge, anything else Classic).
    int GetRandomBlockId(int modeGame, int score, int level, eng::Random& random);

    // --- Data ------------------------------------------------------------------------------------

    /// One grid per shape, in id order.
    std::vector<BlockGrid> listBlockData;
    /// The active bands, one per shape, in id order.
    std::vector<BlockDataStruct> listBlockDataStruct;
    /// Sum of percent x 100 over all shapes, summed in single precision.
    float SumPercentBlock = 0.0f;
    /// Classic score band loaded last (1 to 9; 0 for none). Survives new games.
    int _levelPercent = 0;
    /// Score band of level kScoreBandLevel loaded last (1 to 9; 0 for none).
    int _levelPercentChallengerScore = 0;

    // Level tables (DataPercentChallenger).
    WeightTable Percent0_15{};
    WeightTable Percent15_50{};
    WeightTable PercentLv13{};
    WeightTable PercentLv48{};
    WeightTable PercentLv66{};
    WeightTable PercentLv71{};
    WeightTable PercentLv97{};

    // Classic score tables (DataPercentClassic).
    WeightTable Percent0{};
    WeightTable Percent200{};
    WeightTable Percent300{};
    WeightTable Percent700{};
    WeightTable Percent800{};
    WeightTable Percent1000{};
    WeightTable Percent1100{};
    WeightTable Percent1200{};
    WeightTable Percent2000{};
    WeightTable Percent3000{};

    // Score tables of level kScoreBandLevel (DataPercentChallengerQuestScore).
    WeightTable ChallengerPercent0{};
    WeightTable ChallengerPercent200{};
    WeightTable ChallengerPercent300{};
    WeightTable ChallengerPercent700{};
    WeightTable ChallengerPercent800{};
    WeightTable ChallengerPercent1000{};
    WeightTable ChallengerPercent1100{};
    WeightTable ChallengerPercent1200{};
    WeightTable ChallengerPercent2000{};
    WeightTable ChallengerPercent3000{};

  private:
    using TableMember = WeightTable PieceData::*;
    struct ScoreBand {
        int band;
        int scoreAbove;
        TableMember classic;
        TableMember challenger;
    };
    static const std::array<ScoreBand, 9> kScoreBands;

    bool WalkScoreBands(int score, int& remembered, bool challenger);
};

/// Name of a text table as it appears in file names and log lines.
std::string_view TextTableName(TextTable table);

}  // namespace game
