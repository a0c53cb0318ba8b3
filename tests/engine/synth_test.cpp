// Synthesiser and sound bank: every cue renders cleanly, pitches land, renders repeat, bad data is refused.
#include "engine/Synth.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Taken from the path the compiler saw for this source, so the tests read the bank in the source
// tree, not a copy beside the binary. The tree has to be present when the tests run.
const fs::path kBankPath = fs::path(__FILE__).parent_path() / "../../assets/sounds/cues.json";

// Every cue the game plays by name; a missing one would be silence at that moment of play.
const char* const kCueNames[] = {"AC_MATCH_1",
                                 "AC_MATCH_2",
                                 "AC_MATCH_3",
                                 "AC_MATCH_4",
                                 "AC_MATCH_5",
                                 "AC_MATCH_6",
                                 "AC_TAKE_BLOCK",
                                 "AC_PUT_BLOCK",
                                 "BlockSelect",
                                 "PutBlock",
                                 "CrushBlock",
                                 "Tap",
                                 "Tap_back",
                                 "Common_click",
                                 "AC_Popup_Open_Close",
                                 "PopupQuest",
                                 "GameOverAndWinIn",
                                 "GameOverAndWinOut",
                                 "ScoreRun",
                                 "BestScore",
                                 "StartGame",
                                 "TimeOver",
                                 "WarningMove",
                                 "GameNoSpace",
                                 "QuestTheEnd",
                                 "PopupClear",
                                 "EatGoal",
                                 "UiStar",
                                 "IceDestroy",
                                 "Crushice",
                                 "BubbleBreak",
                                 "BoxIron",
                                 "BoxRandom",
                                 "Broken_Woodblock",
                                 "CrashBoxcolour",
                                 "splashbrick",
                                 "DestroyEmptyBall",
                                 "BigBubble_Splash",
                                 "Chocolate_Remove",
                                 "BombBooster",
                                 "NinjaBooster",
                                 "HammerBooster",
                                 "BoosterActive",
                                 "RocketCreat",
                                 "RocketDestroy",
                                 "RocketRandom",
                                 "Creatboom",
                                 "Creatbubble",
                                 "CreateBox_Cotton_Random",
                                 "Createghos",
                                 "Createice",
                                 "Createironbox",
                                 "Ice_spread",
                                 "BigBubble_Appear",
                                 "Chocolate_Create",
                                 "creatbrick",
                                 "CreatBoxcolour",
                                 "LifeFill"};

// An unreadable file gives a null value, and text that does not parse gives a discarded one,
// because the third argument turns parse exceptions off. Neither is an object, so the callers'
// is_object() check covers both failures.
json LoadBankJson() {
    const auto text = eng::ReadFile(kBankPath.string());
    if (!text) return json();
    return json::parse(*text, nullptr, false);
}

// Largest distance from zero in [from, to), as a fraction of full scale. The end is clamped to the
// clip, so the default reads to the last sample, and an empty range gives 0.
double Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    double peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i] / 32767.0));
    return peak;
}

// Signed average, so a wave that swings evenly around zero gives about 0 and only an offset shows.
// Unlike Peak it does not clamp: the caller must keep to within the clip. An empty range gives 0.
double Mean(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i] / 32767.0;
    return to > from ? sum / static_cast<double>(to - from) : 0;
}

// Pitch of a pure tone from its zero crossings in [from, to).
double ZeroCrossingHz(const std::vector<int16_t>& s, size_t from, size_t to) {
    int crossings = 0;
    // A crossing is a change of sign between neighbours. Zero counts as positive, so a sample of
    // exactly 0 between a negative and a positive one is counted once, not twice.
    for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    // A cycle crosses zero twice: 352 crossings in 0.4 s are 176 cycles, which is 440 Hz.
    // Overtones can add crossings of their own, so this suits plain tones only.
    return crossings / 2.0 / (static_cast<double>(to - from) / eng::kSynthRate);
}

