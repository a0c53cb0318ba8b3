// Audio backend with no device: writes every sound and music request into the event log.
#pragma once
#include <map>
#include <string>

#include "engine/AudioBackend.h"
#include "engine/EventLog.h"

namespace plat {

class HeadlessAudio : public eng::IAudioBackend {
  public:
    /// `events` must outlive this object.
    explicit HeadlessAudio(eng::EventLog& events) : events_(events) {}

    /// {"type":"sound","clip","volume","player"}
    void PlayOneShot(const eng::AudioClip& clip, float volume, const std::string& player) override;
    /// {"type":"music","clip","loop","volume","player"}
    void PlayMusic(const eng::AudioClip& clip, float volume, bool loop, const std::string& player) override;
    /// {"type":"music_stop"}
    void StopMusic() override;
    /// Not logged (fades call it every frame); readable through MusicVolume().
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    /// {"type":"player_volume","player","volume"}
    void SetPlayerVolume(const std::string& player, float volume) override;
    /// {"type":"player_stop","player"}
    void StopPlayer(const std::string& player) override;

    float MusicVolume() const { return musicVolume_; }

  private:
    eng::EventLog& events_;
    float musicVolume_ = 1;
    std::map<std::string, float> playerVolume_;
};

}  // namespace plat
