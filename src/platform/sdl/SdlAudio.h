// Sound through SDL_mixer: clips converted once, one-shots and looping music; silent without a device.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioBackend.h"
#include "platform/sdl/SdlPtr.h"

namespace plat {

/// A clip that comes without its samples (the music) is made on a worker thread; it starts playing
/// when ready, unless other music was asked for or the music stopped meanwhile. The browser build has
/// no threads: there it is made when the entry point calls MakeWantedMusic, at a quiet moment.
class SdlAudio : public eng::IAudioBackend {
  public:
    /// Opens the audio device at 44100 Hz (stereo, or what the device grants); on failure logs
    /// once and stays silent.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOneShot(const eng::AudioClip& clip, float volume, const std::string& player) override;
    void PlayMusic(const eng::AudioClip& clip, float volume, bool loop, const std::string& player) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetPlayerVolume(const std::string& player, float volume) override;
    void StopPlayer(const std::string& player) override;

    bool IsOpen() const { return open_; }
    /// Device format as opened (0 when silent).
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    /// Size in bytes of a clip's converted sound, 0 when it has not been prepared.
    size_t PreparedBytes(const std::string& clipName) const;
    /// Browser build: makes the music asked for and not made yet, and plays it if it is still wanted
    /// (a few hundred milliseconds of work in one go). False when there was none to make.
    bool MakeWantedMusic();

    static constexpr int kMixChannels = 16;
    static constexpr int kMusicChannel = 0;

  private:
    std::map<int, std::string> channelPlayer_;  ///< which player started the sound on each effects channel
    struct Prepared {
        int rate = 0;
        size_t sourceSamples = 0;
        std::vector<Uint8> bytes;  ///< owned here: Mix_QuickLoad_RAW does not copy
        SdlPtr<Mix_Chunk> chunk;
    };
    Mix_Chunk* Prepare(const eng::AudioClip& clip);
    void PlayMusicLocked(const eng::AudioClip& clip, float volume, bool loop, const std::string& player);
    /// Runs on the worker: makes the clip's samples, then plays them if they are still wanted.
    void MakeMusic(eng::AudioClip clip);

    mutable std::mutex mutex_;  ///< every method and the worker's hand-over hold it
    std::vector<std::thread> workers_;
    std::map<std::string, eng::AudioClip> made_;  ///< clips made by a worker, by name
    std::map<std::string, bool> making_;
    std::vector<eng::AudioClip> unmade_;  ///< browser build: music asked for, to be made on request
    /// The music asked for while its samples are being made (empty clip: none).
    struct Wanted {
        std::string clip, player;
        float volume = 1;
        bool loop = true;
    } wanted_;
    bool closing_ = false;

    bool open_ = false;
    bool audioStarted_ = false;
    bool playFailLogged_ = false;
    int frequency_ = 0, channels_ = 0;
    Uint16 format_ = 0;
    float musicVolume_ = 1;
    std::map<std::string, std::unique_ptr<Prepared>> clips_;
};

}  // namespace plat