// Strongest frequency between lo and hi Hz (tenth-of-a-semitone grid), for tones with overtones.
double StrongestHz(const std::vector<int16_t>& s, size_t count, double lo, double hi) {
    count = std::min(count, s.size());
    double best = lo, bestPower = -1;
    // The grid is geometric, 120 steps to the octave, so it is equally fine in musical terms at
    // both ends. From 200 to 2500 Hz that makes about 440 candidates, each costing a full pass
    // over the samples.
    for (double f = lo; f <= hi; f *= std::pow(2.0, 1.0 / 120.0)) {
        // Goertzel's method: a two-value recurrence measures a single frequency without a full
        // Fourier transform. The state below must start from zero for each candidate, or the
        // previous one would leak into its result.
        const double w = 2.0 * std::cos(2.0 * 3.14159265358979 * f / eng::kSynthRate);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < count; ++i) {
            const double s0 = s[i] / 32767.0 + w * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // Squared magnitude at f, independent of the tone's phase. It is not normalised, which is
        // fine because all candidates are measured over the same number of samples.
        const double power = s1 * s1 + s2 * s2 - w * s1 * s2;
        // Starting from -1 means the first candidate is taken even at zero power, so a silent clip
        // returns lo. On a tie the lower frequency stays.
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

// Collects log messages of every level, with the echo off, so that a test can check what was
// reported.
class SynthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // The sink holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed; a later message would otherwise write into a dead object.
        eng::Log::SetSink([this](eng::LogLevel, const std::string& msg) { logged_.push_back(msg); });
    }
    void TearDown() override {
        eng::Log::SetSink({});
        eng::Log::SetEcho(true);
    }
    bool LoggedMention(const std::string& text) const {
        return std::any_of(logged_.begin(), logged_.end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    }
    std::vector<std::string> logged_;
};

TEST_F(SynthTest, EveryCueOfTheBankRendersAudibleCleanAndShort) {
    const json bank = LoadBankJson();
    ASSERT_TRUE(bank.is_object()) << "cannot read " << kBankPath;
    // EXPECT rather than ASSERT, so one run lists all the missing cues instead of stopping at the
    // first.
    for (const char* cue : kCueNames) EXPECT_TRUE(bank.contains(cue)) << "no sound for cue " << cue;
    ASSERT_TRUE(bank.contains("music"));

    for (auto it = bank.begin(); it != bank.end(); ++it) {
        // Keys that start with an underscore are not rendered as sounds, so the bank can hold
        // other data under such names.
        if (it.key()[0] == '_') continue;
        SCOPED_TRACE(it.key());
        std::string error;
        const auto clip = eng::RenderSound(it.value(), it.key(), &error);
        ASSERT_TRUE(clip) << error;
        const std::vector<int16_t>& s = clip->samples;
        // Also guards the slices below: with more than 100 samples, the last tenth and the last
        // sample both exist.
        ASSERT_GT(s.size(), 100u);
        EXPECT_EQ(clip->rate, eng::kSynthRate);
        EXPECT_EQ(clip->name, it.key());
        EXPECT_GT(Peak(s), 0.1) << "nearly silent";
        EXPECT_LT(Peak(s), 0.99) << "reaches full scale";
        EXPECT_LT(std::abs(Mean(s, 0, s.size())), 0.01) << "offset from zero";
        // No creeping offset at the end either (what a runaway filter or missing fade would leave).
        EXPECT_LT(std::abs(Mean(s, s.size() * 9 / 10, s.size())), 0.02);

        if (it.key() == "music") {
            EXPECT_GE(clip->Length(), 8.f);
            EXPECT_LE(clip->Length(), 16.f);
            // Looping must not jump: the step from the last sample back to the first is no bigger
            // than the steps the music takes anyway.
            std::vector<double> steps;
            for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]) / 32767.0);
            // Puts the step at the 99.9% position in its sorted place without sorting the rest.
            // With 400,000 steps that is index 399,600, leaving 399 at or above it. Using this
            // instead of the maximum keeps a few unusually large steps from excusing a click at
            // the seam.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            EXPECT_LE(std::abs(s.back() - s.front()) / 32767.0, steps[steps.size() * 999 / 1000]);
        } else {
            EXPECT_GE(clip->Length(), 0.02f);
            EXPECT_LE(clip->Length(), 1.5f);
            // Starts and ends at rest, so a one-shot never clicks when it begins or ends.
            EXPECT_LT(Peak(s, 0, 1), 0.01);
            // The range starts at the last sample and its end is clamped, so exactly one sample is
            // checked.
            EXPECT_LT(Peak(s, s.size() - 1), 0.01);
        }
    }
}

