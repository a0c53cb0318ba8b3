// A small deterministic synthesiser: turns a sound's parameter set (JSON) into a mono 16-bit clip.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/AudioBackend.h"

namespace eng {

/// Sample rate of every rendered clip.
inline constexpr int kSynthRate = 44100;

/// Renders one sound. `params` is either
///   {"layers": [layer, ...], "gain", "peak", "echo"}            a one-shot sound, or
///   {"sequence": {"tempo", "beats", "tracks": [...]}, ...}     a seamless loop (music).
/// A layer: "wave" (sine|triangle|square|saw|noise), "start", "dur" (seconds), "freq"/"freqEnd"
/// (Hz or a note name such as "C5"; exponential sweep over "sweepTime", default the whole layer),
/// "attack", "decay" (time to fall to "sustain"), "sustain" (0..1), "release", "gain",
/// "pulseWidth", "vibratoRate"/"vibratoDepth" (Hz / semitones), "lowpass"/"highpass" (one-pole
/// cutoffs in Hz), "filter": {"type": lowpass|highpass|bandpass, "freq", "freqEnd", "q"},
/// "partials": [[ratio, gain], ...] with "damping" (higher partials die sooner), "seed" (noise; a
/// noise layer has no pitch, its filters shape it),
/// "arp": [semitones, ...] with "every" (seconds) and "arpGain" (gain factor per step): the layer
/// is played once per entry, transposed. Keys starting with '_' are comments; any other unknown
/// key is an error so typos do not go unnoticed.
/// Sound level: "gain" multiplies the mix, "peak" (0..1) scales it to that peak instead of guessing
/// a gain, "echo": {"delay", "feedback", "mix", "tone"} adds darkening repeats.
/// A sequence track: {"notes": "C4:1 E4+G4:2 R:1/2", "instrument": layer without timing or pitch,
/// "gain", "legato" (share of each note held), "transpose"}; shorter tracks repeat to fill "beats".
/// The result never clips (soft limiter), starts and ends without a click, and is identical for
/// identical parameters. On bad parameters: nullopt, with the reason in `error`. Never throws.
std::optional<AudioClip> RenderSound(const nlohmann::json& params, std::string name,
                                     std::string* error = nullptr);

/// As RenderSound, but a music loop (a "sequence") is only checked: its clip comes without samples
/// and with `render`, which makes them, so that nobody waits for the music who does not play it
/// (a headless run never does; a sound device makes it on a worker thread).
std::optional<AudioClip> PrepareSound(const nlohmann::json& params, std::string name,
                                      std::string* error = nullptr);

/// Renders every entry of an object {cueName: params} (keys starting with '_' are comments);
/// entries that fail are logged and skipped.
std::map<std::string, AudioClip> RenderSoundBank(const nlohmann::json& bank);

/// Reads a JSON file of {cueName: params} and renders it; an unreadable file gives an empty bank
/// and bad entries are logged and skipped. Never throws.
std::map<std::string, AudioClip> LoadSoundBank(const std::string& jsonPath);

/// The clip as a complete RIFF/WAVE file (PCM, mono, 16-bit), for backends that load WAV bytes
/// and for listening to a clip outside the game.
std::string EncodeWav(const AudioClip& clip);

}  // namespace eng
