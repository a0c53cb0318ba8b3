// Level files: strict reading with the field at fault named, the compact written form, the level list with
// its stand-ins, and the checker that keeps shipped levels playable.
#include "data/LevelLoader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "data/ContentCodes.h"
#include "data/PieceData.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace game {
namespace fs = std::filesystem;

namespace {

// Contents as the rules of the level file see them (data/ContentCodes.h, which also has FillsCell).
bool StopsForGood(int c) {
    // A code without an entry gives false, so CheckTravel lets a fruit or balloon pass an unknown
    // code; CheckTile already reports that cell as an error.
    const ContentInfo* k = ContentOf(c);
    return k && k->stopsForGood;
}
// Looks the code up in the content table. A code without an entry gives false, so CheckTutorials
// turns an unknown code in an introductory step into an error instead of passing it.
bool ShownInTutorialStep(int c) {
    const ContentInfo* k = ContentOf(c);
    return k && k->inTutorialStep;
}

// Highest level each layer has pictures for.
constexpr int kMaxIceNormal = 3;
constexpr int kMaxChocolate = 3;
constexpr int kMaxBubbleBig = 3;
constexpr int kMaxChainIron = 1;
constexpr int kMaxIceSpread = 1;
// Unlike the layers above, where 0 means no layer, an iron box must have a level from 1 up to
// this. The messages in CheckTile and CheckTutorials spell the range out as "1 to 5", so they have
// to change together with this number.
constexpr int kMaxBoxIron = 5;

// The top bar has room for this many quest slots.
constexpr int kMaxQuests = 4;
// Floating bubbles: three on each side, each in its own row, one cell outside the board.
constexpr int kFloatingBubbleRows = 6;
// Compared with CountX in CheckFlags: a board 8 cells wide passes, one of 9 gets the warning.
constexpr int kFloatingBubbleMaxWidth = 8;

// Applies to LstTutorial and LstTutorialPlays separately. It is a limit on reading: a longer list
// makes ParseLevel refuse the file.
constexpr size_t kMaxTutorialSteps = 16;
// Wider than the three slots of the tray on purpose of order: a tray of 4 to 8 entries still
// reads, and CheckStep then reports it with the name of its step; nine entries already fail in
// CheckShape.
constexpr size_t kMaxTrayEntries = 8;

// The usual range of MaxMovePlay and, below, MaxTimePlay. CheckLimits only warns outside it, so
// such a level is still played as written, and 0 stays free to mean no limit.
constexpr int kMinMoves = 5;
constexpr int kMaxMoves = 300;
constexpr int kMinSeconds = 30;
constexpr int kMaxSeconds = 1800;

// Board positions are printed column first, then row, the same order in which Checker::Index takes
// them.
std::string Cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// ------------------------------------------------------------------------------------------------
// Strict reading. The shape every level document must have is taken from the records themselves: a level
// with one element in each list, written out, names every field with its kind, and the element of a list
// is the shape of all its entries. So a field added to a record is checked without touching this code.

const eng::Json& LevelShape() {
    // Built on the first call and shared afterwards. Each list gets one element because CheckShape
    // reads an empty list in the shape as "entries unknown" and lets them through unchecked, so a
    // new list field in a record needs its one element here too. The single 0 in startBlock says
    // that tray entries are integers; it is not a default value.
    static const eng::Json shape = [] {
        MapInfor m;
        m.ListTile.resize(1);
        m.LstTutorialPlays.resize(1);
        m.LstTutorialPlays[0].startBlock = {0};
        m.LstTutorial.resize(1);
        m.LstTutorial[0].startBlock = {0};
        return eng::Json(m);
    }();
    return shape;
}

// The empty path stands for the top of the document, which gives "CountX" rather than ".CountX".
// Further down, "LstTutorial[2]" and "ListTile" become "LstTutorial[2].ListTile".
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// The longest each list of a level may be, by field name. Far longer than any level needs, and short
// enough that a hostile file cannot make the loader build millions of tiles: every introductory step
// brings a board of its own.
size_t MaxEntries(const std::string& path) {
    // The text after the last dot decides, so "ListTile" and "LstTutorial[2].ListTile" share one
    // cap. This relies on CheckShape passing the path of the list itself, before it adds an index
    // such as "[0]".
    const size_t dot = path.rfind('.');
    const std::string field = dot == std::string::npos ? path : path.substr(dot + 1);
    if (field == "ListTile") return static_cast<size_t>(kMaxBoardSide * kMaxBoardSide);
    if (field == "LstTutorial" || field == "LstTutorialPlays") return kMaxTutorialSteps;
    if (field == "startBlock") return kMaxTrayEntries;
    // A list not named above has no cap. A new list field in the records needs a line of its own
    // here to be bounded.
    return SIZE_MAX;
}

// Returns the problem with the value at `path`, or an empty text. Unknown fields go to `warnings`.
std::string CheckShape(const eng::Json& value, const eng::Json& shape, const std::string& path,
                       std::vector<std::string>& warnings) {
    // The prefix is empty at the top of the document, where there is no field to name; ParseLevel
    // replaces the message for that case.
    const std::string where = path.empty() ? std::string() : path + ": ";
    // The kind comes from the shape, not from the value, so the expected type decides which test
    // runs and what the message says.
    switch (shape.type()) {
        case eng::Json::value_t::object: {
            if (!value.is_object()) return where + "expected an object";
            // The walk goes over the fields the file has, so a missing field is no problem here.
            // The first problem found ends the whole check, while warnings gathered up to that
            // point stay in the list.
            for (const auto& [key, item] : value.items()) {
                const auto known = shape.find(key);
                // The contents of an unknown field are not looked into: one warning covers
                // everything below it.
                if (known == shape.end()) {
                    warnings.push_back(Join(path, key) + ": unknown field, ignored");
                    continue;
                }
                std::string problem = CheckShape(item, *known, Join(path, key), warnings);
                if (!problem.empty()) return problem;
            }
            return {};
        }
        case eng::Json::value_t::array: {
            if (!value.is_array()) return where + "expected a list";
            // The length is tested before the entries are walked, so an oversized list is refused
            // without the cost of checking its contents.
            if (const size_t most = MaxEntries(path); value.size() > most)
                return where + std::to_string(value.size()) + " entries; at most " + std::to_string(most) +
                       " are read";
            // With no sample element there is nothing to compare the entries with, so they pass.
            if (shape.empty()) return {};
            for (size_t i = 0; i < value.size(); ++i) {
                std::string problem =
                    CheckShape(value[i], shape[0], path + "[" + std::to_string(i) + "]", warnings);
                if (!problem.empty()) return problem;
            }
            return {};
        }
        case eng::Json::value_t::boolean:
            return value.is_boolean() ? std::string() : where + "expected true or false";
        default: {  // every other field is an int
            // A number written with a fraction is refused even when it is whole, such as 5.0,
            // because the parser keeps it as a floating-point value.
            if (!value.is_number_integer()) return where + "expected an integer";
            // The parser stores large non-negative numbers as unsigned. Reading one as int64_t
            // could wrap it to a negative number that seems to fit, so the two kinds are compared
            // apart. 2147483648 is unsigned and one above INT_MAX, so it is refused here instead
            // of being squeezed into an int later.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                  : value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
            return fits ? std::string() : where + "integer out of range";
        }
    }
}

// Drops the fields that hold their default so the written form stays short. Lists inside list entries
// are kept whole: their defaults are not known there (a tutorial step's board, its tray).
void DropDefaults(eng::Json& value, const eng::Json& defaults, const eng::Json& shape, bool defaultsKnown) {
    // Only fields of an object can be dropped. An entry that is a plain number, such as a shape id
    // in a tray, passes through untouched, so lists keep their length and their positions.
    if (value.is_object()) {
        // The loop head does not advance: erasing invalidates the iterator, so each branch below
        // sets `it` to the next field itself.
        for (auto it = value.begin(); it != value.end();) {
            const std::string key = it.key();
            const auto def = defaults.find(key);
            const auto sub = shape.find(key);
            // A field without a known default or shape is kept, since leaving it out could lose
            // data.
            if (def == defaults.end() || sub == shape.end()) {
                ++it;
                continue;
            }
            // The nested object is stripped first and then goes as a whole when nothing is left in
            // it.
            if (it->is_object()) {
                DropDefaults(*it, *def, *sub, defaultsKnown);
                it = it->empty() ? value.erase(it) : std::next(it);
            } else if (it->is_array()) {
                // Whole lists are compared only at the top, where `defaults` comes from a new
                // MapInfor. Inside list entries the defaults come from LevelShape, whose sample
                // tray is [0]; comparing there would drop a real tray of [0] from the written
                // file.
                if (defaultsKnown && *it == *def) {
                    it = value.erase(it);
                } else {
                    // The sample entry serves as defaults and shape at once. A tile that holds
                    // nothing but defaults shrinks to {} and keeps its place in the list, which
                    // matters because a tile's position is its cell.
                    if (!sub->empty())
                        for (auto& entry : *it) DropDefaults(entry, (*sub)[0], (*sub)[0], false);
                    ++it;
                }
            } else {
                it = (*it == *def) ? value.erase(it) : std::next(it);
            }
        }
    }
}

// ------------------------------------------------------------------------------------------------
// Folder scanning.

struct LevelFolder {
    // The order of the map is relied on: FilesAfter searches it with upper_bound, and
    // CheckLevelFolder takes the highest number from its end.
    std::map<int, fs::path> files;    // by level number
    std::vector<std::string> strays;  // .json files whose names are not level names
    // Tells a missing folder from an empty one, so LoadListMap can report the folder once instead
    // of also complaining about the entries in it.
    bool exists = false;
};

// The list holds levels 1 to the last number before the first missing one.
int LastListedLevel(const std::map<int, fs::path>& files) {
    // Counting starts at 1, so a missing entry 0 does not end the list. With files 0, 1, 2, 4 and
    // 5 the result is 2; without level 1 it is 0.
    int last = 0;
    while (files.count(last + 1)) ++last;
    return last;
}

// Level files numbered past `last` (after the first gap), which are never played.
size_t FilesAfter(const std::map<int, fs::path>& files, int last) {
    // Because `last + 1` is missing, everything above `last` lies behind the gap. With files 0, 1,
    // 2, 4 and 5, `last` is 2 and the count is 2.
    return static_cast<size_t>(std::distance(files.upper_bound(last), files.end()));
}

// Problems of a rejected level that go to the log one by one; the rest are counted.
constexpr size_t kProblemsLoggedPerLevel = 3;

// Sorts the .json files of a folder into numbered levels and strays. It only looks at names;
// reading the contents is left to LoadLevelFile.
LevelFolder ScanFolder(const std::string& dir) {
    LevelFolder folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return folder;
    folder.exists = true;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Other files and subfolders are skipped silently: they count neither as levels nor as
        // strays.
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        const std::string file = entry.path().filename().string();
        // LevelNumberOfFileName accepts exactly one spelling for each number, so two files of a
        // folder cannot claim the same entry and overwrite each other in the map.
        if (const auto n = LevelNumberOfFileName(file))
            folder.files[*n] = entry.path();
        else
            folder.strays.push_back(file);
    }
    // The order in which a directory is listed is unspecified; sorting gives the messages about
    // strays the same order on each run.
    std::sort(folder.strays.begin(), folder.strays.end());
    return folder;
}

}  // namespace

