// Renders sound parameter sets: band-limited oscillators, envelopes, filters, echo and a soft limiter.
#include "engine/Synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Turns JSON descriptions of sounds into 16-bit mono samples. Fields checks keys and ranges while
// the parsers fill plain structs, and bad input is thrown as SynthError. One-shot sounds mix their
// layers into a buffer with room for the echo tail, while sequences add their notes into a
// loop-length buffer that wraps. Both paths make voices with RenderVoice and then apply echo, DC
// removal and level, in that order, before ToClip. RenderSound and PrepareSound turn exceptions
// into error text, and PrepareSound puts off rendering a sequence until the clip's render function
// is called.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSynthRate;
constexpr double kNyquist = kRate / 2;
// Guards against a typo turning a blip into minutes of audio (memory and start-up time).
constexpr double kMaxSeconds = 30.0;
// Compared with the total number of arp steps over all layers of a one-shot sound. A sequence may
// hold four times as many notes, 2048, counted after short tracks are repeated.
constexpr int kMaxVoices = 512;
// The limiter is linear up to the knee and approaches the ceiling smoothly; never full scale.
constexpr double kLimiterKnee = 0.7;
// At this ceiling a sample becomes 0.98 * 32767, about 32112, so limited audio stays inside the
// 16-bit range.
constexpr double kLimiterCeiling = 0.98;

// Thrown for bad parameters. Deriving from std::runtime_error lets one catch of std::exception
// handle these together with errors thrown by the JSON library.
struct SynthError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets callers dereference a value right after the check that calls this, and lets
// ParseWave end without a return.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw SynthError(where.empty() ? what : where + ": " + what);
}

// %g drops trailing zeros, so a limit of 30.0 reads "30" in an error message.
std::string Fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Note names such as "C4", "F#5", "Bb3" (A4 = 440 Hz); nullopt when the text is not one.
std::optional<double> NoteFrequency(std::string_view text) {
    // Needed before text[0] is read. An empty name does arrive here: the chord "C4+" leaves an
    // empty piece after the plus.
    if (text.empty()) return std::nullopt;
    // Semitones above C, because octave numbers change at C; A and B are therefore the highest
    // entries, 9 and 11.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(text[0] >= 'a' ? text[0] - ('a' - 'A') : text[0]);
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        // May leave the 0..11 range on purpose: "Cb4" gives -1 and lands on B3, and "B#4" gives 12
        // and lands on C5. A lower-case first letter is the note itself, so "bb3" is B flat.
        semitone += text[i] == '#' ? 1 : -1;
        ++i;
    }
    int octave = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, octave);
    // The whole rest of the text must be the octave: "C" fails for having no digits and "C4x" for
    // what follows them. "C-1" is the lowest natural C accepted.
    if (ec != std::errc() || ptr != last || first == last || octave < -1 || octave > 9) return std::nullopt;
    // "C4" gives (4 + 1) * 12 + 0 = 60 and "A4" gives 69, which makes the exponent zero and the
    // result exactly 440.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// One JSON object with a fixed set of allowed keys; reads typed, range-checked values.
class Fields {
  public:
    // Checks every key up front, so a misspelt one fails instead of silently leaving its default
    // in force. The object is kept by reference and must outlive this reader; the allowed list is
    // read only during construction.
    Fields(const Json& obj, std::string where, std::initializer_list<std::string_view> allowed)
        : obj_(obj), where_(std::move(where)) {
        if (!obj_.is_object()) Fail(where_, "must be an object");
        for (auto it = obj_.begin(); it != obj_.end(); ++it) {
            const std::string& key = it.key();
            if (!key.empty() && key[0] == '_') continue;  // comments
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                Fail(where_, "unknown field '" + key + "'");
        }
    }

    // The pointer refers into the JSON object itself, so it stays good only while that object
    // lives and is not modified.
    const Json* Find(const std::string& key) const {
        const auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }
    std::string Path(const std::string& key) const { return where_ + "." + key; }

    double Number(const std::string& key, double def, double lo, double hi) const {
        const Json* v = Find(key);
        // An absent key returns the default without the range check. The default for "beats", for
        // example, is the longest track, which may be shorter than the 0.25 that a written value
        // must reach.
        if (!v) return def;
        if (!v->is_number()) Fail(Path(key), "must be a number");
        const double x = v->get<double>();
        // Both bounds are inclusive. The finite test is needed because NaN compares false against
        // both limits and would otherwise pass.
        if (!std::isfinite(x) || x < lo || x > hi)
            Fail(Path(key), "must be between " + Fmt(lo) + " and " + Fmt(hi) + " (is " + Fmt(x) + ")");
        return x;
    }

    // A frequency in Hz or a note name.
    double Frequency(const std::string& key, double def) const {
        const Json* v = Find(key);
        if (!v) return def;
        // Note names skip the 1 Hz to Nyquist check that numbers get; their range is bounded by
        // the octave limits instead, and RenderVoice clamps the final pitch anyway.
        if (v->is_string()) {
            const auto f = NoteFrequency(v->get<std::string>());
            if (!f) Fail(Path(key), "'" + v->get<std::string>() + "' is not a note name");
            return *f;
        }
        return Number(key, def, 1.0, kNyquist);
    }