TEST_F(SynthTest, MatchCuesRiseStepByStep) {
    const json bank = LoadBankJson();
    ASSERT_TRUE(bank.is_object());
    // Starting from 0 lets the first cue pass with whatever pitch it has; the later ones are
    // measured against their predecessor.
    double previous = 0;
    for (int i = 1; i <= 6; ++i) {
        const std::string cue = "AC_MATCH_" + std::to_string(i);
        const auto clip = eng::RenderSound(bank.at(cue), cue);
        ASSERT_TRUE(clip) << cue;
        // Finds the loudest partial between 200 and 2500 Hz, which need not be the fundamental. At
        // most the first 8192 samples are used, and a shorter clip is read whole.
        const double pitch = StrongestHz(clip->samples, 8192, 200, 2500);
        // The factor is one and a half semitones, about 1.09, so a semitone rise fails and a whole
        // tone passes. After 440 Hz the next cue must exceed about 480 Hz: 466 would fail, 494
        // passes.
        EXPECT_GT(pitch, previous * std::pow(2.0, 1.5 / 12.0)) << cue << " does not rise by a scale step";
        previous = pitch;
    }
}

TEST_F(SynthTest, PitchesAndSweepsLandWhereAsked) {
    struct Case {
        const char* layer;
        // The window to measure, in seconds, and the pitch expected in it. The steady tones are
        // measured away from their start and end; the sweeps use short windows, because their
        // pitch moves while it is being counted.
        double fromSec, toSec, hz;
    } const cases[] = {
        {R"({"wave": "sine", "freq": "A4", "dur": 0.5})", 0.05, 0.45, 440.0},
        {R"({"wave": "sine", "freq": "C5", "dur": 0.5})", 0.05, 0.45, 523.25},
        {R"({"wave": "sine", "freq": "F#3", "dur": 0.5})", 0.05, 0.45, 185.0},
        {R"({"wave": "triangle", "freq": 1000, "dur": 0.5})", 0.05, 0.45, 1000.0},
        // Exponential sweep: starts at freq, ends at freqEnd, holds it after sweepTime.
        {R"({"wave": "sine", "freq": 220, "freqEnd": 880, "dur": 1.0})", 0.0, 0.03, 220.0},
        {R"({"wave": "sine", "freq": 220, "freqEnd": 880, "dur": 1.0})", 0.47, 0.53, 440.0},
        {R"({"wave": "sine", "freq": 880, "freqEnd": 220, "sweepTime": 0.2, "dur": 1.0})", 0.5, 0.9, 220.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        const json params = {{"layers", json::array({json::parse(c.layer)})}};
        const auto clip = eng::RenderSound(params, "tone");
        ASSERT_TRUE(clip);
        const size_t from = static_cast<size_t>(c.fromSec * eng::kSynthRate);
        const size_t to = static_cast<size_t>(c.toSec * eng::kSynthRate);
        // The tolerance tells an exponential sweep from a linear one: half way from 220 to 880 Hz
        // the first is at 440, the second at 550. It also has to absorb whole-crossing counting.
        // In the 0.03 s window one crossing is worth about 17 Hz, while 4% of 220 is 8.8, so a
        // shorter window could miss the target by rounding alone.
        EXPECT_NEAR(ZeroCrossingHz(clip->samples, from, to), c.hz, c.hz * 0.04);
    }
}

TEST_F(SynthTest, SameParametersGiveTheSameSamplesAndSeedsMatter) {
    const json bank = LoadBankJson();
    ASSERT_TRUE(bank.is_object());
    // Noise-heavy, echoing and sequenced sounds: the paths where hidden state could leak between renders.
    for (const char* cue : {"CrushBlock", "BombBooster", "BestScore", "music"}) {
        SCOPED_TRACE(cue);
        const auto a = eng::RenderSound(bank.at(cue), cue);
        const auto b = eng::RenderSound(bank.at(cue), cue);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->samples == b->samples);
    }
    json noise = {{"layers", json::array({{{"wave", "noise"}, {"dur", 0.1}, {"seed", 1}}})}};
    const auto one = eng::RenderSound(noise, "n");
    // Only the seed changes between the two renders, so a difference in the samples can come from
    // nothing else.
    noise["layers"][0]["seed"] = 2;
    const auto two = eng::RenderSound(noise, "n");
    ASSERT_TRUE(one && two);
    EXPECT_FALSE(one->samples == two->samples);
}

TEST_F(SynthTest, TheMusicIsOnlyCheckedAtStartAndMadeLaterToTheSameSamples) {
    const json bank = LoadBankJson();
    ASSERT_TRUE(bank.is_object());
    // Preparing the music checks its parameters but leaves the samples empty and supplies a render
    // function to be called later. The assertion on that function comes before the call through it
    // below.
    const auto music = eng::PrepareSound(bank.at("music"), "music");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->samples.empty());
    ASSERT_TRUE(music->render);
    const auto rendered = eng::RenderSound(bank.at("music"), "music");
    ASSERT_TRUE(rendered);
    // The deferred render must match the direct one sample for sample, so it makes no difference
    // to the listener which path produced the music.
    EXPECT_TRUE((*music->render)() == rendered->samples);
    // A one-shot is made at once; a broken loop is refused at start with its reason.
    const auto pop = eng::PrepareSound(bank.at("CrushBlock"), "CrushBlock");
    ASSERT_TRUE(pop);
    EXPECT_FALSE(pop->render);
    EXPECT_FALSE(pop->samples.empty());
    std::string error;
    // The bad note follows a good one, so the check has to read the whole track up front, and the
    // message must name the note that was refused.
    const json bad = json::parse(R"({"sequence": {"tempo": 60, "tracks": [{"notes": "C4:1 H4:1"}]}})");
    EXPECT_FALSE(eng::PrepareSound(bad, "bad", &error));
    EXPECT_NE(error.find("H4"), std::string::npos) << error;
}