// ------------------------------------------------------------------------------------------------

std::string LevelFileName(int level) {
    // The number is padded to at least three digits and grows beyond that: 7 gives
    // "level_007.json" and 1000 gives "level_1000.json". The buffer has room for the longest int
    // with its sign.
    char buf[32];
    std::snprintf(buf, sizeof buf, "level_%03d.json", level);
    return buf;
}

// The inverse of LevelFileName, and as strict: a name counts only when writing its number again
// gives the same name. Everything else returns nullopt, which makes the file a stray in
// ScanFolder.
std::optional<int> LevelNumberOfFileName(const std::string& fileName) {
    const std::string prefix = "level_", suffix = ".json";
    // The length test comes first, so the two compares stay inside the name, and it demands at
    // least one character between them. "level_.json" has 11 characters, exactly prefix plus
    // suffix, and is refused.
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.compare(0, prefix.size(), prefix) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string digits =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // At most six digits keeps std::stoi far from overflow, which would throw. The digit test is
    // needed too, because stoi would accept a leading sign or blank.
    if (digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int n = std::stoi(digits);
    if (LevelFileName(n) != fileName) return std::nullopt;  // level_7.json, level_0007.json
    return n;
}

// Steps from cheap to costly: size, JSON syntax, shape, then conversion into the record. The
// result holds either a level or an error, never both, and warnings may come with either. `name`
// is used only to begin the messages.
LevelLoadResult ParseLevel(const std::string& text, const std::string& name) {
    LevelLoadResult result;
    // Tested before parsing, so an oversized text is never turned into a document. LoadLevelFile
    // makes the same test on the file; this one also covers text that came from elsewhere.
    if (text.size() > kMaxLevelFileBytes) {
        result.error = name + ": " + std::to_string(text.size()) + " bytes; a level file is at most " +
                       std::to_string(kMaxLevelFileBytes);
        return result;
    }
    std::string parseError;
    std::optional<eng::Json> parsed = eng::ParseJson(text, &parseError);
    if (!parsed) {
        result.error = name + ": not valid JSON: " + parseError;
        return result;
    }
    const eng::Json& doc = *parsed;
    std::vector<std::string> warnings;
    // The shape check must come before the conversion below: it names the field at fault, where
    // the conversion could only throw. The warnings are copied even when the check fails, so
    // unknown fields found before the problem are still reported.
    std::string problem = CheckShape(doc, LevelShape(), "", warnings);
    for (const std::string& w : warnings) result.warnings.push_back(name + ": " + w);
    if (!problem.empty()) {
        result.error = name + ": " + (doc.is_object() ? problem : "expected a JSON object holding the level");
        return result;
    }
    try {
        result.level = doc.get<MapInfor>();
    } catch (const std::exception& e) {  // the shape check above should make this unreachable
        result.error = name + ": " + e.what();
    }
    return result;
}

// Reads one file and hands its text to ParseLevel, using the bare file name in messages. Like
// there, the result carries either a level or an error.
LevelLoadResult LoadLevelFile(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    std::error_code ec;
    // The size is asked before reading, so a huge file is not loaded into memory just to be
    // refused. If the size cannot be found, the code goes on: ReadFile then fails with "cannot be
    // read", or ParseLevel tests the length of the text it got.
    if (const auto size = fs::file_size(path, ec); !ec && size > kMaxLevelFileBytes) {
        LevelLoadResult result;
        result.error = name + ": " + std::to_string(size) + " bytes; a level file is at most " +
                       std::to_string(kMaxLevelFileBytes);
        return result;
    }
    const std::optional<std::string> text = eng::ReadFile(path);
    if (!text) {
        LevelLoadResult result;
        result.error = name + ": cannot be read";
        return result;
    }
    return ParseLevel(*text, name);
}

// Writes the record in full, strips a copy, then picks the fields to write. The untouched `full`
// is kept because it still has the board fields when DropDefaults has removed them from `doc`.
std::string FormatLevel(const MapInfor& level) {
    const eng::Json full = level;
    eng::Json doc = full;
    // Defaults and shape are two different records: a new MapInfor says what may be left out,
    // while LevelShape has the sample elements needed to strip the entries of lists.
    DropDefaults(doc, eng::Json(MapInfor{}), LevelShape(), true);
    // Board size and tiles are what a reader looks for first; keep them even when at their default.
    eng::Json out = eng::Json::object();
    // Walking `full` rather than `doc` gives the board fields a turn even when they were dropped.
    // They are then written with their complete value from `full`, other dropped fields are passed
    // over.
    for (const auto& [key, value] : full.items()) {
        const bool always = key == "ListTile" || key == "CountX" || key == "CountY";
        if (doc.contains(key))
            out[key] = doc[key];
        else if (always)
            out[key] = value;
    }

    // One field per line at the top, one entry per line in the lists.
    std::string text = "{\n";
    bool firstField = true;
    for (const auto& [key, value] : out.items()) {
        // The separator goes in front of each field but the first, so no comma is left after the
        // last one, which JSON forbids.
        text += firstField ? "  " : ",\n  ";
        firstField = false;
        text += eng::Json(key).dump() + ": ";
        // An empty list takes the other branch and is written as [] on the same line. Entries are
        // dumped without line breaks, so a change to one tile changes one line of the file.
        if (value.is_array() && !value.empty()) {
            text += "[\n";
            for (size_t i = 0; i < value.size(); ++i)
                text += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
            text += "  ]";
        } else {
            text += value.dump();
        }
    }
    text += "\n}\n";
    return text;
}

MapInfor ClassicEntry() {
    MapInfor m;
    m.CountX = m.CountY = kClassicBoardSide;
    m.ListTile.assign(static_cast<size_t>(kClassicBoardSide * kClassicBoardSide), Tile{});
    return m;
}

// The 64 tiles must match the 8 x 8 size, as CheckSize demands of a level file. The score quest of
// 300 gives the level a goal; without a quest it would count as won at once.
MapInfor FallbackLevel() {
    MapInfor m;
    m.CountX = m.CountY = 8;
    m.ListTile.assign(64, Tile{});
    m.CountQuestScore = 300;
    return m;
}

std::vector<MapInfor> LoadListMap(const std::string& dir, std::vector<std::string>* problems,
                                  const std::vector<BlockGrid>* shapes) {
    auto report = [problems](const std::string& msg) {
        eng::Log::Error("levels: " + msg);
        if (problems) problems->push_back(msg);
    };
    const LevelFolder folder = ScanFolder(dir);
    if (!folder.exists) report(dir + ": no level folder; playing stand-in levels");
    const int last = LastListedLevel(folder.files);
    // A gap is logged as a warning, since the levels before it play normally, but it still goes to
    // `problems`. With files 1, 2, 4 and 5 the message names level_003.json and says that 2 files
    // are not played.
    if (const size_t beyond = FilesAfter(folder.files, last); beyond > 0) {
        const std::string msg = LevelFileName(last + 1) + ": missing, so the levels end at " +
                                std::to_string(last) + "; " + std::to_string(beyond) +
                                " level file(s) numbered after it are not played";
        eng::Log::Warning("levels: " + msg);
        if (problems) problems->push_back(msg);
    }

    std::vector<MapInfor> list;
    list.reserve(static_cast<size_t>(std::max(last, 1) + 1));
    // Each pass must add exactly one entry, whichever branch it takes. Skipping one would shift
    // the levels after it to a wrong number.
    for (int n = 0; n <= last; ++n) {
        const MapInfor standIn = n == 0 ? ClassicEntry() : FallbackLevel();
        const auto file = folder.files.find(n);
        if (file == folder.files.end()) {
            // Only entry 0 can be missing here: the list ends before the first missing level.
            if (folder.exists) report(LevelFileName(n) + ": missing; a stand-in level takes its place");
            list.push_back(standIn);
            continue;
        }
        LevelLoadResult loaded = LoadLevelFile(file->second.string());
        // Warnings about unknown fields go to the log only, not to `problems`. Seven of them give
        // three lines and then one that says 4 more were ignored.
        for (size_t i = 0; i < loaded.warnings.size() && i < kProblemsLoggedPerLevel; ++i)
            eng::Log::Warning("levels: " + loaded.warnings[i]);
        if (loaded.warnings.size() > kProblemsLoggedPerLevel)
            eng::Log::Warning("levels: " + file->second.filename().string() + ": " +
                              std::to_string(loaded.warnings.size() - kProblemsLoggedPerLevel) +
                              " more unknown field(s) ignored");
        if (!loaded.level) {
            report(loaded.error + "; a stand-in level takes its place");
            list.push_back(standIn);
            continue;
        }
        // What cannot be played safely is never played: a board too big to show, a broken cake, a lesson
        // that cannot be finished. A level that only breaks a design rule plays as written.
        const std::string name = file->second.filename().string();
        // Entry 0 is no Challenge level and has no quest, so it has rules of its own: an empty
        // board, with only the introductory tutorial filled in.
        const LevelProblems found =
            n == 0 ? CheckClassicEntry(*loaded.level, name, shapes) : CheckLevel(*loaded.level, name, shapes);
        for (size_t i = 0; i < found.warnings.size() && i < kProblemsLoggedPerLevel; ++i)
            eng::Log::Warning("levels: " + found.warnings[i]);
        if (found.warnings.size() > kProblemsLoggedPerLevel)
            eng::Log::Warning("levels: " + name + ": " +
                              std::to_string(found.warnings.size() - kProblemsLoggedPerLevel) +
                              " more warning(s)");
        // Errors reject the level; the warnings above do not. With five errors `problems` gets
        // four messages: the first three and a summary with the full count.
        if (!found.errors.empty()) {
            for (size_t i = 0; i < found.errors.size() && i < kProblemsLoggedPerLevel; ++i)
                report(found.errors[i]);
            report(name + ": fails the level check (" + std::to_string(found.errors.size()) +
                   " error(s)); a stand-in level takes its place");
            list.push_back(standIn);
            continue;
        }
        // The record is moved out, so `loaded.level` must not be read after this line.
        list.push_back(std::move(*loaded.level));
    }
    // Reached with one entry when the folder is missing or level 1 is. The added level keeps entry
    // 1 valid for whoever starts the first Challenge level.
    if (list.size() < 2) {
        if (folder.exists) report("no Challenge levels; a stand-in level is played");
        list.push_back(FallbackLevel());
    }
    return list;
}

// With 10 entries, level 12 gives 9 and level -1 gives 0, which is the Classic entry. The test for
// an empty list must come first because std::clamp needs a lower bound that is not above the upper
// one. The 0 it returns is then no valid index.
int ClampLevel(int level, int count) {
    if (count <= 0) return 0;
    return std::clamp(level, 0, count - 1);
}

const MapInfor& GetMap(const std::vector<MapInfor>& ListMap, int level) {
    if (ListMap.empty()) {
        static const MapInfor standIn = FallbackLevel();
        return standIn;
    }
    return ListMap[static_cast<size_t>(ClampLevel(level, static_cast<int>(ListMap.size())))];
}

// Builds the grids CheckStep needs to try out tutorial pieces; the index in the result is the
// shape id used in startBlock. A file that cannot be read and one that cannot be parsed both give
// nullopt.
std::optional<std::vector<BlockGrid>> LoadShapeGrids(const std::string& shapesJsonPath) {
    const std::optional<std::string> text = eng::ReadFile(shapesJsonPath);
    if (!text) return std::nullopt;
    const std::optional<std::vector<Cube>> cubes = PieceData::ParseShapes(*text);
    if (!cubes) return std::nullopt;
    PieceData pieces;
    pieces.BuildCatalogue(*cubes);
    return pieces.listBlockData;
}

// ------------------------------------------------------------------------------------------------
// The checker.

namespace {

// Collects the problems of one level. CheckSize has to run first: the methods that read tiles rely
// on the size and tile count it confirmed, so they are called, or told through `boardKnown`, only
// after it succeeded. The checks do not stop at the first problem; they add to one list that
// TakeProblems hands over at the end.
class Checker {
  public:
    // Keeps a reference to the level and a pointer to the shapes, so both must outlive the
    // checker. The size is taken as written and may still be nonsense until CheckSize has looked
    // at it.
    Checker(const MapInfor& m, std::string name, const std::vector<BlockGrid>* shapes)
        : m_(m), name_(std::move(name)), shapes_(shapes), w_(m.CountX), h_(m.CountY) {}

    // Moves the list out, so it is called once, after the last check.
    LevelProblems TakeProblems() { return std::move(problems_); }

    /// The level cannot be read or played safely: it is not played.
    void Error(const std::string& msg) { problems_.errors.push_back(name_ + ": " + msg); }
    /// A design rule: the level plays as written, the message goes to the log.
    void Warn(const std::string& msg) { problems_.warnings.push_back(name_ + ": " + msg); }

    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    // Tiles are stored column by column, so the height is the factor, which matters on boards that
    // are not square. On a board 8 cells tall, (2, 3) is tile 19, and back again 19 / 8 is 2 and
    // 19 % 8 is 3. IdCake uses the same numbers.
    int Index(int x, int y) const { return x * h_ + y; }
    // No bounds test here: the caller makes sure of the position with OnBoard or a loop over the
    // board, and that CheckSize succeeded.
    const Tile& At(int x, int y) const { return m_.ListTile[static_cast<size_t>(Index(x, y))]; }
    std::string TileName(int x, int y) const {
        return "ListTile[" + std::to_string(Index(x, y)) + "] " + Cell(x, y);
    }

    // Board size and tile count; false when the tiles cannot be laid out on the board.
    bool CheckSize() {
        // Width and height are both looked at before returning, so one run reports both. The
        // product is formed only when both are in range, which keeps it from overflowing or
        // turning negative.
        bool ok = true;
        if (w_ < 1 || w_ > kMaxBoardSide) {
            Error("CountX is " + std::to_string(w_) + "; a board is 1 to " + std::to_string(kMaxBoardSide) +
                  " cells wide");
            ok = false;
        }
        if (h_ < 1 || h_ > kMaxBoardSide) {
            Error("CountY is " + std::to_string(h_) + "; a board is 1 to " + std::to_string(kMaxBoardSide) +
                  " cells tall");
            ok = false;
        }
        if (!ok) return false;
        // A wrong count makes the board unknown: an index could then point past the end of the
        // list or at a tile meant for another cell.
        if (m_.ListTile.size() != static_cast<size_t>(w_ * h_)) {
            Error("ListTile has " + std::to_string(m_.ListTile.size()) + " tiles; a " + std::to_string(w_) +
                  " x " + std::to_string(h_) + " board needs " + std::to_string(w_ * h_));
            return false;
        }
        return true;
    }

    void CheckTiles() {
        for (int x = 0; x < w_; ++x)
            for (int y = 0; y < h_; ++y) CheckTile(x, y);
        // Cakes get a pass of their own because their rules tie several cells together, while
        // CheckTile looks at one cell alone.
        CheckCakes();
    }

    void CheckTile(int x, int y) {
        const Tile& t = At(x, y);
        const std::string here = TileName(x, y) + ": ";
        // An unknown code ends the checks of this tile, since the rules below depend on what the
        // content is.
        if (!KnownCode(t.TypeId)) {
            Error(here + "unknown content code " + std::to_string(t.TypeId));
            return;
        }
        if (t.TypeId == Code::GreyBlock)
            Warn(here + "grey blocks (27) come only from toxic items during play");
        if (t.TypeId == Code::IronBox && (t.LevelBoxIron < 1 || t.LevelBoxIron > kMaxBoxIron))
            Error(here + "an iron box needs LevelBoxIron 1 to 5, not " + std::to_string(t.LevelBoxIron));
        // The other direction of the rule above: a box level left on some other content is
        // harmless to play, so it only warns.
        if (t.TypeId != Code::IronBox && t.LevelBoxIron != 0)
            Warn(here + "LevelBoxIron is only for iron boxes (code 10)");

        // One row for each layer with its highest level, so a new layer needs a row here. Too high
        // a value is an error, a negative one a warning, because it acts as no layer. For the same
        // reason `anyLayer` counts positive values only.
        const struct {
            const char* field;
            int value;
            int max;
        } layers[] = {{"LevelIceNormal", t.LevelIceNormal, kMaxIceNormal},
                      {"LevelChocolate", t.LevelChocolate, kMaxChocolate},
                      {"LevelBubbleBig", t.LevelBubbleBig, kMaxBubbleBig},
                      {"LevelChainIron", t.LevelChainIron, kMaxChainIron},
                      {"LevelIceSpread", t.LevelIceSpread, kMaxIceSpread}};
        bool anyLayer = false;
        for (const auto& layer : layers) {
            if (layer.value < 0) Warn(here + layer.field + " is negative; 0 means no layer");
            if (layer.value > layer.max)
                Error(here + layer.field + " " + std::to_string(layer.value) + " is above " +
                      std::to_string(layer.max) + ", the highest level it has");
            anyLayer = anyLayer || layer.value > 0;
        }
        for (const auto& [field, value] : {std::pair<const char*, int>{"DestroyItemFall", t.DestroyItemFall},
                                           {"DestroyItemFly", t.DestroyItemFly},
                                           {"BlockSpawnWaterMelon", t.BlockSpawnWaterMelon},
                                           {"BlockSpawnBalloon", t.BlockSpawnBalloon}})
            if (value < 0) Warn(here + field + " is negative; 0 means no");

        // Both tests are needed: the main cell is known by its TypeId, the other three keep TypeId
        // 0 and are known by their IdCake.
        const bool cakePart = t.TypeId == Code::CakePart || t.IdCake != -1;
        // Whatever a hole carries is reported here, and the return keeps the rules for usable
        // cells from complaining about the same tile again.
        if (t.TypeId == Code::Hole) {
            if (anyLayer) Warn(here + "a hole cannot carry a layer");
            if (t.DestroyItemFall > 0 || t.DestroyItemFly > 0) Warn(here + "a hole cannot be an exit");
            if (t.BlockSpawnWaterMelon > 0 || t.BlockSpawnBalloon > 0)
                Warn(here + "nothing can appear in a hole");
            if (t.IsHint) Warn(here + "a hole cannot show a hint");
            if (t.IdCake != -1) Warn(here + "a hole cannot be part of a cake");
            return;
        }
        if (cakePart && anyLayer) Warn(here + "a cake cannot carry a layer");
        if (t.LevelChainIron > 0 && !FillsCell(t.TypeId))
            Warn(here + "a chain needs a filled content under it; on code " + std::to_string(t.TypeId) +
                 " nothing could ever break it");
        if (t.IsHint && t.TypeId != Code::Free) Warn(here + "a hint mark belongs on a free cell");
    }

    // Checks cakes from both ends: a main cell looks for its three parts, and a cell with an
    // IdCake looks for its main cell. On a board 8 cells tall a cake at (2, 3) has index 19, and
    // the cells (2, 3), (2, 4), (3, 3) and (3, 4), which are tiles 19, 20, 27 and 28, must all
    // hold IdCake 19.
    void CheckCakes() {
        const int n = w_ * h_;
        for (int x = 0; x < w_; ++x) {
            for (int y = 0; y < h_; ++y) {
                const Tile& t = At(x, y);
                const int self = Index(x, y);
                if (t.TypeId == Code::CakePart) {
                    if (t.IdCake != self) {
                        Error(TileName(x, y) + ": a cake's main cell (TypeId 3) needs IdCake " +
                              std::to_string(self) + " (its own index), not " + std::to_string(t.IdCake) +
                              "; its other three cells keep TypeId 0");
                        continue;
                    }
                    // Testing the far corner is enough: when (x + 1, y + 1) is on the board, the
                    // two other parts are too. It must precede the loop below, which reads those
                    // tiles without a bounds test.
                    if (!OnBoard(x + 1, y + 1)) {
                        Error(TileName(x, y) +
                              ": a cake covers 2x2 cells from its main cell; it runs off the board");
                        continue;
                    }
                    for (const auto& [px, py] :
                         {std::pair{x + 1, y}, std::pair{x, y + 1}, std::pair{x + 1, y + 1}})
                        if (At(px, py).IdCake != self)
                            Error("cake at " + Cell(x, y) + " is missing its part at " + Cell(px, py) +
                                  " (IdCake " + std::to_string(self) + ")");
                    continue;
                }
                if (t.IdCake == -1) continue;
                // The range is tested before the number is turned into a cell, because At would
                // otherwise read outside the list.
                if (t.IdCake < 0 || t.IdCake >= n) {
                    Error(TileName(x, y) + ": IdCake " + std::to_string(t.IdCake) +
                          " is not a cell of the board");
                    continue;
                }
                // The inverse of Index: on a board 8 cells tall, IdCake 19 leads to column 2 and
                // row 3.
                const int mx = t.IdCake / h_, my = t.IdCake % h_;
                // The cell pointed at must be a main cell that names itself. Without the second
                // half, a part could hang on a main cell that has its own index wrong.
                if (At(mx, my).TypeId != Code::CakePart || At(mx, my).IdCake != t.IdCake) {
                    Error(TileName(x, y) + ": IdCake " + std::to_string(t.IdCake) +
                          " does not point at a cake's main cell");
                    continue;
                }
                // Parts lie zero or one cell to the right of and below the main cell. A tile at
                // (4, 3) pointing to a cake at (2, 3) is two columns away and is reported.
                if (!(x - mx >= 0 && x - mx <= 1 && y - my >= 0 && y - my <= 1))
                    Error(TileName(x, y) + ": not one of the four cells of the cake at " + Cell(mx, my));
                else if (t.TypeId != Code::Free)
                    Error(TileName(x, y) + ": a cake part holds content code " + std::to_string(t.TypeId) +
                          "; write TypeId 0, IdCake makes it cake");
            }
        }
    }

    // Shape and use of the board as a whole.
    void CheckBoard() {
        // Cake parts also have TypeId 0, so IdCake must be tested as well, or a board covered in
        // cakes would seem to have room.
        int freeCells = 0;
        for (const Tile& t : m_.ListTile)
            if (t.TypeId == Code::Free && t.IdCake == -1) ++freeCells;
        if (freeCells == 0) Warn("no free cell: no piece can ever be placed");

        // `i` is a column when `column` is true and a row otherwise; the other coordinate runs
        // along the line.
        auto lineAllHoles = [&](bool column, int i) {
            const int len = column ? h_ : w_;
            for (int k = 0; k < len; ++k)
                if ((column ? At(i, k) : At(k, i)).TypeId != Code::Hole) return false;
            return true;
        };
        if (lineAllHoles(false, 0) || lineAllHoles(false, h_ - 1) || lineAllHoles(true, 0) ||
            lineAllHoles(true, w_ - 1))
            Warn("an outer row or column is all holes; make the board smaller so it sits centred");

        // Lines are only tested through a cell a piece lands on: a line full from the start clears only
        // after a clear across it has opened one of its cells and a piece fills that again.
        for (int y = 0; y < h_; ++y) {
            // A row counts as full when its cells pass FillsCell and none belongs to a cake.
            // `cells` makes sure something other than holes is in it, so a row of holes alone is
            // not reported.
            bool full = true, cells = false;
            for (int x = 0; x < w_ && full; ++x) {
                full = FillsCell(At(x, y).TypeId) && At(x, y).IdCake == -1;
                cells = cells || At(x, y).TypeId != Code::Hole;
            }
            if (full && cells)
                Warn("row " + std::to_string(y) +
                     " is full at the start; it clears as a row only after a column clear opens one of its "
                     "cells");
        }
        // The same test with the axes swapped; a change to what fills a line has to be made in
        // both loops.
        for (int x = 0; x < w_; ++x) {
            bool full = true, cells = false;
            for (int y = 0; y < h_ && full; ++y) {
                full = FillsCell(At(x, y).TypeId) && At(x, y).IdCake == -1;
                cells = cells || At(x, y).TypeId != Code::Hole;
            }
            if (full && cells)
                Warn("column " + std::to_string(x) +
                     " is full at the start; it clears as a column only after a row clear opens one of its "
                     "cells");
        }

        // A stone closes its row and its column for good; a free cell closed both ways could be filled but
        // never cleared again.
        std::vector<bool> rowShut(static_cast<size_t>(h_)), colShut(static_cast<size_t>(w_));
        // All stones are entered before a cell is judged, because a stone further on can shut a
        // cell met earlier. Two stones are enough: with (1, 5) and (4, 2), column 1 and row 2 are
        // shut, so cell (1, 2) can never be cleared.
        for (int x = 0; x < w_; ++x)
            for (int y = 0; y < h_; ++y)
                if (At(x, y).TypeId == Code::BlockedTile)
                    rowShut[static_cast<size_t>(y)] = colShut[static_cast<size_t>(x)] = true;
        for (int x = 0; x < w_; ++x)
            for (int y = 0; y < h_; ++y)
                if (rowShut[static_cast<size_t>(y)] && colShut[static_cast<size_t>(x)] &&
                    At(x, y).TypeId != Code::BlockedTile && At(x, y).TypeId != Code::Hole)
                    Warn("cell " + Cell(x, y) +
                         " can never be cleared: stones close both its row and its column");
    }

    // Fruit falls to the last free cell below it, balloons rise to the last free cell above; they are only
    // collected when that cell is an exit, and a fruit or balloon that settles elsewhere stays for good.
    void CheckTravellers() {
        CheckTravel(true);
        CheckTravel(false);
        // The flag and the marked cells only work together, so each is reported when the other is
        // absent.
        bool melonCells = false, balloonCells = false;
        for (const Tile& t : m_.ListTile) {
            melonCells = melonCells || t.BlockSpawnWaterMelon > 0;
            balloonCells = balloonCells || t.BlockSpawnBalloon > 0;
        }
        if (m_.AutoSpawnWaterMelon && !melonCells)
            Warn("AutoSpawnWaterMelon is set but no tile has BlockSpawnWaterMelon");
        if (!m_.AutoSpawnWaterMelon && melonCells)
            Warn("tiles have BlockSpawnWaterMelon but AutoSpawnWaterMelon is not set");
        if (m_.AutoSpawnBalloon && !balloonCells)
            Warn("AutoSpawnBalloon is set but no tile has BlockSpawnBalloon");
        if (!m_.AutoSpawnBalloon && balloonCells)
            Warn("tiles have BlockSpawnBalloon but AutoSpawnBalloon is not set");
    }

    // Follows fruit downwards or balloons upwards. Rows are counted from the top, so falling adds
    // 1 to y. The first pass finds where each item settles and notes the exits reached, the second
    // reports exits that no item came to.
    void CheckTravel(bool falling) {
        const int step = falling ? 1 : -1;
        const char* item = falling ? "watermelon" : "balloon";
        std::set<int> reached;
        for (int x = 0; x < w_; ++x) {
            for (int y = 0; y < h_; ++y) {
                const Tile& t = At(x, y);
                // A source is a cell that holds the item at the start or one where it may appear
                // later. Holes are left out below, since CheckTile already warns about them.
                const bool source = falling ? (t.TypeId == Code::WaterMelon || t.BlockSpawnWaterMelon > 0)
                                            : (t.TypeId == Code::Balloon || t.BlockSpawnBalloon > 0);
                if (!source || t.TypeId == Code::Hole) continue;
                // Moves on while the next cell is on the board and does not stop the item for
                // good; contents that can go away are passed. If such a stop lies at row 6, a
                // watermelon from row 2 settles at row 5, so the exit has to be there.
                int land = y;
                while (OnBoard(x, land + step) && !StopsForGood(At(x, land + step).TypeId)) land += step;
                const Tile& end = At(x, land);
                const bool exit = falling ? end.DestroyItemFall > 0 : end.DestroyItemFly > 0;
                // An item that cannot move at all is reported even when its own cell is an exit.
                if (land == y || !exit)
                    Warn(std::string(item) + " at " + Cell(x, y) +
                         " can never reach an exit: it would settle at " + Cell(x, land) + " for good");
                else
                    reached.insert(Index(x, land));
            }
        }
        for (int x = 0; x < w_; ++x)
            for (int y = 0; y < h_; ++y) {
                const Tile& t = At(x, y);
                if ((falling ? t.DestroyItemFall : t.DestroyItemFly) > 0 && !reached.count(Index(x, y)))
                    Warn(std::string(falling ? "fruit" : "balloon") + " exit at " + Cell(x, y) +
                         " is never reached by a " + item);
            }
    }

    // ---- quests ------------------------------------------------------------------------------------

    struct BoardCount {
        // Indexed by content code, so each code KnownCode accepts has to be below 50. The array
        // must grow with the code list.
        std::array<int, 50> code{};
        // These count tiles, not levels: a tile with ice of level 3 adds 1 to `ice`. Cakes are
        // counted by their main cell, so four cells make one cake.
        int ice = 0, bubbleBig = 0, chain = 0, chocolate = 0, cakes = 0;
    };

    BoardCount Count() const {
        BoardCount c;
        for (int x = 0; x < w_; ++x)
            for (int y = 0; y < h_; ++y) {
                const Tile& t = At(x, y);
                if (KnownCode(t.TypeId)) ++c.code[static_cast<size_t>(t.TypeId)];
                if (t.TypeId == Code::CakePart && t.IdCake == Index(x, y)) ++c.cakes;
                // A hole is counted as a code above, but layers written on it are left out, so
                // they cannot make a quest look possible.
                if (t.TypeId == Code::Hole) continue;
                // The comparison gives 0 or 1, so a level above 1 still adds a single tile.
                c.ice += t.LevelIceNormal > 0;
                c.bubbleBig += t.LevelBubbleBig > 0;
                c.chain += t.LevelChainIron > 0;
                c.chocolate += t.LevelChocolate > 0;
            }
        return c;
    }

    // Compares what the quests ask for with what the level can supply. When the board is unknown
    // the counts stay at zero and are not used; signs and the number of quests are still checked.
    void CheckQuests(bool boardKnown) {
        const MapInfor& m = m_;
        const BoardCount c = boardKnown ? Count() : BoardCount{};
        auto n = [&c](int code) { return c.code[static_cast<size_t>(code)]; };
        const bool ironSpawn = m.AutoSpawnBoxIron1 || m.AutoSpawnBoxIron2 || m.AutoSpawnBoxIron3 ||
                               m.AutoSpawnBoxIron4 || m.AutoSpawnBoxIron5;
        // Random boxes count towards the ice quest only in levels without IsIceSpread.
        const bool randomIce = (n(Code::RandomBox) > 0 || m.AutoSpawnBoxRandom) && !m.IsIceSpread;
        // Things that can break a chain, on the board or arriving during play. Used at the end for
        // the chain quest.
        const bool blasts = n(Code::CrossBomb) + n(Code::RenewingCrossBomb) + n(Code::AreaBomb) +
                                    n(Code::RenewingAreaBomb) + n(Code::Rocket) + n(Code::ThreeRocket) >
                                0 ||
                            m.AutoSpawnBoomSp1 || m.AutoSpawnBoomSp2 || m.AutoSpawnRocket ||
                            m.AutoSpawnThreeRocket;

        // have: how many the board starts with (including boxes that may turn into one);
        // endless: more keep coming during play.
        struct Quest {
            const char* field;
            int target;
            const char* what;
            int have;
            bool endless;
        };
        // `have` is an upper bound: a cotton box counts in full for each kind it may become, so a
        // warning means the target is really out of reach. Two ice tiles, one ice time bomb and
        // one cotton box give 2 + 8 + 1 = 11 for ice; one rocket and two triple rockets give 1 + 3
        // * 2 = 7.
        const Quest quests[] = {
            {"CountQuest", m.CountQuest, "kittens",
             n(Code::BubbleLv1) + n(Code::BubbleLv2) + n(Code::CottonBox),
             n(Code::AnimalSpawner) > 0 || m.AutoSpawnBubbleInBlockLv1 || m.AutoSpawnBubbleInBlockLv2 ||
                 m.AutoSpawnBubble || m.AutoSpawnBoxCotton},
            {"CountQuestBlock", m.CountQuestBlock, "blocks", 0, true},
            {"CountQuestGosh", m.CountQuestGosh, "ghosts", n(Code::Ghost) + n(Code::CottonBox),
             m.AutoSpawnGosh || m.AutoSpawnBoxCotton},
            {"CountQuestIronBox", m.CountQuestIronBox, "iron boxes",
             n(Code::IronBox) + n(Code::RandomBox) + n(Code::CottonBox),
             n(Code::IronBoxSpawner) > 0 || ironSpawn || m.AutoSpawnBoxRandom || m.AutoSpawnBoxCotton},
            {"CountQuestIce", m.CountQuestIce, "ice layers",
             c.ice + 8 * n(Code::IceTimeBomb) + (randomIce ? n(Code::RandomBox) : 0) + n(Code::CottonBox),
             m.AutoSpawnIceNormalLv1 || m.AutoSpawnIceNormalLv2 || m.AutoSpawnBoomIce ||
                 m.AutoSpawnBoomIce15 || m.AutoSpawnBoomIce20 || (m.AutoSpawnBoxRandom && !m.IsIceSpread) ||
                 m.AutoSpawnBoxCotton},
            {"CountQuestScore", m.CountQuestScore, "points", 0, true},
            {"CountQuestBoomSp1", m.CountQuestBoomSp1, "cross bombs", n(Code::CrossBomb) + n(Code::CottonBox),
             n(Code::RenewingCrossBomb) > 0 || m.AutoSpawnBoomSp1 || m.AutoSpawnBoxCotton},
            {"CountQuestBoomSp2", m.CountQuestBoomSp2, "area bombs", n(Code::AreaBomb) + n(Code::CottonBox),
             n(Code::RenewingAreaBomb) > 0 || m.AutoSpawnBoomSp2 || m.AutoSpawnBoxCotton},
            {"CountQuestBubbleBig", m.CountQuestBubbleBig, "big bubbles", c.bubbleBig + n(Code::CottonBox),
             m.AutoSpawnBubbleBig || m.AutoSpawnBubbleBigLevel2 || m.AutoSpawnBoxCotton},
            {"CountQuestCakeCream", m.CountQuestCakeCream, "cakes", c.cakes, false},
            {"CountQuestRocket", m.CountQuestRocket, "rockets", n(Code::Rocket) + 3 * n(Code::ThreeRocket),
             m.AutoSpawnRocket || m.AutoSpawnThreeRocket},
            {"CountQuestWaterMelon", m.CountQuestWaterMelon, "watermelons", n(Code::WaterMelon),
             m.AutoSpawnWaterMelon},
            {"CountQuestChainIron", m.CountQuestChainIron, "chains", c.chain + n(Code::CottonBox),
             m.AutoSpawnChainIron || m.AutoSpawnBoxCotton},
            {"CountQuestBrick", m.CountQuestBrick, "bricks",
             n(Code::BrickLv1) + n(Code::BrickLv2) + n(Code::CottonBox),
             n(Code::BrickSpawner) > 0 || m.AutoSpawnBrickLv1 || m.AutoSpawnBrickLv2 || m.AutoSpawnBoxCotton},
            {"CountQuestBalloon", m.CountQuestBalloon, "balloons", n(Code::Balloon), m.AutoSpawnBalloon},
        };

        // Counts the quests of the table and, further down, the colour box quests; the two tests
        // at the end need the complete sum.
        int active = 0;
        for (const Quest& q : quests) {
            if (q.target < 0) Warn(std::string(q.field) + " is negative; 0 means no quest");
            if (q.target < 1) continue;
            ++active;
            // Supply matters only when it is fixed and short. A target of 5 with 3 on the board
            // and nothing arriving gets a warning; with a spawner or a matching spawn flag it
            // passes.
            if (!boardKnown || q.endless || q.have >= q.target) continue;
            if (q.have == 0)
                Warn(std::string(q.field) + " asks for " + q.what +
                     " but none is on the board or arrives during play");
            else
                Warn(std::string(q.field) + " asks for " + std::to_string(q.target) + " " + q.what +
                     "; the board holds " + std::to_string(q.have) + " and no more arrive");
        }
        // Colour boxes change colour on every move that clears nothing, so any box can end up any colour.
        const int boxTargets = std::max(m.CountQuestBoxRed, 0) + std::max(m.CountQuestBoxYellow, 0) +
                               std::max(m.CountQuestBoxBlue, 0);
        // The three colours are checked for sign and counted as separate quests, but their supply
        // is compared as one sum below. Red 2 and blue 3 need five boxes of whatever colour.
        // Negative targets enter that sum as 0, so they cannot lower it.
        for (const auto& [field, target] :
             {std::pair<const char*, int>{"CountQuestBoxRed", m.CountQuestBoxRed},
              {"CountQuestBoxYellow", m.CountQuestBoxYellow},
              {"CountQuestBoxBlue", m.CountQuestBoxBlue}}) {
            if (target < 0) Warn(std::string(field) + " is negative; 0 means no quest");
            if (target >= 1) ++active;
        }
        const int boxes = n(Code::RedBox) + n(Code::YellowBox) + n(Code::BlueBox);
        if (boardKnown && boxTargets > 0 && !m.AutoSpawnBoxColor && boxes < boxTargets)
            Warn("the colour box quests ask for " + std::to_string(boxTargets) + " boxes; the board holds " +
                 std::to_string(boxes) + " and no more arrive");

        if (boardKnown && m.CountQuestChainIron > 0 && !blasts)
            Warn(
                "CountQuestChainIron: line clears pass chains by; the level needs bombs or rockets to break "
                "them");
        if (active == 0) Warn("no quest: the level would be won the moment it starts");
        if (active > kMaxQuests)
            Warn(std::to_string(active) + " quests; the top bar has room for " + std::to_string(kMaxQuests));
    }

    // ---- limits and flags ----------------------------------------------------------------------------

    void CheckLimits() {
        // Findings here are warnings, so the level still plays. A move limit of 4 is reported, 5
        // to 300 is quiet, and 0 passes because it means no limit.
        if (m_.MaxMovePlay < 0) Warn("MaxMovePlay is negative; 0 means no move limit");
        if (m_.MaxTimePlay < 0) Warn("MaxTimePlay is negative; 0 means no clock");
        if (m_.MaxMovePlay > 0 && (m_.MaxMovePlay < kMinMoves || m_.MaxMovePlay > kMaxMoves))
            Warn("MaxMovePlay " + std::to_string(m_.MaxMovePlay) + " is outside the usual " +
                 std::to_string(kMinMoves) + " to " + std::to_string(kMaxMoves));
        if (m_.MaxTimePlay > 0 && (m_.MaxTimePlay < kMinSeconds || m_.MaxTimePlay > kMaxSeconds))
            Warn("MaxTimePlay " + std::to_string(m_.MaxTimePlay) + " is outside the usual " +
                 std::to_string(kMinSeconds) + " to " + std::to_string(kMaxSeconds) + " seconds");
    }

    void CheckFlags(bool boardKnown) {
        const MapInfor& m = m_;
        if (m.IsBlockDown && m.IsBlockUp)
            Warn("IsBlockDown and IsBlockUp are both set; only IsBlockDown acts");
        // Only one time block is ever kept on the board, and it counts from the first flag that is set; a
        // second flag would never act.
        if (m.IsHaveBlockTime + m.IsHaveBlockTime15 + m.IsHaveBlockTime20 > 1)
            Warn(
                "more than one of IsHaveBlockTime, IsHaveBlockTime15 and IsHaveBlockTime20 is set; only the "
                "first acts");
        if (m.AutoSpawnPositionBubble && !m.AutoSpawnBubble)
            Warn("AutoSpawnPositionBubble does nothing without AutoSpawnBubble");
        if (m.AutoSpawnBubble) {
            if (m.CountQuest < 1)
                Warn("AutoSpawnBubble: floating bubbles only come with a kitten quest (CountQuest)");
            if (m.CountX > kFloatingBubbleMaxWidth)
                Warn("AutoSpawnBubble: floating bubbles float beside the board, which must then be at most " +
                     std::to_string(kFloatingBubbleMaxWidth) + " cells wide");
            if (boardKnown) {
                // Counts the rows with at least one cell that is not a hole; `any` adds 0 or 1. An
                // 8-row board with three rows of holes has 5, one too few.
                int rows = 0;
                for (int y = 0; y < h_; ++y) {
                    bool any = false;
                    for (int x = 0; x < w_ && !any; ++x) any = At(x, y).TypeId != Code::Hole;
                    rows += any;
                }
                if (rows < kFloatingBubbleRows)
                    Warn("AutoSpawnBubble: floating bubbles need " + std::to_string(kFloatingBubbleRows) +
                         " rows with cells; the board has " + std::to_string(rows));
            }
        }
        if (boardKnown) {
            // Counted only for a known board, because Count reads the tiles through At.
            const BoardCount c = Count();
            if (m.IsSpawnChocolateLevel1 && !m.IsSpawnChocolate && c.chocolate == 0)
                Warn(
                    "IsSpawnChocolateLevel1 does nothing without chocolate (IsSpawnChocolate or chocolate "
                    "tiles)");
            if ((m.AutoSpawnBrickLv1 || m.AutoSpawnBrickLv2) && c.code[Code::BrickSpawner] > 0)
                Warn("brick spawners never act while AutoSpawnBrickLv1 or AutoSpawnBrickLv2 is set");
        }
    }

    // ---- tutorials -----------------------------------------------------------------------------------

    // A board to play tutorial drops on: content codes and whether each cell is filled.
    struct Sim {
        int w = 0, h = 0;
        std::vector<int> code;
        // `filled` decides whether a line is full, and `covered` marks blocks that a line clear
        // leaves in place. Both have the same index as `code`, and the three lists must stay
        // equally long.
        std::vector<bool> filled, covered;
        int& Code(int x, int y) { return code[static_cast<size_t>(x * h + y)]; }
    };

    // The level's own board at the start, for the play steps. All four cells of a cake are entered
    // as cake, though three have TypeId 0; otherwise a piece could be placed on them.
    Sim LevelSim() const {
        Sim s{w_, h_, {}, {}, {}};
        for (const Tile& t : m_.ListTile) {
            const int c = t.IdCake != -1 ? Code::CakePart : t.TypeId;
            s.code.push_back(c);
            s.filled.push_back(FillsCell(c));
            s.covered.push_back(t.LevelIceNormal > 0 || t.LevelChocolate > 0 || t.LevelChainIron > 0 ||
                                t.LevelIceSpread > 0);
        }
        return s;
    }

    // The board of one introductory step. Its rules differ from LevelSim: everything but free
    // cells and stones counts as filled, and normal ice is the one cover looked at, since steps
    // show no other layer. The caller has already compared the tile count with w * h.
    static Sim StepSim(const TutorialModule& step, int w, int h) {
        Sim s{w, h, {}, {}, {}};
        for (const Tile& t : step.ListTile) {
            s.code.push_back(t.TypeId);
            s.filled.push_back(t.TypeId != Code::Free && t.TypeId != Code::BlockedTile);
            s.covered.push_back(t.LevelIceNormal > 0);
        }
        return s;
    }

    // Places the piece with its centre square on (x, y) when it fits, then clears full lines of plain
    // blocks (items in a cleared line are left as they are; tutorials are built from blocks).
    static bool Drop(Sim& s, const BlockGrid& shape, int x, int y) {
        // A shape is a 5 x 5 grid by column and row with its centre at [2][2], so with target (4,
        // 4) the square [4][2] lands on (6, 4). The whole piece is tested before the second loop
        // writes it, so a piece that does not fit leaves the board as it was.
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) {
                if (!shape[static_cast<size_t>(c)][static_cast<size_t>(r)]) continue;
                const int cx = x + c - 2, cy = y + r - 2;
                if (cx < 0 || cy < 0 || cx >= s.w || cy >= s.h || s.Code(cx, cy) != Code::Free) return false;
            }
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                if (shape[static_cast<size_t>(c)][static_cast<size_t>(r)]) {
                    const int cx = x + c - 2, cy = y + r - 2;
                    s.Code(cx, cy) = Code::Block;
                    s.filled[static_cast<size_t>(cx * s.h + cy)] = true;
                }
        // Full rows and columns are gathered before anything is freed. Clearing rows at once would
        // open the columns crossing them, and a drop that completes both would clear only one.
        std::vector<size_t> cleared;
        for (int row = 0; row < s.h; ++row) {
            bool full = true;
            for (int col = 0; col < s.w && full; ++col) full = s.filled[static_cast<size_t>(col * s.h + row)];
            if (full)
                for (int col = 0; col < s.w; ++col) cleared.push_back(static_cast<size_t>(col * s.h + row));
        }
        for (int col = 0; col < s.w; ++col) {
            bool full = true;
            for (int row = 0; row < s.h && full; ++row) full = s.filled[static_cast<size_t>(col * s.h + row)];
            if (full)
                for (int row = 0; row < s.h; ++row) cleared.push_back(static_cast<size_t>(col * s.h + row));
        }
        // A cell where a full row and column cross is listed twice; the second time it is already
        // free and is passed over. Covered blocks stay and remain filled, so the next step finds
        // them on the board.
        for (size_t i : cleared)
            if (s.code[i] == Code::Block && !s.covered[i]) {
                s.code[i] = Code::Free;
                s.filled[i] = false;
            }
        return true;
    }

    // Tray, hand and target of one guided drop; `board` is the board the drop lands on.
    void CheckStep(const std::string& where, const std::vector<int>& tray, int handSlot, int tx, int ty,
                   Sim* board) {
        if (tray.size() != 3)
            Error(where + ".startBlock has " + std::to_string(tray.size()) +
                  " entries; the tray has 3 slots");
        // A negative id is an empty slot and passes. Without a catalogue the size of the piece
        // table is the limit instead.
        for (size_t i = 0; i < tray.size(); ++i) {
            const int limit = shapes_ ? static_cast<int>(shapes_->size()) : PieceData::kTableSize;
            if (tray[i] >= limit)
                Error(where + ".startBlock[" + std::to_string(i) + "] is shape " + std::to_string(tray[i]) +
                      ", which does not exist");
        }
        // Slots count from 1 and must also lie within the tray as written. A tray with two entries
        // and slot 3 fails here, which keeps `handSlot - 1` a valid index below.
        const bool handOk = handSlot >= 1 && handSlot <= static_cast<int>(tray.size()) && handSlot <= 3;
        if (!handOk) {
            Error(where + ".startBlockMovePos is " + std::to_string(handSlot) +
                  "; the hand starts at tray slot 1, 2 or 3");
        } else if (tray[static_cast<size_t>(handSlot - 1)] < 0) {
            Error(where + ": the hand starts at tray slot " + std::to_string(handSlot) + ", which is empty");
        }
        // Tested before the board is read, because Sim::Code does not check its position.
        if (!OnBoardOf(*board, tx, ty)) {
            Error(where + ": target " + Cell(tx, ty) + " is off the " + std::to_string(board->w) + " x " +
                  std::to_string(board->h) + " board");
            return;
        }
        const int code = board->Code(tx, ty);
        if (code == Code::Hole) {
            Error(where + ": target " + Cell(tx, ty) + " is a hole");
            return;
        }
        if (code != Code::Free) {
            Error(where + ": target " + Cell(tx, ty) + " cannot take a piece (content code " +
                  std::to_string(code) + ")");
            return;
        }
        // Without shapes, or without a valid slot, there is no piece to try, so the checks end
        // with the target cell and the board stays unchanged.
        if (!shapes_ || !handOk) return;
        const int id = tray[static_cast<size_t>(handSlot - 1)];
        // A bad id or an empty slot was reported above; this return only keeps it from being used
        // as an index.
        if (id < 0 || id >= static_cast<int>(shapes_->size())) return;
        // A piece that fits stays on `board` with its lines cleared, which is how one play step
        // prepares the board for the next.
        if (!Drop(*board, (*shapes_)[static_cast<size_t>(id)], tx, ty))
            Error(where + ": the piece in tray slot " + std::to_string(handSlot) + " (shape " +
                  std::to_string(id) + ") does not fit with its centre on " + Cell(tx, ty));
    }

    static bool OnBoardOf(const Sim& s, int x, int y) { return x >= 0 && y >= 0 && x < s.w && y < s.h; }

    void CheckTutorials(bool boardKnown) {
        const MapInfor& m = m_;
        // Introductory steps: each builds a board of the level's size from its own tiles.
        for (size_t k = 0; k < m.LstTutorial.size(); ++k) {
            const TutorialModule& step = m.LstTutorial[k];
            const std::string where = "LstTutorial[" + std::to_string(k) + "]";
            // The size of a step's board is measured against the level's, so nothing can be said
            // about the steps when that size is wrong.
            if (!boardKnown) break;
            if (step.ListTile.size() != static_cast<size_t>(w_ * h_)) {
                Error(where + ".ListTile has " + std::to_string(step.ListTile.size()) + " tiles; the " +
                      std::to_string(w_) + " x " + std::to_string(h_) + " board needs " +
                      std::to_string(w_ * h_));
                continue;
            }
            for (size_t i = 0; i < step.ListTile.size(); ++i) {
                const Tile& t = step.ListTile[i];
                // Turns the list index back into a cell, as in CheckCakes: tile 19 on a board 8
                // cells tall is (2, 3).
                const std::string tile = where + ".ListTile[" + std::to_string(i) + "] " +
                                         Cell(static_cast<int>(i) / h_, static_cast<int>(i) % h_) + ": ";
                if (!ShownInTutorialStep(t.TypeId))
                    Error(tile + "content code " + std::to_string(t.TypeId) +
                          " is not shown in a tutorial step");
                if (t.TypeId == Code::IronBox && (t.LevelBoxIron < 1 || t.LevelBoxIron > kMaxBoxIron))
                    Error(tile + "an iron box needs LevelBoxIron 1 to 5");
                if (t.LevelIceNormal < 0 || t.LevelIceNormal > kMaxIceNormal)
                    Error(tile + "LevelIceNormal out of range");
                if (t.LevelChocolate != 0 || t.LevelBubbleBig != 0 || t.LevelChainIron != 0 ||
                    t.LevelIceSpread != 0 || t.IdCake != -1 || t.DestroyItemFall != 0 ||
                    t.DestroyItemFly != 0)
                    Warn(tile + "a tutorial step shows only contents, normal ice and hints");
            }
            // A new board for each introductory step, so drops do not carry over from one step to
            // the next.
            Sim board = StepSim(step, w_, h_);
            CheckStep(where, step.startBlock, step.startBlockMovePos, step.endBlockMovePosX,
                      step.andBlockMovePosY, &board);
        }

        // Play steps: one after another on the level's own board.
        if (!m.LstTutorialPlays.empty() && boardKnown) {
            // One board for the whole lesson: the steps must be checked in order, because a target
            // may be free only after an earlier drop has cleared it.
            Sim board = LevelSim();
            for (size_t k = 0; k < m.LstTutorialPlays.size(); ++k) {
                const TutorialModulePlay& step = m.LstTutorialPlays[k];
                CheckStep("LstTutorialPlays[" + std::to_string(k) + "]", step.startBlock,
                          step.startBlockMovePos, step.endBlockMovePosX, step.andBlockMovePosY, &board);
            }
            // The tray is not refilled during the lesson; the next drop refills it, so one piece must be
            // left.
            const TutorialModulePlay& last = m.LstTutorialPlays.back();
            // Counts the filled slots of the last tray, one of which the step itself uses up. [4,
            // -1, -1] has one piece and is an error; [4, 7, -1] leaves one for the next drop.
            const auto pieces =
                std::count_if(last.startBlock.begin(), last.startBlock.end(), [](int id) { return id >= 0; });
            if (pieces < 2)
                Error("the last step of LstTutorialPlays leaves the tray empty; give it at least two pieces");
        }

        const TutorialModuleBooster& b = m.TutorialModuleBooster;
        // The flags add as 0 or 1, so the sum is the number of lessons switched on.
        const int lessons = b.IsTutorialBoosterNinja + b.IsTutorialBoosterTnt + b.IsTutorialBoosterSwitch;
        if (lessons > 1)
            Warn("TutorialModuleBooster teaches more than one booster; only the first set is played");
        if (lessons > 0 && !m.LstTutorialPlays.empty())
            Error("a level cannot run a play tutorial and a booster lesson together");
        // The target must be on the board before At may read it, hence the order of the two tests.
        if ((b.IsTutorialBoosterNinja || b.IsTutorialBoosterTnt) && boardKnown) {
            if (!OnBoard(b.endBlockMovePosX, b.andBlockMovePosY))
                Error("TutorialModuleBooster: target " + Cell(b.endBlockMovePosX, b.andBlockMovePosY) +
                      " is off the board");
            else if (At(b.endBlockMovePosX, b.andBlockMovePosY).TypeId == Code::Hole)
                Error("TutorialModuleBooster: target " + Cell(b.endBlockMovePosX, b.andBlockMovePosY) +
                      " is a hole");
        }
    }

  private:
    const MapInfor& m_;
    std::string name_;
    // Null when there is no catalogue. Ids are then limited by the table size, and whether a piece
    // fits is not tested.
    const std::vector<BlockGrid>* shapes_;
    int w_, h_;
    LevelProblems problems_;
};

}  // namespace