  private:
    const Json& obj_;
    std::string where_;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// Parameters of one voice, with times in seconds and frequencies in Hz. ParseLayer passes many of
// these initial values as defaults, so changing one changes how sounds that omit the field are
// rendered. RenderSequence copies an instrument's Layer for every pitch and overwrites its pitch
// and duration.
struct Layer {
    Wave wave = Wave::Sine;
    double start = 0, dur = 0.2;
    double freq = 440, freqEnd = 440, sweepTime = 0;  // sweepTime 0: the whole layer
    double attack = 0.002, decay = 0, sustain = 1, release = 0.02;
    double gain = 1;
    double pulseWidth = 0.5;
    double vibratoRate = 0, vibratoDepth = 0;
    double lowpass = 0, highpass = 0;  // one-pole tone controls; 0 = off
    FilterType filter = FilterType::None;
    double filterFreq = 1000, filterFreqEnd = 1000, filterQ = 0.707;
    // Pairs of frequency ratio and gain; the default is the fundamental alone.
    std::vector<std::pair<double, double>> partials{{1.0, 1.0}};
    double damping = 0;
    uint64_t seed = 1;
    // Semitone steps, one voice per step. The list is never empty: ParseLayer rejects an empty
    // one, and RenderLayers relies on that when it computes size() - 1.
    std::vector<double> arp{0.0};
    double every = 0.1, arpGain = 1;
};

// Instruments of a sequence take their timing and pitch from the notes.
enum class LayerUse { OneShot, Instrument };

Wave ParseWave(const Fields& f) {
    const Json* v = f.Find("wave");
    if (!v) return Wave::Sine;
    if (!v->is_string()) Fail(f.Path("wave"), "must be a string");
    const std::string s = v->get<std::string>();
    if (s == "sine") return Wave::Sine;
    if (s == "triangle") return Wave::Triangle;
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    if (s == "noise") return Wave::Noise;
    Fail(f.Path("wave"), "unknown wave '" + s + "' (sine, triangle, square, saw, noise)");
}

void ParseFilter(const Json& j, const std::string& where, Layer& layer) {
    const Fields f(j, where, {"type", "freq", "freqEnd", "q"});
    const Json* type = f.Find("type");
    if (!type || !type->is_string()) Fail(f.Path("type"), "must be lowpass, highpass or bandpass");
    const std::string t = type->get<std::string>();
    if (t == "lowpass")
        layer.filter = FilterType::Lowpass;
    else if (t == "highpass")
        layer.filter = FilterType::Highpass;
    else if (t == "bandpass")
        layer.filter = FilterType::Bandpass;
    else
        Fail(f.Path("type"), "unknown filter '" + t + "' (lowpass, highpass, bandpass)");
    layer.filterFreq = f.Frequency("freq", 1000);
    // Defaulting to the start frequency means no sweep, which lets RenderVoice compute the filter
    // coefficient once instead of per sample.
    layer.filterFreqEnd = f.Frequency("freqEnd", layer.filterFreq);
    // The lower bound keeps 1 / q, used as the filter's damping, finite and at most 10.
    layer.filterQ = f.Number("q", 0.707, 0.1, 30);
}

Layer ParseLayer(const Json& j, const std::string& where, LayerUse use, uint64_t defaultSeed) {
    static const std::initializer_list<std::string_view> kOneShotKeys = {
        "wave",    "start",    "dur",     "freq",       "freqEnd",     "sweepTime",    "attack",  "decay",
        "sustain", "release",  "gain",    "pulseWidth", "vibratoRate", "vibratoDepth", "lowpass", "highpass",
        "filter",  "partials", "damping", "seed",       "arp",         "every",        "arpGain"};
    // Timing, pitch and arpeggio keys are left out, so writing "dur" or "freq" in an instrument is
    // reported as an unknown field rather than ignored.
    static const std::initializer_list<std::string_view> kInstrumentKeys = {
        "wave",         "attack",  "decay",    "sustain", "release",  "gain",    "pulseWidth", "vibratoRate",
        "vibratoDepth", "lowpass", "highpass", "filter",  "partials", "damping", "seed"};
    const Fields f(j, where, use == LayerUse::OneShot ? kOneShotKeys : kInstrumentKeys);
    Layer l;
    l.wave = ParseWave(f);
    // Must be set before "release" is read below, since that read takes the current value as its
    // default.
    l.release = use == LayerUse::Instrument ? 0.1 : 0.02;
    if (use == LayerUse::OneShot) {
        l.start = f.Number("start", 0, 0, kMaxSeconds);
        // Checked separately because Number would quietly accept a missing key; the 0.2 passed on
        // the next line is therefore never used.
        if (!f.Find("dur")) Fail(where, "needs 'dur' (seconds)");
        l.dur = f.Number("dur", 0.2, 0.001, kMaxSeconds);
        l.freq = f.Frequency("freq", 440);
        l.freqEnd = f.Frequency("freqEnd", l.freq);
        l.sweepTime = f.Number("sweepTime", 0, 0, kMaxSeconds);
    }
    l.attack = f.Number("attack", l.attack, 0, kMaxSeconds);
    l.decay = f.Number("decay", l.decay, 0, kMaxSeconds);
    l.sustain = f.Number("sustain", l.sustain, 0, 1);
    l.release = f.Number("release", l.release, 0, kMaxSeconds);
    l.gain = f.Number("gain", l.gain, 0, 4);
    // Staying away from 0 and 1 keeps both edges of the pulse present; at either extreme the wave
    // would be a constant level.
    l.pulseWidth = f.Number("pulseWidth", l.pulseWidth, 0.05, 0.95);
    l.vibratoRate = f.Number("vibratoRate", 0, 0, 40);
    l.vibratoDepth = f.Number("vibratoDepth", 0, 0, 12);
    l.lowpass = f.Number("lowpass", 0, 0, kNyquist);
    l.highpass = f.Number("highpass", 0, 0, kNyquist);
    if (const Json* filter = f.Find("filter")) ParseFilter(*filter, f.Path("filter"), l);
    if (const Json* partials = f.Find("partials")) {
        if (!partials->is_array() || partials->empty())
            Fail(f.Path("partials"), "must be a list of [ratio, gain]");
        l.partials.clear();
        for (const Json& p : *partials) {
            // The array and size tests come first so that p[0] and p[1] are read only when they
            // exist. A ratio must be above zero, while a negative gain is allowed and inverts that
            // partial.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                p[0].get<double>() <= 0 || p[0].get<double>() > 64 || std::abs(p[1].get<double>()) > 4)
                Fail(f.Path("partials"), "each entry must be [ratio 0..64, gain -4..4]");
            l.partials.emplace_back(p[0].get<double>(), p[1].get<double>());
        }
    }
    l.damping = f.Number("damping", 0, 0, 1000);
    // Read as a double, which holds integers up to 4294967295 exactly; a fraction is cut off. The
    // default is the position in the list plus one, so noise layers that name no seed still differ
    // from each other.
    l.seed = static_cast<uint64_t>(f.Number("seed", static_cast<double>(defaultSeed), 0, 4294967295.0));
    if (use == LayerUse::OneShot) {
        if (const Json* arp = f.Find("arp")) {
            if (!arp->is_array() || arp->empty()) Fail(f.Path("arp"), "must be a list of semitone steps");
            l.arp.clear();
            for (const Json& s : *arp) {
                if (!s.is_number() || std::abs(s.get<double>()) > 48)
                    Fail(f.Path("arp"), "each step must be a number of semitones within -48..48");
                l.arp.push_back(s.get<double>());
            }
        }
        // Zero is allowed and starts all steps together, which turns the arpeggio into a chord.
        l.every = f.Number("every", 0.1, 0, kMaxSeconds);
        l.arpGain = f.Number("arpGain", 1, 0, 4);
    }
    return l;
}

// Deterministic white noise in [-1, 1] from a 64-bit LCG (upper bits only; the low bits are weak).
class Noise {
  public:
    // Multiplying by a large odd constant spreads neighbouring seeds far apart, and the added
    // constant gives seed 0 a nonzero state. The arithmetic is meant to wrap modulo 2^64.
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    double Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 24 bits, 0 to 2^24 - 1. Dividing by 2^23 gives 0 up to just
        // under 2, so the result runs from -1 to just under 1.
        return static_cast<double>(state_ >> 40) / static_cast<double>(1ull << 23) - 1.0;
    }

