// Headless audio: sound requests become event-log entries for the driver and tests.
#include "platform/headless/HeadlessAudio.h"

namespace plat {

void HeadlessAudio::PlayOneShot(const eng::AudioClip& clip, float volume, const std::string& player) {
    events_.Add("sound", {{"clip", clip.name}, {"volume", volume}, {"player", player}});
}

void HeadlessAudio::PlayMusic(const eng::AudioClip& clip, float volume, bool loop,
                              const std::string& player) {
    musicVolume_ = volume;
    events_.Add("music", {{"clip", clip.name}, {"loop", loop}, {"volume", volume}, {"player", player}});
}

void HeadlessAudio::StopMusic() {
    events_.Add("music_stop");
}

void HeadlessAudio::SetPlayerVolume(const std::string& player, float volume) {
    // Only changes: the effects player is set before every cue.
    auto it = playerVolume_.find(player);
    if (it != playerVolume_.end() && it->second == volume) return;
    playerVolume_[player] = volume;
    events_.Add("player_volume", {{"player", player}, {"volume", volume}});
}

void HeadlessAudio::StopPlayer(const std::string& player) {
    events_.Add("player_stop", {{"player", player}});
}

}  // namespace plat