TEST_F(SynthTest, LoopEchoesWrapOntoTheLoopStart) {
    // A blip late in a 2 s loop echoes 0.5 s later: past the end, so it must sound near the start.
    const json params = json::parse(R"({"echo": {"delay": 0.5, "feedback": 0, "mix": 0.8},
        "sequence": {"tempo": 120, "beats": 4, "tracks": [
        {"notes": "R:3.5 A5:1/4 R:1/4", "instrument": {"wave": "sine", "attack": 0.002, "release": 0.01}}]}})");
    // At tempo 120 a beat lasts 0.5 s, so four beats make 2 s. The rest of 3.5 beats puts the blip
    // at 1.75 s, and its echo is due at 2.25 s, which wraps to 0.25 s.
    const auto clip = eng::RenderSound(params, "echo");
    ASSERT_TRUE(clip);
    const std::vector<int16_t>& s = clip->samples;
    // The exact length shows that the echo is folded into the loop and not appended. It also keeps
    // the windows below inside the clip, since the helper does not clamp.
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * eng::kSynthRate));
    const auto peak = [&](double from, double to) {
        int p = 0;
        for (size_t i = static_cast<size_t>(from * eng::kSynthRate);
             i < static_cast<size_t>(to * eng::kSynthRate); ++i)
            p = std::max(p, std::abs(static_cast<int>(s[i])));
        return p;
    };
    EXPECT_GT(peak(1.75, 1.85), 3000);                  // the blip
    EXPECT_GT(peak(0.25, 0.35), peak(1.75, 1.85) / 3);  // its echo, wrapped
    // With feedback at 0 there is a single repeat. Feedback would bring another at 0.75 s, inside
    // this window.
    EXPECT_LT(peak(0.6, 1.6), peak(1.75, 1.85) / 20);   // and nothing in between
}

