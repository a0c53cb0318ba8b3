// Sound players forward to the platform's audio backend through the world's sound bank.
#include "engine/AudioSource.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace eng {

// Turns play, stop and volume calls into backend calls, with `loop` picking the route: looping
// clips use the one music channel, others are one-shots filed under the object's name. `playing_`
// records that Play was called, not that anything is audible, so it is set even for a missing clip
// or a muted source. Disabling goes through Stop, which clears it.
void AudioSource::Play() {
    IAudioBackend* be = world().audio();
    const AudioClip* c = world().FindClip(clip);
    playing_ = true;
    if (!c) {
        Log::Warning("no sound clip '" + clip + "'");
        return;
    }
    if (!be || mute) return;
    if (loop)
        be->PlayMusic(*c, volume, true, gameObject()->name);
    else
        be->PlayOneShot(*c, volume, gameObject()->name);
}

void AudioSource::Stop() {
    if (IAudioBackend* be = world().audio()) {
        // A looping source that was not played leaves the shared music channel alone.
        if (playing_ && loop)
            be->StopMusic();
        else if (!loop)
            be->StopPlayer(gameObject()->name);
    }
    playing_ = false;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (mute) return;
    const AudioClip* c = world().FindClip(clipName);
    if (!c) {
        Log::Warning("no sound clip '" + clipName + "'");
        return;
    }
    if (IAudioBackend* be = world().audio()) be->PlayOneShot(*c, volume * volumeScale, gameObject()->name);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    IAudioBackend* be = world().audio();
    if (!be) return;
    if (loop) {
        if (playing_) be->SetMusicVolume(mute ? 0.f : v);
    } else {
        be->SetPlayerVolume(gameObject()->name, mute ? 0.f : v);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace eng