  private:
    uint64_t state_;
};

// Smooths the discontinuity of a naive saw or square so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
    // t is the phase since the jump and dt the phase step per sample. Within one step after the
    // jump this equals -(1 - t/dt)^2, rising from -1 to 0; within one step before it, the other
    // branch rises from 0 to 1. RenderVoice skips partials at or above 0.95 of Nyquist, so dt
    // stays below 0.475 and the two windows cannot overlap.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2 pi phase) for phase in [0, 1): folded to a quarter wave and a Taylor series to the 9th
// power (error below 4e-6, under one 16-bit step); several times cheaper than std::sin.
inline double SineOfPhase(double phase) {
    double x = phase >= 0.5 ? phase - 1.0 : phase;  // [-0.5, 0.5)
    // Uses the symmetry of the sine about its peaks. Phase 0.3 becomes 0.2 and phase 0.7 becomes
    // -0.3, then -0.2; both keep their sine value, about 0.951 and -0.951.
    if (x > 0.25) x = 0.5 - x;
    if (x < -0.25) x = -0.5 - x;
    const double t = 2.0 * kPi * x;
    const double t2 = t * t;
    return t * (1.0 + t2 * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040 + t2 * (1.0 / 362880)))));
}

// Expects phase in [0, 1) and dt as the phase step per sample, which the saw and square use to
// size their smoothing.
double Oscillator(Wave wave, double phase, double dt, double pulseWidth) {
    switch (wave) {
        case Wave::Sine:
            return SineOfPhase(phase);
        case Wave::Triangle: {
            // Shifted so the wave starts at zero like the sine.
            double p = phase + 0.25;
            p -= std::floor(p);
            // Phase 0 gives p = 0.25 and a value of 0, phase 0.25 gives the peak 1, and phase 0.75
            // gives -1, the same places as in the sine.
            return 1.0 - 4.0 * std::abs(p - 0.5);
        }
        case Wave::Saw:
            // The correction bends the wrap to zero: at phase 0 the plain value -1 minus
            // PolyBlep's -1 is 0, and just before phase 1 the plain value 1 minus 1 is 0 as well.
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square: {
            // Phase measured from the falling edge, so the same smoothing serves both edges. With
            // a pulse width of 0.25, phase 0.3 gives 1.05, wrapped to 0.05: that far past the
            // edge.
            double falling = phase + 1.0 - pulseWidth;
            falling -= std::floor(falling);
            return (phase < pulseWidth ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(falling, dt);
        }
        // RenderVoice draws noise from its own generator and does not call this function for it.
        case Wave::Noise:
            break;
    }
    return 0.0;
}

// Attack (linear), decay (exponential, reaching sustain after `decay` seconds), release to silence
// at the layer's end; the level is exactly zero on the last sample so no layer ends in a click.
// Stepped one sample at a time so the inner loop needs no exp().
class Envelope {
  public:
    explicit Envelope(const Layer& l)
        : sustain_(l.sustain),
          attackSamples_(std::max(l.attack, 0.0005) * kRate),
          decayStep_(l.decay > 0 ? std::exp(-5.0 / (l.decay * kRate)) : 0.0) {
        const double release = std::clamp(l.release, 0.002, l.dur);
        releaseSamples_ = release * kRate;
        releaseAt_ = (l.dur - release) * kRate;
        // Finds the level the envelope will have when the release begins, so the release continues
        // from there without a jump even if the attack is cut short. With an attack of 0.1 s and a
        // release starting at 0.05 s, it starts from 0.5.
        const double x = releaseAt_;
        if (x < attackSamples_)
            releaseFrom_ = x / attackSamples_;
        else if (l.decay <= 0)
            releaseFrom_ = sustain_;
        else
            releaseFrom_ =
                sustain_ + (1.0 - sustain_) * std::exp(-5.0 * (x - attackSamples_) / (l.decay * kRate));
    }
    // Level at sample i; called with i = 0, 1, 2, ... in order.
    double Next(size_t i) {
        const double x = static_cast<double>(i);
        if (x >= releaseAt_) {
            // The fall is squared, so halfway through the release a quarter of the starting level
            // is left. The cap stops the square from growing again for an index past the end.
            const double r = std::min((x - releaseAt_) / releaseSamples_, 1.0);
            return releaseFrom_ * (1.0 - r) * (1.0 - r);
        }
        if (x < attackSamples_) return x / attackSamples_;
        // A step of zero marks a layer without decay, which goes straight to the sustain level
        // once the attack is over.
        if (decayStep_ <= 0) return sustain_;
        const double level = sustain_ + (1.0 - sustain_) * decay_;
        // Advances once per call in the decay phase, which is why samples must be asked for in
        // order and each voice needs its own Envelope. After `decay` seconds the product is
        // exp(-5), about 0.007, so the level is within 1% of the way to sustain.
        decay_ *= decayStep_;
        return level;
    }

  private:
    double sustain_, attackSamples_, decayStep_;
    double releaseSamples_ = 1, releaseAt_ = 0, releaseFrom_ = 0;
    double decay_ = 1.0;
};

double OnePoleCoeff(double cutoff) {
    // Share of the gap to the input that a one-pole lowpass closes per sample. The clamp keeps it
    // strictly between 0 and 1; RenderVoice relies on a positive value, since it uses zero to mean
    // that the filter is off.
    return 1.0 - std::exp(-2.0 * kPi * std::clamp(cutoff, 1.0, kNyquist * 0.99) / kRate);
}

// Makes one voice of a layer (transposed by `semitones`, scaled by `gain`): sample i, for i below
// `limit`, goes to add(i, value).
template <class Add>
void RenderVoice(const Layer& l, double semitones, double gain, uint64_t seed, size_t limit, Add&& add) {
    const double transpose = std::pow(2.0, semitones / 12.0);
    // The lower clamp keeps the logarithms below defined, and the upper one holds the pitch at
    // Nyquist after transposing.
    const double f0 = std::clamp(l.freq * transpose, 1.0, kNyquist);
    const double f1 = std::clamp(l.freqEnd * transpose, 1.0, kNyquist);
    const double logSpan = std::log(f1) - std::log(f0);
    // The filter's cutoff moves with the transposition, so arp steps and a track's transpose keep
    // their tone colour. The pitch of a note in a sequence does not move it, and neither do the
    // one-pole lowpass and highpass follow either.
    const double ff0 = std::clamp(l.filterFreq * transpose, 20.0, kNyquist * 0.9);
    const double ff1 = std::clamp(l.filterFreqEnd * transpose, 20.0, kNyquist * 0.9);
    const double logFf0 = std::log(ff0), logFfSpan = std::log(ff1) - std::log(ff0);
    const size_t n = static_cast<size_t>(std::lround(l.dur * kRate));
    // A sweep time of zero means the whole layer. At least one sample is kept because this value
    // is a divisor.
    const double sweepSamples = std::max((l.sweepTime > 0 ? l.sweepTime : l.dur) * kRate, 1.0);
    const double lowCoeff = l.lowpass > 0 ? OnePoleCoeff(l.lowpass) : 0.0;
    const double highCoeff = l.highpass > 0 ? OnePoleCoeff(l.highpass) : 0.0;
    const double svfK = 1.0 / l.filterQ;

    std::vector<double> phase(l.partials.size(), 0.0);
    std::vector<double> partialLevel(l.partials.size(), 1.0);
    std::vector<double> partialFade(l.partials.size(), 1.0);
    // Higher partials fade faster, in proportion to their ratio minus one, and ratios of 1 or
    // below do not fade. With damping 5, the partial at ratio 3 follows exp(-10 t) and is at about
    // 0.37 after 0.1 s.
    for (size_t k = 0; k < l.partials.size(); ++k)
        partialFade[k] = std::exp(-l.damping * std::max(l.partials[k].first - 1.0, 0.0) / kRate);
    Noise noise(seed);
    double lowState = 0, highState = 0, ic1 = 0, ic2 = 0;

    Envelope envelope(l);
    const bool sweeping = std::abs(logSpan) > 1e-12;
    // Sweeps multiply by a constant factor, so equal times cover equal musical intervals: going
    // from 200 to 800 Hz passes 400 Hz halfway.
    const double sweepStep = sweeping ? std::exp(logSpan / sweepSamples) : 1.0;
    const bool filterSweeps = std::abs(logFfSpan) > 1e-12;
    const double vibratoScale = l.vibratoDepth / 12.0 * std::log(2.0);  // semitones to a log frequency
    double vibratoFactor = 1.0;
    double sweptFreq = f0;
    // Used unchanged when the cutoff does not sweep. The cutoff cap of 0.9 Nyquist keeps the angle
    // at or below 0.45 pi, clear of the tangent's pole.
    double svfG = std::tan(kPi * ff0 / kRate);

    for (size_t i = 0; i < n && i < limit; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double f = sweptFreq;
        // Advances for the next sample, so sample 0 sounds at the start frequency. Once the sweep
        // is over the pitch is set to the exact end value, which removes accumulated rounding, and
        // is held there for the rest of the layer.
        if (sweeping) sweptFreq = static_cast<double>(i + 1) < sweepSamples ? sweptFreq * sweepStep : f1;
        if (l.vibratoDepth > 0) {
            // Vibrato is slow; refreshing it every 16 samples (0.4 ms) is inaudible and saves an exp().
            if (i % 16 == 0) {
                double vibrato = l.vibratoRate * t;
                vibrato -= std::floor(vibrato);
                // Scaling in the logarithm makes the swing equal in semitones both ways: a depth
                // of 12 swings between half and double the frequency.
                vibratoFactor = std::exp(vibratoScale * SineOfPhase(vibrato));
            }
            f *= vibratoFactor;
        }

        double s = 0;
        if (l.wave == Wave::Noise) {
            s = noise.Next();
        } else {
            for (size_t k = 0; k < l.partials.size(); ++k) {
                const double fk = f * l.partials[k].first;
                const double dt = fk / kRate;
                // Partials above the audible band would fold back as harsh aliases; drop them.
                if (fk < kNyquist * 0.95)
                    s += l.partials[k].second * partialLevel[k] *
                         Oscillator(l.wave, phase[k], dt, l.pulseWidth);
                // The phase advances even while a partial is too high to be heard, so it keeps its
                // place if a sweep brings it back down.
                phase[k] += dt;
                // Uses floor rather than subtracting 1, because a high ratio can move the phase by
                // more than a full cycle per sample. SineOfPhase and PolyBlep both need it back in
                // [0, 1).
                if (phase[k] >= 1.0) phase[k] -= std::floor(phase[k]);
                partialLevel[k] *= partialFade[k];
            }
        }
        if (lowCoeff > 0) {
            lowState += lowCoeff * (s - lowState);
            s = lowState;
        }
        if (highCoeff > 0) {
            highState += highCoeff * (s - highState);
            // The highpass is what remains after the lowpassed signal is taken away.
            s -= highState;
        }
        if (l.filter != FilterType::None) {
            // Topology-preserving state-variable filter; stays stable while the cutoff sweeps.
            if (filterSweeps) {
                // The filter sweep spans the whole layer; `sweepTime` affects only the pitch.
                const double progress = static_cast<double>(i) / static_cast<double>(n);
                svfG = std::tan(kPi * std::exp(logFf0 + logFfSpan * progress) / kRate);
            }
            const double g = svfG;
            // Solves the filter's two integrators together for this sample instead of using a
            // one-sample delay in the loop. v1 is the band output and v2 the low output; the high
            // output is the input minus both of them, with v1 scaled by the damping.
            const double a1 = 1.0 / (1.0 + g * (g + svfK));
            const double a2 = g * a1;
            const double a3 = g * a2;
            const double v3 = s - ic2;
            const double v1 = a1 * ic1 + a2 * v3;
            const double v2 = ic2 + a2 * ic1 + a3 * v3;
            // Integrator states carried to the next sample. They must be updated from v1 and v2
            // before the output is picked for any filter type.
            ic1 = 2.0 * v1 - ic1;
            ic2 = 2.0 * v2 - ic2;
            if (l.filter == FilterType::Lowpass)
                s = v2;
            else if (l.filter == FilterType::Highpass)
                s = s - svfK * v1 - v2;
            else
                s = svfK * v1;  // unity gain at the centre whatever the q
        }
        // The envelope comes after the filters, so their ringing is faded with the note and cannot
        // outlast it.
        add(i, s * envelope.Next(i) * l.gain * gain);
    }
}

struct Echo {
    bool on = false;
    double delay = 0.1, feedback = 0.3, mix = 0.3, tone = 6000;
};

Echo ParseEcho(const Fields& sound) {
    Echo e;
    const Json* j = sound.Find("echo");
    // Leaving out "echo" is what turns it off; an empty object turns it on with the default
    // settings.
    if (!j) return e;
    const Fields f(*j, sound.Path("echo"), {"delay", "feedback", "mix", "tone"});
    e.on = true;
    e.delay = f.Number("delay", e.delay, 0.005, 2.0);
    // Staying below 1 makes every repeat quieter than the one before, so the loop dies out instead
    // of building up.
    e.feedback = f.Number("feedback", e.feedback, 0, 0.9);
    e.mix = f.Number("mix", e.mix, 0, 1);
    e.tone = f.Number("tone", e.tone, 100, kNyquist);
    return e;
}

// How long the repeats stay audible.
double EchoTail(const Echo& e) {
    if (!e.on || e.mix <= 0) return 0;
    int repeats = 1;
    double level = e.mix;
    // Counts repeats until the next would fall to 0.02 or less, with 12 at most. With mix 0.3 and
    // feedback 0.3 the levels are 0.3, 0.09 and 0.027; the next, 0.0081, is dropped, leaving 3
    // repeats, or 0.3 s at a delay of 0.1 s.
    while (repeats < 12 && level * e.feedback > 0.02) {
        level *= e.feedback;
        ++repeats;
    }
    return e.delay * repeats;
}

// Repeats that darken as they fade (a lowpass inside the feedback loop) so echoes never sound brittle.
void ApplyEcho(const Echo& e, std::vector<double>& x) {
    if (!e.on || e.mix <= 0) return;
    const size_t d = static_cast<size_t>(std::lround(e.delay * kRate));
    const double coeff = OnePoleCoeff(e.tone);
    // x is overwritten during the loop, so the untouched input has to be kept; otherwise delayed
    // reads would pick up echoes already mixed in.
    const std::vector<double> dry = x;
    std::vector<double> wet(x.size(), 0.0);
    double tone = 0;
    // Starts one delay in, where i - d is first a valid index. The buffer is not lengthened here:
    // RenderLayers has already added the time from EchoTail.
    for (size_t i = d; i < x.size(); ++i) {
        tone += coeff * (dry[i - d] + e.feedback * wet[i - d] - tone);
        wet[i] = tone;
        x[i] += e.mix * wet[i];
    }
}

// Removes any steady offset (pulse waves, asymmetric sweeps) that would thump the speaker.
void BlockDc(std::vector<double>& x) {
    double prevIn = 0, prevOut = 0;
    for (double& s : x) {
        // A steady input of 1 gives 1 at first and then shrinks by a factor of 0.9995 per sample,
        // halving about every 1386 samples, while quick changes pass almost unaltered.
        const double out = s - prevIn + 0.9995 * prevOut;
        prevIn = s;
        prevOut = out;
        s = out;
    }
}

double Limit(double x) {
    const double a = std::abs(x);
    if (a <= kLimiterKnee) return x;
    const double room = kLimiterCeiling - kLimiterKnee;
    // tanh has slope 1 at zero, so the curve leaves the knee without a corner. An input of 1.0
    // gives 0.7 + 0.28 * tanh(0.3 / 0.28), about 0.92.
    return std::copysign(kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room), x);
}