// Runs the checks of one Challenge level. A wrong board size skips the checks that read tiles,
// while quests, limits and flags are still looked at, so one run shows as many problems as
// possible.
LevelProblems CheckLevel(const MapInfor& level, const std::string& name,
                         const std::vector<BlockGrid>* shapes) {
    Checker c(level, name, shapes);
    const bool boardKnown = c.CheckSize();
    if (boardKnown) {
        c.CheckTiles();
        c.CheckBoard();
        c.CheckTravellers();
    }
    c.CheckQuests(boardKnown);
    c.CheckLimits();
    c.CheckFlags(boardKnown);
    c.CheckTutorials(boardKnown);
    return c.TakeProblems();
}

// Accepts a plain Classic board with nothing added but introductory steps. Each departure is an
// error, since LoadListMap must not use such an entry and takes ClassicEntry instead.
LevelProblems CheckClassicEntry(const MapInfor& level, const std::string& name,
                                const std::vector<BlockGrid>* shapes) {
    LevelProblems problems;
    auto add = [&](const std::string& msg) { problems.errors.push_back(name + ": " + msg); };
    if (level.CountX != kClassicBoardSide || level.CountY != kClassicBoardSide)
        add("the Classic entry is a 10 x 10 board, not " + std::to_string(level.CountX) + " x " +
            std::to_string(level.CountY));
    if (level.ListTile != ClassicEntry().ListTile)
        add("the Classic entry's ListTile must be 100 empty tiles");

    // Everything but the board and the introductory tutorial must stay as a new level has it, because the
    // Classic drop handling reads this entry's limits and flags.
    MapInfor rest = level;
    // Blanks the fields that may differ or were checked above. The values set here have to equal
    // those of a new MapInfor, or the comparison below would report them for each Classic entry.
    rest.ListTile.clear();
    rest.CountX = rest.CountY = 0;
    rest.LstTutorial.clear();
    // Compared as JSON, field by field, so a field added to MapInfor is covered without a change
    // here and the message can name it.
    const eng::Json got = rest, want = MapInfor{};
    for (const auto& [key, value] : want.items())
        if (got[key] != value) add(key + " must stay empty in the Classic entry");

    if (!level.LstTutorial.empty()) {
        // Check the tutorial steps as a Challenge level of the Classic board would be checked.
        MapInfor board = ClassicEntry();
        // The steps are put on a fresh Classic board, so faults of the entry's own board do not
        // keep them from being checked.
        board.LstTutorial = level.LstTutorial;
        board.CountQuestScore = 1;  // keeps the quest checks quiet
        LevelProblems steps = CheckLevel(board, name, shapes);
        // CheckLevel also judges the empty board around the steps; only messages that name the
        // tutorial belong to this entry.
        for (std::string& p : steps.errors)
            if (p.find("LstTutorial") != std::string::npos) problems.errors.push_back(std::move(p));
        for (std::string& p : steps.warnings)
            if (p.find("LstTutorial") != std::string::npos) problems.warnings.push_back(std::move(p));
    }
    return problems;
}

