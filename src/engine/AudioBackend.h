// What a platform gives the engine for sound: play prepared sample buffers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A sound in memory: mono 16-bit samples at `rate` Hz. A long clip (the music) may come with no
/// samples yet and `render` instead, which makes them: the same samples on every call, safe to call
/// on any thread. A backend that plays it makes them off the main thread; nothing waits for them.
struct AudioClip {
    std::string name;
    int rate = 44100;
    std::vector<int16_t> samples;
    std::shared_ptr<const std::function<std::vector<int16_t>()>> render = nullptr;
    /// Length of the samples in hand (0 for a clip still to be made).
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
