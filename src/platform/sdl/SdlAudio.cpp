// SDL_mixer backend: clip conversion to the device format, channel groups, failure-tolerant playback.
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#ifdef __unix__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/Log.h"

namespace plat {
namespace {
constexpr int kEffectsGroup = 1;
/// Sends stderr to /dev/null until Restore() or the end of the scope.
class QuietStderr {
  public:
    // Redirects file descriptor 2 itself, which also silences C libraries and other threads. The
    // flush first lets text already buffered reach the real stderr.
    QuietStderr() {
#ifdef __unix__
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
        Restore();
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    // Can be called more than once: `saved_` goes back to -1, so the destructor does nothing after
    // an early restore.
    void Restore() {
#ifdef __unix__
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
#endif
    }

  private:
    int saved_ = -1;
};

int MixVolume(float v) {
    // Maps 0..1 to the mixer's 0..128: 0.5 gives 64, and 1.7 is clamped to 128.
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio() {
    // Without a sound card ALSA writes a dozen lines of its own to stderr while SDL probes it; the
    // player gets our one line instead.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // stderr has to be back before the message is logged, or a logger writing there would be
        // silenced too.
        quiet.Restore();
        eng::Log::Warning(std::string("audio: no sound device found, playing silently (") + SDL_GetError() +
                          ")");
        return;
    }
    // Kept apart from `open_`: if the mixer fails to open after this point, the destructor still
    // has to shut the subsystem down.
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        quiet.Restore();
        eng::Log::Warning(std::string("audio: no sound device found, playing silently (") + Mix_GetError() +
                          ")");
        return;
    }
    quiet.Restore();
    // The device may not run at the rate and channel count asked for. Prepare converts clips to
    // the values read here.
    if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0) {
        eng::Log::Warning("audio: the sound device gives no format, playing silently");
        Mix_CloseAudio();
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kMixChannels);
    // Channel 0 is the music's; every other channel is free for effects.
    Mix_ReserveChannels(1);
    // PlayOneShot chooses its channel from this group, which is what keeps effects off the music
    // channel.
    Mix_GroupChannels(1, kMixChannels - 1, kEffectsGroup);
}

SdlAudio::~SdlAudio() {
    {
        // The lock is released before the joins because a worker needs it to finish MakeMusic;
        // holding it here would deadlock. A worker that ends after this point stores its music but
        // does not play it.
        const std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    for (std::thread& t : workers_) t.join();
    if (open_) {
        // Channels stop first, then the chunks are freed while the mixer is still open, and only
        // then is it closed.
        Mix_HaltChannel(-1);
        clips_.clear();
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The caller must hold `mutex_`. The cache compares name, rate and sample count, not the samples
// themselves. The chunk belongs to `clips_` and is replaced when the same name arrives with
// another rate or length.
Mix_Chunk* SdlAudio::Prepare(const eng::AudioClip& clip) {
    auto& slot = clips_[clip.name];
    if (slot && slot->rate == clip.rate && slot->sourceSamples == clip.samples.size())
        return slot->chunk.get();
    slot.reset();  // freeing a chunk stops the channels still playing it
    if (clip.samples.empty() || clip.rate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.rate, format_, static_cast<Uint8>(channels_),
                          frequency_) < 0) {
        eng::Log::Warning("audio: cannot convert clip '" + clip.name + "': " + SDL_GetError());
        return nullptr;
    }
    auto prepared = std::make_unique<Prepared>();
    prepared->rate = clip.rate;
    prepared->sourceSamples = clip.samples.size();
    const size_t sourceBytes = clip.samples.size() * sizeof(int16_t);
    cvt.len = static_cast<int>(sourceBytes);
    // SDL converts in place, so the buffer must hold the largest intermediate result. 1000 samples
    // are 2000 bytes; with a `len_mult` of 4 the buffer gets 8000 bytes and is cut to the
    // converted length afterwards.
    prepared->bytes.resize(sourceBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(prepared->bytes.data(), clip.samples.data(), sourceBytes);
    if (cvt.needed) {
        cvt.buf = prepared->bytes.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            eng::Log::Warning("audio: cannot convert clip '" + clip.name + "': " + SDL_GetError());
            return nullptr;
        }
        prepared->bytes.resize(static_cast<size_t>(cvt.len_cvt));
    }
    // The chunk points into `bytes` without copying, so that buffer must not be resized from here
    // on and must live as long as the chunk.
    prepared->chunk.reset(
        Mix_QuickLoad_RAW(prepared->bytes.data(), static_cast<Uint32>(prepared->bytes.size())));
    if (!prepared->chunk) {
        eng::Log::Warning("audio: cannot load clip '" + clip.name + "': " + Mix_GetError());
        return nullptr;
    }
    // The slot is filled only on success. After a failure it stays null, so the next request tries
    // again and PreparedBytes has to test for null.
    slot = std::move(prepared);
    return slot->chunk.get();
}

size_t SdlAudio::PreparedBytes(const std::string& clipName) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = clips_.find(clipName);
    return it != clips_.end() && it->second ? it->second->bytes.size() : 0;
}

void SdlAudio::PlayOneShot(const eng::AudioClip& clip, float volume, const std::string& player) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A clip with a generator is music that has to be made first, so it is ignored as an effect.
    if (!open_ || clip.render) return;
    Mix_Chunk* chunk = Prepare(clip);
    if (!chunk) return;
    // Pick the channel first so its volume is set before the sound starts.
    int channel = Mix_GroupAvailable(kEffectsGroup);
    // With all effect channels busy, the sound that has played longest is cut off to make room.
    if (channel < 0) {
        channel = Mix_GroupOldest(kEffectsGroup);
        if (channel >= 0) Mix_HaltChannel(channel);
    }
    if (channel < 0) return;
    Mix_Volume(channel, MixVolume(volume));
    // The entry outlives the sound and is overwritten when the channel is used again, so
    // SetPlayerVolume also checks that the channel is still playing.
    channelPlayer_[channel] = player;
    if (Mix_PlayChannel(channel, chunk, 0) < 0 && !playFailLogged_) {
        playFailLogged_ = true;
        eng::Log::Warning("audio: cannot play '" + clip.name + "' for " + player + ": " + Mix_GetError());
    }
}

void SdlAudio::PlayMusic(const eng::AudioClip& clip, float volume, bool loop, const std::string& player) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;
    if (clip.render && clip.samples.empty()) {
        // The old music stops at once, so there is silence until the new piece has been made.
        // Finished pieces stay in `made_` and start immediately the next time.
        Mix_HaltChannel(kMusicChannel);
        if (const auto it = made_.find(clip.name); it != made_.end()) {
            PlayMusicLocked(it->second, volume, loop, player);
            return;
        }
#ifdef __EMSCRIPTEN__
        // The browser build has no threads: making the loop would hold up this frame (the first
        // picture, when the game starts), so it waits for MakeWantedMusic.
        wanted_ = {clip.name, player, volume, loop};
        if (!making_[clip.name]) {
            making_[clip.name] = true;
            unmade_.push_back(clip);
        }
#else
        wanted_ = {clip.name, player, volume, loop};
        // One job per name: asking again while the piece is being made only updates `wanted_`. The
        // thread gets its own copy of the clip, because the caller's reference may not last that
        // long.
        if (!making_[clip.name]) {
            making_[clip.name] = true;
            workers_.emplace_back(&SdlAudio::MakeMusic, this, clip);
        }
#endif
        return;
    }
    PlayMusicLocked(clip, volume, loop, player);
}

