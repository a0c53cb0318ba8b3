// A sound player on an object: one-shot sounds at a volume, or a looping clip (music), with mute.
#pragma once
#include <string>

#include "engine/Component.h"

namespace eng {

class AudioSource : public Component {
  public:
    std::string clip;  ///< clip name in the world's sound bank
    float volume = 1;
    bool loop = false;
    bool mute = false;
    void Play();
    void Stop();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void SetVolume(float v);
    void OnDisable() override;

  private:
    bool playing_ = false;
};

}  // namespace eng
