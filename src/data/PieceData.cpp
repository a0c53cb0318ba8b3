// Loading of shapes and weight tables, the integer bands built from a table, the score-band walk and the
// draw.
#include "data/PieceData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "data/BuiltinPieceData.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace game {
namespace {

// Turns shape and weight texts into a catalogue whose weights become consecutive integer bands,
// then picks a piece by seeing which band a random number lands in. Loading vets each text first
// and swaps in the built-in copy when it is refused, fills the weight tables, and builds the
// catalogue last because its first bands come from one of those tables. During play another table
// can be laid over the same catalogue, by level or by score, without changing the shape ids. Every
// draw therefore depends on the table laid down most recently, and the two game modes share that
// one set of bands.
constexpr int kShapeSize = 5;

// Single-precision value to int, truncated toward zero; out-of-range values saturate so that a
// silly weight in a table can never overflow.
int TruncToInt(float v) {
    // NaN passes neither range test below, and casting it to int is undefined, so it is caught
    // first.
    if (std::isnan(v)) return 0;
    // INT_MAX has no exact float; the nearest is 2147483648, which is already one too large, hence
    // >= here. The lower limit is exactly representable.
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

// The running band ends are summed in 64 bits and brought back here, so adding 1 to an end already
// at INT_MAX saturates instead of overflowing.
int ClampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A carriage return is dropped only at the back, where a Windows line end would leave it. The
// result is a view into the caller's text and lives no longer than that text.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A decimal number such as "12", "0.25", "-3", "+1.5" or "1e-2"; nothing else in the field.
std::optional<float> ParseWeight(std::string_view field) {
    field = TrimBlanks(field);
    // std::from_chars does not accept a leading plus sign, so it is removed by hand; a field
    // holding only "+" is then empty and rejected.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    float value = 0.0f;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
    // The end check refuses trailing text such as "12abc", and the finite check refuses "inf" and
    // "nan", which from_chars would otherwise read as numbers.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Empty parts are kept so that positions stay meaningful: "a,,b" gives three parts and "a," gives
// two, the last one empty. Empty text gives one empty part. The parts point into the given text,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

using TableMember = PieceData::WeightTable PieceData::*;

// Which weight table each column (1, 2, ...) of a text table feeds.
std::vector<TableMember> ColumnsOf(TextTable table) {
    // The order inside each list is the column order of the text: entry 0 receives field 1 of a
    // line, entry 1 field 2, and so on. Reordering a list silently sends weights to the wrong
    // table.
    switch (table) {
        case TextTable::DataPercentChallenger:
            return {&PieceData::Percent0_15, &PieceData::Percent15_50, &PieceData::PercentLv13,
                    &PieceData::PercentLv48, &PieceData::PercentLv66,  &PieceData::PercentLv71,
                    &PieceData::PercentLv97};
        case TextTable::DataPercentChallengerQuestScore:
            return {&PieceData::ChallengerPercent0,    &PieceData::ChallengerPercent200,
                    &PieceData::ChallengerPercent300,  &PieceData::ChallengerPercent700,
                    &PieceData::ChallengerPercent800,  &PieceData::ChallengerPercent1000,
                    &PieceData::ChallengerPercent1100, &PieceData::ChallengerPercent1200,
                    &PieceData::ChallengerPercent2000, &PieceData::ChallengerPercent3000};
        case TextTable::DataPercentClassic:
            return {&PieceData::Percent0,    &PieceData::Percent200,  &PieceData::Percent300,
                    &PieceData::Percent700,  &PieceData::Percent800,  &PieceData::Percent1000,
                    &PieceData::Percent1100, &PieceData::Percent1200, &PieceData::Percent2000,
                    &PieceData::Percent3000};
    }
    return {};
}

// The cube is stored row by row but the grid is indexed column first, so row 1, character 3 lands
// in grid[3][1]. Cells that a short row or a short cube does not supply stay 0, and anything past
// five is ignored.
BlockGrid GridOf(const Cube& cube) {
    BlockGrid grid{};
    for (size_t r = 0; r < kShapeSize && r < cube.Rows.size(); ++r) {
        const std::vector<int>& colls = cube.Rows[r].Colls;
        for (size_t c = 0; c < kShapeSize && c < colls.size(); ++c) grid[c][r] = colls[c];
    }
    return grid;
}

// One shapes.json entry, or the reason it cannot be used.
std::optional<Cube> ParseShapeEntry(const eng::Json& entry, std::string& problem) {
    if (!entry.is_object()) {
        problem = "is not an object";
        return std::nullopt;
    }
    Cube cube;
    // The name is optional; a missing one leaves the cube's default, while one of the wrong type
    // rejects the entry.
    if (const auto name = entry.find("name"); name != entry.end()) {
        if (!name->is_string()) {
            problem = "has a name that is not text";
            return std::nullopt;
        }
        cube.name = name->get<std::string>();
    }
    const auto rows = entry.find("rows");
    if (rows == entry.end() || !rows->is_array() || rows->size() != kShapeSize) {
        problem = "needs \"rows\": five strings of five characters";
        return std::nullopt;
    }
    // Counts the filled cells so that a shape made only of '0' can be rejected after all rows are
    // read.
    int squares = 0;
    for (const eng::Json& row : *rows) {
        if (!row.is_string() || row.get_ref<const std::string&>().size() != kShapeSize) {
            problem = "has a row that is not a string of five characters";
            return std::nullopt;
        }
        RowInfor info;
        for (const char ch : row.get_ref<const std::string&>()) {
            if (ch != '0' && ch != '1') {
                problem = "has a row character other than '0' or '1'";
                return std::nullopt;
            }
            info.Colls.push_back(ch == '1' ? 1 : 0);
            squares += ch == '1' ? 1 : 0;
        }
        cube.Rows.push_back(std::move(info));
    }
    if (squares == 0) {
        problem = "has no squares";
        return std::nullopt;
    }
    return cube;
}

}  // namespace

// The name serves as the log prefix and, with ".txt" added, as the file LoadFromFolder looks for,
// so changing one here changes the file name expected.
std::string_view TextTableName(TextTable table) {
    switch (table) {
        case TextTable::DataPercentChallenger:
            return "DataPercentChallenger";
        case TextTable::DataPercentChallengerQuestScore:
            return "DataPercentChallengerQuestScore";
        case TextTable::DataPercentClassic:
            return "DataPercentClassic";
    }
    return "?";
}

// Thresholds walked from the highest band down; the first band whose threshold the score passes and
// which is not the one loaded last wins.
const std::array<PieceData::ScoreBand, 9> PieceData::kScoreBands{{
    {9, 3000, &PieceData::Percent3000, &PieceData::ChallengerPercent3000},
    {8, 2000, &PieceData::Percent2000, &PieceData::ChallengerPercent2000},
    {7, 1200, &PieceData::Percent1200, &PieceData::ChallengerPercent1200},
    {6, 1100, &PieceData::Percent1100, &PieceData::ChallengerPercent1100},
    {5, 1000, &PieceData::Percent1000, &PieceData::ChallengerPercent1000},
    {4, 800, &PieceData::Percent800, &PieceData::ChallengerPercent800},
    {3, 700, &PieceData::Percent700, &PieceData::ChallengerPercent700},
    {2, 300, &PieceData::Percent300, &PieceData::ChallengerPercent300},
    {1, 200, &PieceData::Percent200, &PieceData::ChallengerPercent200},
}};

// Replaces the whole object, so the tables, the catalogue and both remembered score bands go back
// to their initial values together.
void PieceData::Reset() {
    *this = PieceData{};
}

TextTableResult PieceData::ReadTextTable(TextTable table, std::string_view text) {
    const std::string_view name = TextTableName(table);
    const std::vector<TableMember> columns = ColumnsOf(table);
    const std::vector<std::string_view> lines = Split(text, '\n');
    TextTableResult result;
    // Counts every piece between line breaks, including the heading and the empty piece after a
    // final line break: "h\n1,2\n" counts as 3.
    result.lineCount = static_cast<int>(lines.size());
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Log lines count from 1, as a text editor shows them.
        const std::string where = std::string(name) + " line " + std::to_string(i + 1);
        // The shape id comes from the line's position, not from its first field. A blank line is
        // skipped but still uses up an id, so the weights after it do not move up.
        const size_t shape = i - 1;
        if (shape >= static_cast<size_t>(kTableSize)) {
            eng::Log::Error(where + ": more data lines than the " + std::to_string(kTableSize) +
                            " shapes the tables hold; line skipped");
            ++result.errors;
            continue;
        }
        const std::vector<std::string_view> fields = Split(line, ',');
        // Field 0 is a label and is ignored, as are fields beyond the known columns. A missing or
        // broken field leaves the table's previous value in place, so callers wanting a fresh
        // table must clear it first.
        for (size_t k = 1; k < fields.size() && k <= columns.size(); ++k) {
            const std::optional<float> value = ParseWeight(fields[k]);
            if (!value) {
                eng::Log::Error(where + ": field " + std::to_string(k) + " \"" + std::string(fields[k]) +
                                "\" is not a number; field skipped");
                ++result.errors;
                continue;
            }
            (this->*columns[k - 1])[shape] = *value;
        }
    }
    return result;
}

std::optional<std::vector<Cube>> PieceData::ParseShapes(std::string_view jsonText, int* skipped) {
    // Text that fails to parse becomes a null value, so it is refused by the same object test as
    // valid JSON of another kind.
    const eng::Json doc = eng::ParseJson(jsonText).value_or(eng::Json());
    if (!doc.is_object()) {
        eng::Log::Error("shapes: not a JSON object");
        return std::nullopt;
    }
    const auto shapes = doc.find("shapes");
    if (shapes == doc.end() || !shapes->is_array()) {
        eng::Log::Error("shapes: no \"shapes\" array");
        return std::nullopt;
    }
    std::vector<Cube> cubes;
    for (size_t i = 0; i < shapes->size(); ++i) {
        std::string problem;
        std::optional<Cube> cube = ParseShapeEntry((*shapes)[i], problem);
        if (!cube) {
            eng::Log::Error("shapes: entry " + std::to_string(i) + " " + problem + "; skipped");
            // Only added to, never reset, so the caller sets the counter to zero beforehand.
            // Skipping an entry moves the following shapes one index down, which is why
            // RefuseShapes turns down a text with any skip.
            if (skipped) ++*skipped;
            continue;
        }
        cubes.push_back(std::move(*cube));
    }
    return cubes;
}

// Needs Percent0_15 to be filled already. With weights 2.5, 0 and 1, the bands are 1 to 250, 251
// to 250 and 251 to 350: a zero weight gives an end below its start, so that shape can never be
// drawn. The sum is 350.
void PieceData::BuildCatalogue(const std::vector<Cube>& DataCube) {
    listBlockData.clear();
    listBlockDataStruct.clear();
    SumPercentBlock = 0.0f;
    int64_t t = 0;
    if (DataCube.size() > static_cast<size_t>(kTableSize)) {
        eng::Log::Error("shapes: " + std::to_string(DataCube.size()) + " shapes, the weight tables hold " +
                        std::to_string(kTableSize) + "; the rest are left out");
    }
    for (size_t i = 0; i < DataCube.size() && i < static_cast<size_t>(kTableSize); ++i) {
        const BlockGrid grid = GridOf(DataCube[i]);
        listBlockData.push_back(grid);
        BlockDataStruct entry;
        entry.grid = grid;
        // The id is the index in the list, which is also the row in every weight table; the two
        // must stay aligned.
        entry.pos = static_cast<int>(i);
        entry.percent = Percent0_15[i];
        entry.percentNumMin = ClampToInt(t + 1);
        const float scaled = entry.percent * 100.0f;
        t = ClampToInt(t + TruncToInt(scaled));
        entry.percentNumMax = ClampToInt(t);
        // The sum keeps the fractions that the bands drop. Two weights of 0.125 give bands 1 to 12
        // and 13 to 24, but a sum of 25.
        SumPercentBlock += scaled;
        listBlockDataStruct.push_back(entry);
    }
}

// Returns the reason for refusal, or an empty string when the text can be used. More shapes than
// the built-in list are accepted up to the table size; fewer are not.
std::string PieceData::RefuseShapes(std::string_view jsonText) {
    int skipped = 0;
    const std::optional<std::vector<Cube>> cubes = ParseShapes(jsonText, &skipped);
    if (!cubes) return "is not a shapes document";
    if (skipped > 0)
        return std::to_string(skipped) + " broken shape(s) would shift the ids of the shapes after them";
    // The built-in text is parsed once, on the first call that gets this far, and its count is
    // kept for later calls.
    static const size_t builtIn =
        ParseShapes(BuiltinPieceFile("shapes.json")).value_or(std::vector<Cube>{}).size();
    if (cubes->size() < builtIn)
        return "has " + std::to_string(cubes->size()) + " shapes; the game's lessons and tables use " +
               std::to_string(builtIn);
    if (cubes->size() > static_cast<size_t>(kTableSize))
        return "has " + std::to_string(cubes->size()) + " shapes; the weight tables hold " +
               std::to_string(kTableSize);
    return {};
}

// Reads into a scratch object, so a refused text leaves the live tables untouched. Returns the
// reason, or an empty string when the text is accepted.
std::string PieceData::RefuseTextTable(TextTable table, std::string_view text, int shapeCount) {
    PieceData scratch;
    const TextTableResult read = scratch.ReadTextTable(table, text);
    if (read.errors > 0) return std::to_string(read.errors) + " broken field(s) or line(s)";
    const std::vector<TableMember> columns = ColumnsOf(table);
    // Only rows that have a shape can give a column its chance, so weights beyond the shape count
    // are range-checked but do not count towards it. With a count of 0, no table passes.
    const size_t shapes = static_cast<size_t>(std::clamp(shapeCount, 0, kTableSize));
    for (size_t k = 0; k < columns.size(); ++k) {
        const WeightTable& column = scratch.*columns[k];
        bool anyBand = false;
        for (size_t i = 0; i < static_cast<size_t>(kTableSize); ++i) {
            // Weights are per cent of the draw; anything outside 0 to 100 is a typo or worse, and a huge
            // one would swallow every other band.
            if (!(column[i] >= 0.0f && column[i] <= 100.0f))
                return "column " + std::to_string(k + 1) + ", shape " + std::to_string(i) + ": weight " +
                       std::to_string(column[i]) + " is not 0 to 100 per cent";
            // Uses the same scaling as the bands: 0.25 becomes 25 and counts, while 0.005 becomes
            // 0.5, truncates to 0 and leaves the shape without a band.
            anyBand = anyBand || (i < shapes && TruncToInt(column[i] * 100.0f) >= 1);
        }
        if (!anyBand) return "column " + std::to_string(k + 1) + " gives no shape a chance";
    }
    return {};
}

// Returns how many files were replaced by their built-in copy, not how many faults were found in
// them. Shapes are loaded before the weights because the table check needs their count.
int PieceData::LoadFromFolder(const std::string& dataDir) {
    int errors = 0;
    // The text of one file, or the built-in copy when the file is missing or refused.
    const auto take = [&](const std::string& file, const char* what, const auto& refuse) {
        const std::string path = dataDir + "/" + file;
        const std::optional<std::string> text = eng::ReadFile(path);
        // An empty reason means the file is accepted, so a missing file is given a reason of its
        // own and takes the same path as a refused one.
        std::string why = text ? refuse(*text) : "cannot be read";
        if (why.empty()) return *text;
        eng::Log::Error(std::string(what) + ": " + path + " " + why + "; using the copy built into the game");
        ++errors;
        return std::string(BuiltinPieceFile(file));
    };
    const std::string shapesText =
        take("shapes.json", "shapes", [](const std::string& t) { return RefuseShapes(t); });
    const std::vector<Cube> cubes = ParseShapes(shapesText).value_or(std::vector<Cube>{});

    constexpr TextTable kOrder[] = {TextTable::DataPercentChallenger,
                                    TextTable::DataPercentChallengerQuestScore,
                                    TextTable::DataPercentClassic};
    for (const TextTable table : kOrder) {
        const std::string file = std::string(TextTableName(table)) + ".txt";
        const int shapeCount = static_cast<int>(cubes.size());
        const std::string text = take(file, "weights", [table, shapeCount](const std::string& t) {
            return RefuseTextTable(table, t, shapeCount);
        });
        // Reading writes only the fields present in the text, so the columns are emptied first to
        // keep weights from an earlier load out of the rows it omits.
        for (const TableMember column : ColumnsOf(table)) (this->*column).fill(0.0f);
        const TextTableResult result = ReadTextTable(table, text);
        if (table != TextTable::DataPercentChallenger) {
            eng::Log::Info(std::string(TextTableName(table)) + " lines: " + std::to_string(result.lineCount));
        }
    }
    BuildCatalogue(cubes);
    return errors;
}

// Recomputes the bands and the sum with the arithmetic of BuildCatalogue but leaves grids and ids
// alone. The catalogue must exist beforehand: with an empty one the sum is 0 and every draw gives
// id 0.
void PieceData::InitPercentBlockData(const WeightTable& table) {
    SumPercentBlock = 0.0f;
    int64_t t = 0;
    for (size_t i = 0; i < listBlockDataStruct.size() && i < table.size(); ++i) {
        BlockDataStruct& entry = listBlockDataStruct[i];
        entry.percent = table[i];
        entry.percentNumMin = ClampToInt(t + 1);
        const float scaled = entry.percent * 100.0f;
        t = ClampToInt(t + TruncToInt(scaled));
        entry.percentNumMax = ClampToInt(t);
        SumPercentBlock += scaled;
    }
}

// Five levels have their own table. The rest split at 16: level 15 uses Percent0_15, while level
// 16 and all higher ones, beyond 50 too, use Percent15_50. The remembered score bands are not
// touched.
void PieceData::LoadDataBlockMove(int level) {
    switch (level) {
        case 13:
            InitPercentBlockData(PercentLv13);
            return;
        case 48:
            InitPercentBlockData(PercentLv48);
            return;
        case 66:
            InitPercentBlockData(PercentLv66);
            return;
        case 71:
            InitPercentBlockData(PercentLv71);
            return;
        case 97:
            InitPercentBlockData(PercentLv97);
            return;
        default:
            InitPercentBlockData(level < 16 ? Percent0_15 : Percent15_50);
            return;
    }
}

// Lays down the starting table for scores that pass no threshold; the score walk has no row for it
// and so never returns to it.
void PieceData::LoadDataBlockMoveModeClassic() {
    InitPercentBlockData(Percent0);
}

// At 850 with band 4 not remembered, the row above 800 is loaded and 4 is remembered. Another call
// at 850 passes over band 4 and loads band 3, and the one after that goes back to 4. At exactly
// 200 no row matches, because the comparison is strict; the result is false and the bands stay as
// they are.
bool PieceData::WalkScoreBands(int score, int& remembered, bool challenger) {
    for (const ScoreBand& row : kScoreBands) {
        if (score > row.scoreAbove && remembered != row.band) {
            InitPercentBlockData(this->*(challenger ? row.challenger : row.classic));
            remembered = row.band;
            return true;
        }
    }
    return false;
}

// Each mode remembers its band in a separate member, so a walk in one does not affect which band
// the other skips.
bool PieceData::CheckScoreBandClassic(int score) {
    return WalkScoreBands(score, _levelPercent, false);
}

bool PieceData::CheckScoreBandChallenger(int score) {
    return WalkScoreBands(score, _levelPercentChallengerScore, true);
}

// Finds the first band holding the random number. With bands 1 to 250, 251 to 250 and 251 to 350,
// the number 251 passes over the empty second band and gives id 2. A number that no band holds,
// such as 0 when all weights are zero, gives id 0.
int PieceData::DrawBlockId(eng::Random& random) const {
    const int n = TruncToInt(SumPercentBlock);
    // A sum below 1 does not ask for a random number at all, so the generator's sequence does not
    // advance.
    const int r = n <= 0 ? 0 : random.Range(0, n);
    for (const BlockDataStruct& entry : listBlockDataStruct) {
        if (entry.percentNumMin <= r && r <= entry.percentNumMax) return entry.pos;
    }
    return 0;
}

// The score is checked before the draw, so a newly passed threshold already affects this piece.
int PieceData::GetRandomBlockId_ModeClassic(int score, eng::Random& random) {
    CheckScoreBandClassic(score);
    return DrawBlockId(random);
}

// Only kScoreBandLevel follows the score. Other levels draw from whatever table was laid down
// last, so LoadDataBlockMove has to run when the level starts.
int PieceData::GetRandomBlockId_ModeChallenger(int score, int level, eng::Random& random) {
    if (level == kScoreBandLevel) CheckScoreBandChallenger(score);
    return DrawBlockId(random);
}

// Any mode value other than kModeChallenger is handled as Classic, and the level is then ignored.
int PieceData::GetRandomBlockId(int modeGame, int score, int level, eng::Random& random) {
    return modeGame == kModeChallenger ? GetRandomBlockId_ModeChallenger(score, level, random)
                                       : GetRandomBlockId_ModeClassic(score, random);
}

}  // namespace game