// Master gain or peak level, then the limiter; the result is always below full scale.
template <class T>
void FinishLevel(const Fields& sound, std::vector<T>& x) {
    double gain = sound.Number("gain", 1, 0, 16);
    // The gain still applies on top of a peak target: gain 2 with peak 0.5 brings the loudest
    // sample to 1.0 before the limiter. Targets above the 0.7 knee therefore end somewhat lower
    // than asked.
    if (sound.Find("peak")) {
        const double target = sound.Number("peak", 0.7, 0.01, 1.0);
        double peak = 0;
        for (const T s : x) peak = std::max(peak, std::abs(static_cast<double>(s)));
        // A silent or almost silent buffer keeps its plain gain, which avoids dividing by zero or
        // blowing up rounding residue.
        if (peak > 1e-9) gain *= target / peak;
    }
    for (T& s : x) s = static_cast<T>(Limit(s * gain));
}

template <class T>
AudioClip ToClip(const std::vector<T>& x, std::string name) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.rate = kSynthRate;
    clip.samples.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(std::clamp(std::lround(x[i] * 32767.0), -32767l, 32767l));
    return clip;
}

std::vector<double> RenderLayers(const Fields& sound, const Echo& echo) {
    // Dereferenced unchecked because Render calls this only after finding "layers".
    const Json& layers = *sound.Find("layers");
    if (!layers.is_array() || layers.empty()) Fail(sound.Path("layers"), "must be a non-empty list");
    std::vector<Layer> parsed;
    double end = 0;
    size_t voices = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        parsed.push_back(ParseLayer(layers[i], sound.Path("layers") + "[" + std::to_string(i) + "]",
                                    LayerUse::OneShot, i + 1));
        const Layer& l = parsed.back();
        voices += l.arp.size();
        // End of the last arp step: with start 0, three steps 0.1 s apart and a duration of 0.2 s,
        // that is 0.4 s.
        end = std::max(end, l.start + l.every * static_cast<double>(l.arp.size() - 1) + l.dur);
    }
    if (voices > kMaxVoices) Fail(sound.Path("layers"), "too many voices (" + std::to_string(voices) + ")");
    // Added before the length check, so the echo's repeats count towards the limit, and both
    // checks run before the buffer is allocated.
    end += EchoTail(echo);
    if (end > kMaxSeconds) Fail(sound.Path("layers"), "the sound would last " + Fmt(end) + " s");

    std::vector<double> mix(static_cast<size_t>(std::lround(end * kRate)) + 1, 0.0);
    for (const Layer& l : parsed) {
        double gain = 1;
        for (size_t v = 0; v < l.arp.size(); ++v) {
            const double at = l.start + l.every * static_cast<double>(v);
            const size_t offset = static_cast<size_t>(std::lround(at * kRate));
            // The limit stops the voice at the end of the buffer, since start and duration are
            // rounded to samples separately; it is 0 when the offset is already past the end. The
            // seed changes per step so repeated noise steps do not sound identical.
            RenderVoice(l, l.arp[v], gain, l.seed + v * 7919, offset < mix.size() ? mix.size() - offset : 0,
                        [&mix, offset](size_t i, double value) { mix[offset + i] += value; });
            // Compounds from step to step: an arpGain of 0.5 plays the steps at 1, 0.5 and 0.25.
            gain *= l.arpGain;
        }
    }
    // The order matters: the DC filter must also see the echoes, and the level is measured last so
    // that "peak" refers to the finished mix.
    ApplyEcho(echo, mix);
    BlockDc(mix);
    FinishLevel(sound, mix);
    // Echo repeats and the DC filter can leave a little signal at the very end; fade the last 4 ms.
    const size_t fade = std::min<size_t>(mix.size(), static_cast<size_t>(0.004 * kRate));
    // i counts back from the end, so the very last sample is multiplied by 0.
    for (size_t i = 0; i < fade; ++i)
        mix[mix.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    return mix;
}