TEST_F(SynthTest, LoopTailsRingOnIntoTheLoopStart) {
    // A note held to the loop's end and then released: when the loop repeats, its release must be
    // heard over the opening rest, or the music drops out at every repeat.
    const json params = json::parse(R"({"sequence": {"tempo": 60, "beats": 2, "tracks": [
        {"notes": "R:1 A#3:1", "legato": 1,
         "instrument": {"wave": "sine", "attack": 0.01, "sustain": 1, "release": 1.0}}]}})");
    // At tempo 60 a beat is one second: a rest fills the first second and the note the next. Its
    // release of 1 s would run from 2 s to 3 s, so it has to be mixed over the opening rest.
    const auto clip = eng::RenderSound(params, "loop");
    ASSERT_TRUE(clip);
    const std::vector<int16_t>& s = clip->samples;
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * eng::kSynthRate));
    const auto rms = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += (s[i] / 32767.0) * (s[i] / 32767.0);
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    // A hundredth of a second holds only about 2.3 cycles of this 233 Hz note, so the level
    // measured depends a little on phase. That is one reason the comparison of start and end
    // allows 25%.
    const size_t window = eng::kSynthRate / 100;
    const double end = rms(s.size() - window, s.size());
    const double start = rms(0, window);
    EXPECT_GT(end, 0.1);
    EXPECT_NEAR(start, end, end * 0.25);
    // Half way through the release the tail is still sounding, but quieter.
    EXPECT_LT(rms(eng::kSynthRate / 2, eng::kSynthRate / 2 + window), start);
    // The lower bound catches a tail that is cut off early, which the check for being quieter
    // would accept.
    EXPECT_GT(rms(eng::kSynthRate / 2, eng::kSynthRate / 2 + window), 0.01);
}

TEST_F(SynthTest, OverdrivenInputIsLimitedBelowFullScale) {
    json layers = json::array();
    for (int i = 0; i < 8; ++i)
        layers.push_back({{"wave", "square"}, {"freq", 110 * (i + 1)}, {"dur", 0.3}, {"gain", 4}});
    const auto clip = eng::RenderSound({{"layers", layers}, {"gain", 16}}, "loud");
    ASSERT_TRUE(clip);
    // The input asks for far more than full scale: eight square waves at gain 4 under an overall
    // gain of 16. The result must stay loud as well as below the limit, so turning everything down
    // would fail too.
    EXPECT_GT(Peak(clip->samples), 0.9);
    EXPECT_LT(Peak(clip->samples), 0.99);
}