LevelProblems CheckLevelFolder(const std::string& dir, const std::vector<BlockGrid>* shapes) {
    LevelProblems problems;
    std::vector<std::string>& errors = problems.errors;
    std::vector<std::string>& warnings = problems.warnings;
    const LevelFolder folder = ScanFolder(dir);
    if (!folder.exists) {
        errors.push_back(dir + ": no level folder");
        return problems;
    }
    for (const std::string& stray : folder.strays)
        warnings.push_back(stray + ": not a level file name (level_NNN.json); the game ignores it");
    if (!folder.files.count(0)) errors.push_back(LevelFileName(0) + ": missing; it holds the Classic entry");
    // The map is ordered, so its last key is the highest number; a folder with nothing but entry 0
    // has 0 there. The test for an empty map must come first, as there is no last key then.
    if (folder.files.empty() || folder.files.rbegin()->first < 1)
        errors.push_back("no Challenge levels in " + dir);
    const int last = LastListedLevel(folder.files);
    if (const size_t beyond = FilesAfter(folder.files, last); beyond > 0 && last > 0)
        warnings.push_back(LevelFileName(last + 1) + ": missing, so the levels end at " +
                           std::to_string(last) + "; " + std::to_string(beyond) +
                           " level file(s) numbered after it are not played");

    for (const auto& [n, path] : folder.files) {
        LevelLoadResult loaded = LoadLevelFile(path.string());
        warnings.insert(warnings.end(), loaded.warnings.begin(), loaded.warnings.end());
        // A file that cannot be read adds its one error and the loop goes on, so a single run
        // covers the whole folder.
        if (!loaded.level) {
            errors.push_back(loaded.error);
            continue;
        }
        const std::string name = path.filename().string();
        LevelProblems found =
            n == 0 ? CheckClassicEntry(*loaded.level, name, shapes) : CheckLevel(*loaded.level, name, shapes);
        errors.insert(errors.end(), found.errors.begin(), found.errors.end());
        warnings.insert(warnings.end(), found.warnings.begin(), found.warnings.end());
    }
    return problems;
}

}  // namespace game