struct Note {
    double beat = 0, beats = 1;
    std::vector<double> freqs;  // empty: a rest
};

double ParseBeats(std::string_view text, const std::string& where) {
    const auto slash = text.find('/');
    const auto number = [&](std::string_view part) {
        double v = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // Written as !(v > 0) so that NaN, which from_chars can parse, is rejected as well.
        // Requiring the parse to reach the end also refuses a second slash, as in "1/2/4".
        if (ec != std::errc() || ptr != part.data() + part.size() || part.empty() || !(v > 0) || v > 256)
            Fail(where, "'" + std::string(text) + "' is not a length in beats");
        return v;
    };
    if (slash == std::string_view::npos) return number(text);
    return number(text.substr(0, slash)) / number(text.substr(slash + 1));
}

// "C4:1 E4+G4:2 R:1/2": pitches (chords joined with '+', R for a rest) and lengths in beats (default 1).
std::vector<Note> ParseNotes(const std::string& text, const std::string& where, double& lengthBeats) {
    std::vector<Note> notes;
    lengthBeats = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        size_t endTok = pos;
        while (endTok < text.size() && !std::isspace(static_cast<unsigned char>(text[endTok]))) ++endTok;
        if (endTok == pos) break;
        const std::string_view token(text.data() + pos, endTok - pos);
        pos = endTok;
        const auto colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        Note note;
        // The running length doubles as the start time of the next note. "C4:1 E4+G4:2 R:1/2"
        // starts its notes at beats 0, 1 and 3 and ends with a length of 3.5.
        note.beat = lengthBeats;
        note.beats = colon == std::string_view::npos ? 1.0 : ParseBeats(token.substr(colon + 1), where);
        // A rest keeps an empty pitch list but still takes up its beats.
        if (pitch != "R" && pitch != "r") {
            size_t start = 0;
            // The comparison includes the end position so that a trailing plus yields an empty
            // piece, which is then refused as a note name.
            while (start <= pitch.size()) {
                const auto plus = pitch.find('+', start);
                const std::string_view one =
                    pitch.substr(start, plus == std::string_view::npos ? plus : plus - start);
                const auto f = NoteFrequency(one);
                if (!f) Fail(where, "'" + std::string(one) + "' is not a note name");
                note.freqs.push_back(*f);
                if (plus == std::string_view::npos) break;
                start = plus + 1;
            }
        }
        lengthBeats += note.beats;
        notes.push_back(std::move(note));
    }
    // With at least one note of positive length, the track length is above zero; RenderSequence
    // needs that, because it repeats a track by stepping forward by its length.
    if (notes.empty()) Fail(where, "has no notes");
    return notes;
}