bool SdlAudio::MakeWantedMusic() {
    std::vector<eng::AudioClip> clips;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Takes the list under the lock but makes the music outside it, since MakeMusic locks
        // `mutex_` itself. The result is true when there was anything to make.
        clips.swap(unmade_);
    }
    for (eng::AudioClip& clip : clips) MakeMusic(std::move(clip));
    return !clips.empty();
}

void SdlAudio::MakeMusic(eng::AudioClip clip) {
    // The slow part runs without the lock, so effects and volume changes carry on meanwhile.
    std::vector<int16_t> samples = (*clip.render)();
    const std::lock_guard<std::mutex> lock(mutex_);
    clip.samples = std::move(samples);
    clip.render.reset();
    making_[clip.name] = false;
    // `making_` is already cleared here, so a later PlayMusic can try again.
    if (clip.samples.empty()) {
        eng::Log::Warning("audio: the music '" + clip.name + "' could not be made");
        return;
    }
    const eng::AudioClip& made = made_[clip.name] = std::move(clip);
    // Still wanted: nothing else was asked for and the music was not stopped meanwhile.
    if (!closing_ && wanted_.clip == made.name)
        PlayMusicLocked(made, wanted_.volume, wanted_.loop, wanted_.player);
}

// The caller must hold `mutex_`, as both PlayMusic and MakeMusic do; locking here again would
// deadlock.
void SdlAudio::PlayMusicLocked(const eng::AudioClip& clip, float volume, bool loop,
                               const std::string& player) {
    wanted_ = {};
    Mix_HaltChannel(kMusicChannel);
    Mix_Chunk* chunk = Prepare(clip);
    if (!chunk) return;
    musicVolume_ = volume;
    Mix_Volume(kMusicChannel, MixVolume(volume));
    // A loop count of -1 repeats without end, 0 plays once.
    if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0 && !playFailLogged_) {
        playFailLogged_ = true;
        eng::Log::Warning("audio: cannot play music '" + clip.name + "' for " + player + ": " +
                          Mix_GetError());
    }
}

void SdlAudio::StopMusic() {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Without this, a piece still being made would start playing after the stop.
    wanted_ = {};
    if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::SetMusicVolume(float volume) {
    const std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = volume;
    // A fade may run while the music is still being made; the piece then starts at the latest
    // volume rather than the one first asked for.
    wanted_.volume = volume;
    if (open_) Mix_Volume(kMusicChannel, MixVolume(volume));
}

void SdlAudio::SetPlayerVolume(const std::string& player, float volume) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;
    for (auto& [channel, owner] : channelPlayer_)
        if (owner == player && Mix_Playing(channel)) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudio::StopPlayer(const std::string& player) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;
    for (auto& [channel, owner] : channelPlayer_)
        if (owner == player) Mix_HaltChannel(channel);
}

}  // namespace plat
