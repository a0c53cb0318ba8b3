// Sound players forward to the platform's audio backend through the world's sound bank.
#include "engine/AudioSource.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace eng {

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
    if (playing_ && loop && world().audio()) world().audio()->StopMusic();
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
    if (playing_ && loop && world().audio()) world().audio()->SetMusicVolume(mute ? 0.f : v);
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