// `legato` is the part of a note's length that sounds before the release is added, and `transpose`
// is in semitones.
struct Track {
    Layer instrument;
    std::vector<Note> notes;
    double lengthBeats = 0, gain = 1, legato = 0.9, transpose = 0;
};

// Every later pass sees the loop as endless: tails past the end wrap onto the start, and the
// echo and DC filter run over repeated copies so the last copy is their steady state.
std::vector<float> RenderSequence(const Fields& sound, const Echo& echo, bool checkOnly) {
    const Fields seq(*sound.Find("sequence"), sound.Path("sequence"), {"tempo", "beats", "tracks"});
    const double tempo = seq.Number("tempo", 90, 20, 400);
    const Json* tracksJson = seq.Find("tracks");
    if (!tracksJson || !tracksJson->is_array() || tracksJson->empty())
        Fail(seq.Path("tracks"), "must be a non-empty list");
    std::vector<Track> tracks;
    double longest = 0;
    for (size_t i = 0; i < tracksJson->size(); ++i) {
        const std::string where = seq.Path("tracks") + "[" + std::to_string(i) + "]";
        const Fields tf((*tracksJson)[i], where, {"notes", "instrument", "gain", "legato", "transpose"});
        Track t;
        const Json* notes = tf.Find("notes");
        if (!notes || !notes->is_string()) Fail(tf.Path("notes"), "must be a string such as \"C4:1 E4:1\"");
        t.notes = ParseNotes(notes->get<std::string>(), tf.Path("notes"), t.lengthBeats);
        if (const Json* inst = tf.Find("instrument"))
            t.instrument = ParseLayer(*inst, tf.Path("instrument"), LayerUse::Instrument, i + 1);
        else
            t.instrument.release = 0.1;
        t.gain = tf.Number("gain", 1, 0, 4);
        t.legato = tf.Number("legato", 0.9, 0.05, 4);
        t.transpose = tf.Number("transpose", 0, -48, 48);
        longest = std::max(longest, t.lengthBeats);
        tracks.push_back(std::move(t));
    }
    // Without "beats" the loop is as long as its longest track.
    const double beats = seq.Number("beats", longest, 0.25, 1024);
    const double secondsPerBeat = 60.0 / tempo;
    // At tempo 90 a beat lasts 0.667 s, so 8 beats make a loop of about 5.33 s.
    const double loopSeconds = beats * secondsPerBeat;
    if (loopSeconds > kMaxSeconds) Fail(seq.Path("beats"), "the loop would last " + Fmt(loopSeconds) + " s");
    // The small tolerance here and below absorbs rounding from summed fractions such as 1/3.
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].lengthBeats > beats + 1e-9)
            Fail(seq.Path("tracks") + "[" + std::to_string(i) + "]", "is longer than the loop");
    // Walks the tracks exactly as the rendering loops below do, so the two must be changed
    // together. Leaving at the first late note is enough, because notes are stored in order of
    // their start.
    size_t notes = 0;
    for (const Track& t : tracks)
        for (double base = 0; base < beats - 1e-9; base += t.lengthBeats)
            for (const Note& n : t.notes) {
                if (base + n.beat >= beats - 1e-9) break;
                notes += n.freqs.size();
            }
    if (notes > 4 * static_cast<size_t>(kMaxVoices)) Fail(seq.Path("tracks"), "too many notes");

    // All parameter checks come before this point, so a check-only call finds the same errors as a
    // render without allocating the loop.
    if (checkOnly) return {};

    // One buffer: every note is added straight into the loop, its tail wrapping onto the start.
    const size_t loop = static_cast<size_t>(std::lround(loopSeconds * kRate));
    std::vector<float> buf(loop, 0.f);
    size_t voices = 0;
    for (const Track& t : tracks) {
        // A short track repeats to fill the loop; a repeat that would start past the end is dropped.
        for (double base = 0; base < beats - 1e-9; base += t.lengthBeats) {
            for (const Note& n : t.notes) {
                if (base + n.beat >= beats - 1e-9) break;
                for (const double f : n.freqs) {
                    // Numbers the voices in a fixed order, so each gets its own noise seed and
                    // every render of the same parameters gives the same samples.
                    ++voices;
                    Layer v = t.instrument;
                    v.freq = v.freqEnd = f;
                    // A one-beat note at tempo 90 with legato 0.9 and release 0.1 lasts 0.6 + 0.1
                    // = 0.7 s, slightly overlapping the next note at 0.667 s.
                    v.dur = n.beats * secondsPerBeat * t.legato + v.release;
                    const size_t at =
                        static_cast<size_t>(std::lround((base + n.beat) * secondsPerBeat * kRate)) % loop;
                    // No limit is needed, because the index wraps: a voice longer than the loop
                    // simply goes round again.
                    RenderVoice(v, t.transpose, t.gain, t.instrument.seed + voices * 7919, SIZE_MAX,
                                [&buf, at, loop](size_t i, double value) {
                                    buf[(at + i) % loop] += static_cast<float>(value);
                                });
                }
            }
        }
    }
    // The echo and the DC filter run over the loop played kCopies times so the last pass is their
    // steady state; only that pass is kept, written over the loop as it goes. The echo remembers
    // its last `delay` of input and output in two rings instead of the copies themselves.
    constexpr size_t kCopies = 4;
    const bool echoOn = echo.on && echo.mix > 0;
    const size_t d = echoOn ? std::max<size_t>(1, static_cast<size_t>(std::lround(echo.delay * kRate))) : 1;
    const double coeff = echoOn ? OnePoleCoeff(echo.tone) : 0.0;
    std::vector<double> dryRing(echoOn ? d : 0), wetRing(echoOn ? d : 0);
    double tone = 0, prevIn = 0, prevOut = 0;
    for (size_t c = 0; c < kCopies; ++c) {
        const bool last = c + 1 == kCopies;
        for (size_t i = 0; i < loop; ++i) {
            // Counts on across the copies, so the echo's delay reaches back over the seam into the
            // previous pass.
            const size_t g = c * loop + i;
            const double dry = buf[i];
            double x = dry;
            if (echoOn) {
                const size_t r = g % d;
                double wet = 0;
                // Until one full delay has passed the rings hold nothing to repeat. After that,
                // slot r still holds the values from exactly d samples ago, so it must be read
                // before it is overwritten below.
                if (g >= d) {
                    tone += coeff * (dryRing[r] + echo.feedback * wetRing[r] - tone);
                    wet = tone;
                }
                dryRing[r] = dry;
                wetRing[r] = wet;
                x += echo.mix * wet;
            }
            const double out = x - prevIn + 0.9995 * prevOut;
            prevIn = x;
            prevOut = out;
            // Earlier passes leave the buffer alone because later ones read it again as dry input.
            // In the last pass each sample has already been read when it is replaced.
            if (last) buf[i] = static_cast<float>(out);
        }
    }
    // Runs after the last pass, so "peak" is measured on the steady state. No fade follows, as
    // that would be heard at the seam of the loop.
    FinishLevel(sound, buf);
    return buf;
}

