// What a platform gives the engine for sound: play prepared sample buffers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A sound in memory: mono 16-bit samples at `rate` Hz.
struct AudioClip {
    std::string name;
    int rate = 44100;
    std::vector<int16_t> samples;
    float Length() const { return rate > 0 ? static_cast<float>(samples.size()) / rate : 0.f; }
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    /// Fire-and-forget sound; `player` names the source that played it (for the record).
    virtual void PlayOneShot(const AudioClip& clip, float volume, const std::string& player) = 0;
    /// One music channel: starts (or restarts) the clip.
    virtual void PlayMusic(const AudioClip& clip, float volume, bool loop, const std::string& player) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    /// A player's volume also applies to its one-shots still sounding (one effects player, many voices).
    virtual void SetPlayerVolume(const std::string& player, float volume) {
        (void)player;
        (void)volume;
    }
    /// Cuts every one-shot that this player started and that is still sounding.
    virtual void StopPlayer(const std::string& player) { (void)player; }
};

}  // namespace eng