TEST_F(SynthTest, BadParametersAreReportedNeverThrown) {
    const char* const bad[] = {
        R"([1, 2, 3])",
        R"({})",
        R"({"layers": []})",
        R"({"layers": [{"wave": "sine"}]})",
        R"({"layers": [{"wave": "organ", "dur": 0.1}]})",
        R"({"layers": [{"wave": "sine", "dur": 0.1, "atack": 0.01}]})",
        R"({"layers": [{"wave": "sine", "dur": -1}]})",
        R"({"layers": [{"wave": "sine", "dur": "long"}]})",
        R"({"layers": [{"wave": "sine", "dur": 0.1, "freq": "H4"}]})",
        R"({"layers": [{"wave": "sine", "dur": 0.1, "partials": [[1]]}]})",
        R"({"layers": [{"wave": "sine", "dur": 0.1, "filter": {"type": "comb"}}]})",
        R"({"layers": [{"wave": "sine", "dur": 0.1, "arp": [0, 4, 7, 12], "every": 20}]})",
        R"({"layers": [{"dur": 0.1}], "sequence": {"tracks": [{"notes": "C4:1"}]}})",
        R"({"sequence": {"tracks": [{"notes": "C4:1 X9:1"}]}})",
        R"({"sequence": {"tracks": [{"notes": "C4:0"}]}})",
        R"({"sequence": {"beats": 2, "tracks": [{"notes": "C4:4"}]}})",
        R"({"sequence": {"tempo": 20, "tracks": [{"notes": "C4:64"}]}})",
        R"({"sequence": {"tracks": [{"notes": "C4:1", "instrument": {"dur": 1}}]}})",
    };
    // Each text is valid JSON, so a refusal has to come from RenderSound and not from the parser.
    // Among them, a misspelt key is refused rather than ignored, four beats do not fit a two-beat
    // loop, and 64 beats at tempo 20 would last 192 s.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        // Declared outside the macro because the assignment happens inside it and the result is
        // checked afterwards.
        std::optional<eng::AudioClip> clip;
        EXPECT_NO_THROW(clip = eng::RenderSound(json::parse(text), "bad", &error));
        EXPECT_FALSE(clip);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SynthTest, BankSkipsBrokenEntriesAndSurvivesBrokenFiles) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("bw_synth_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string good = R"({"wave": "sine", "freq": "A4", "dur": 0.1})";
    ASSERT_TRUE(eng::WriteFile(
        (dir / "bank.json").string(),
        R"({"Tap": {"layers": [)" + good + R"(]}, "Broken": {"layers": [{"wave": "kazoo"}]}})"));
    ASSERT_TRUE(eng::WriteFile((dir / "garbage.json").string(), "{ not json"));

    const auto bank = eng::LoadSoundBank((dir / "bank.json").string());
    // One entry left of two: the broken one is dropped without taking its good neighbour with it,
    // and the log must name it.
    EXPECT_EQ(bank.size(), 1u);
    EXPECT_TRUE(bank.count("Tap"));
    EXPECT_TRUE(LoggedMention("Broken"));

    std::map<std::string, eng::AudioClip> none;
    EXPECT_NO_THROW(none = eng::LoadSoundBank((dir / "garbage.json").string()));
    EXPECT_TRUE(none.empty());
    EXPECT_NO_THROW(none = eng::LoadSoundBank((dir / "missing.json").string()));
    EXPECT_TRUE(none.empty());
    fs::remove_all(dir);
}

TEST_F(SynthTest, WavBytesDescribeTheClip) {
    eng::AudioClip clip;
    clip.samples = {0, 1000, -1000, 32767, -32767};
    const std::string wav = eng::EncodeWav(clip);
    // A 44-byte header plus two bytes for each of five samples makes 54. This is an ASSERT because
    // the reads below go up to the last byte.
    ASSERT_EQ(wav.size(), 44u + 2 * clip.samples.size());
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    const auto u32 = [&](size_t at) {
        // Little-endian, lowest byte first. The cast to unsigned char matters where char is
        // signed: a byte of 0x80 or more would be sign-extended and overwrite the higher bytes.
        return static_cast<uint32_t>(static_cast<unsigned char>(wav[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(wav[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(wav[at + 3])) << 24;
    };
    // The sample rate field. The clip above never sets a rate, so this also fixes the default of
    // AudioClip.
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40), 10u);
    // The fourth sample starts 6 bytes into the data. The read takes in the fifth sample as well,
    // in the upper half, so the mask keeps only the lower 16 bits.
    EXPECT_EQ(static_cast<int16_t>(u32(44 + 6) & 0xffff), 32767);
}

}  // namespace