// Tests for an object first, because PrepareSound calls this before the parameters have been
// checked.
bool IsSequence(const Json& params) {
    return params.is_object() && params.contains("sequence");
}

// A one-shot sound in `layers`, or a music loop in `loop`; with `checkOnly` a loop's parameters are
// only checked.
void Render(const Json& params, const std::string& name, std::vector<double>* layers,
            std::vector<float>* loop, bool checkOnly = false) {
    // `checkOnly` has no effect on `layers`, which are rendered in full, so that pointer must be
    // set for a one-shot sound. `loop` may be null only when checking.
    const Fields sound(params, name, {"layers", "sequence", "gain", "peak", "echo"});
    const bool hasLayers = sound.Find("layers") != nullptr;
    const bool hasSequence = sound.Find("sequence") != nullptr;
    // Equal flags mean that both or neither were given.
    if (hasLayers == hasSequence) Fail(name, "needs exactly one of 'layers' or 'sequence'");
    sound.Number("gain", 1, 0, 16);  // checked before any rendering work
    if (sound.Find("peak")) sound.Number("peak", 0.7, 0.01, 1.0);
    const Echo echo = ParseEcho(sound);
    if (hasLayers)
        *layers = RenderLayers(sound, echo);
    else if (checkOnly)
        RenderSequence(sound, echo, true);
    else
        *loop = RenderSequence(sound, echo, false);
}

// Writes the lowest byte first whatever the machine's own byte order: 0x1234 in two bytes becomes
// 34 12.
void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

// Returns nullopt on any standard exception, with its text in `error` when that is not null.
std::optional<AudioClip> RenderSound(const nlohmann::json& params, std::string name, std::string* error) {
    try {
        std::vector<double> layers;
        std::vector<float> loop;
        Render(params, name, &layers, &loop);
        return IsSequence(params) ? ToClip(loop, std::move(name)) : ToClip(layers, std::move(name));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<AudioClip> PrepareSound(const nlohmann::json& params, std::string name, std::string* error) {
    // One-shot sounds are rendered at once; the rest of this function is for sequences.
    if (!IsSequence(params)) return RenderSound(params, std::move(name), error);
    try {
        // Checking now reports bad parameters to the caller, who would otherwise see nothing but
        // an empty result when the clip is rendered later.
        Render(params, name, nullptr, nullptr, true);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    AudioClip clip;
    clip.name = name;
    clip.rate = kSynthRate;
    // The lambda holds its own copies of the parameters and name, so the clip does not depend on
    // the caller's JSON. `samples` is left unfilled here, and a failed render returns an empty
    // vector instead of throwing.
    clip.render = std::make_shared<const std::function<std::vector<int16_t>()>>(
        [params, name]() -> std::vector<int16_t> {
            std::optional<AudioClip> made = RenderSound(params, name);
            return made ? std::move(made->samples) : std::vector<int16_t>();
        });
    return clip;
}

std::map<std::string, AudioClip> RenderSoundBank(const nlohmann::json& bank) {
    std::map<std::string, AudioClip> clips;
    if (!bank.is_object()) {
        Log::Error("Sound bank: expected an object of named sounds");
        return clips;
    }
    for (auto it = bank.begin(); it != bank.end(); ++it) {
        // Names starting with an underscore are comments here too, as they are inside Fields.
        if (!it.key().empty() && it.key()[0] == '_') continue;
        std::string error;
        // A bad sound costs only itself: its error is logged and the remaining ones are still
        // rendered.
        auto clip = RenderSound(it.value(), it.key(), &error);
        if (clip)
            clips.emplace(it.key(), std::move(*clip));
        else
            Log::Warning("Sound '" + it.key() + "' skipped: " + error);
    }
    return clips;
}

std::map<std::string, AudioClip> LoadSoundBank(const std::string& jsonPath) {
    const auto text = ReadFile(jsonPath);
    if (!text) {
        Log::Error("Sound bank " + jsonPath + " cannot be read");
        return {};
    }
    // Mainly catches parse errors, since failures of single sounds are already dealt with inside
    // RenderSoundBank.
    try {
        return RenderSoundBank(nlohmann::json::parse(*text));
    } catch (const std::exception& e) {
        Log::Error("Sound bank " + jsonPath + " is not valid JSON: " + e.what());
        return {};
    }
}

std::string EncodeWav(const AudioClip& clip) {
    // Two bytes per mono sample. For 100 samples this is 200, the RIFF size field holds 236 and
    // the whole output is 244 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(std::max(clip.rate, 1));
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);  // format chunk size
    PutLe(out, 1, 2);   // PCM
    PutLe(out, 1, 2);   // mono
    PutLe(out, rate, 4);
    PutLe(out, rate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);         // bytes per frame
    PutLe(out, 16, 2);        // bits per sample
    out += "data";
    PutLe(out, dataBytes, 4);
    // The cast to unsigned keeps the two's-complement bits, so -2 is written as FE FF.
    for (const int16_t s : clip.samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace eng
