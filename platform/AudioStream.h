// A sound played as a stream on one mixer channel (platform/Audio.h): its source, an Ogg Vorbis
// file decoded as it plays or a sample decoded whole, is converted to the device's format a mixer
// buffer at a time, so that the channel holds the decoder's state and a few buffers in place of
// the whole sound in the device's format. The channel plays a short silent chunk in a loop, and
// the stream, an effect of the mixer on that channel, writes the sound over it: the channel's
// volume, pause and halt act on the stream as on any chunk. Not for callers outside platform/.
#pragma once
#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/Audio.h"
#include "platform/AudioDecode.h"

class TAudioStream {
public:
    // A stream of the file, or else of the sample, from its start, looping or not, a pass through
    // it ending after maxFrames at most; converted to the device's format, channels and rate. Null
    // when the source cannot be opened.
    static std::unique_ptr<TAudioStream> Open(const TOggFilePtr& file, const TAudioSamplePtr& sample, bool looped,
                                              int64_t maxFrames, Uint16 format, int channels, int frequency);
    ~TAudioStream();
    TAudioStream(const TAudioStream&) = delete;
    TAudioStream& operator=(const TAudioStream&) = delete;

    // The mixer's effect on the stream's channel (Mix_EffectFunc_t, on the audio thread): the next
    // `bytes` of the sound over the channel's buffer, silence once it has ended.
    static void Fill(int channel, void* buffer, int bytes, void* stream);
    // A sound that does not loop has been played to its end.
    bool Ended() const { return ended_.load(std::memory_order_acquire); }

private:
    TAudioStream() = default;
    void FillBuffer(Uint8* out, int bytes);
    // Puts the source's next frames into the conversion; false at the end of the sound.
    bool Feed();
    // The source's next frames as 16-bit samples into buf; 0 at the end of a pass.
    long Read(char* buf, int bytes);
    bool Rewind();

    TOggFilePtr file_;
    TAudioSamplePtr sample_;
    TMemoryReader reader_;
    OggVorbis_File vf_{};
    bool vorbisOpen_ = false;
    int32_t hertz_ = 0;
    int32_t channels_ = 0;
    int64_t maxFrames_ = 0;
    int64_t passFrames_ = 0;  // frames of this pass through the sound so far
    size_t at_ = 0;           // the next frame of the sample
    bool looped_ = false;
    bool flushed_ = false;  // the sound's end is in the conversion
    Uint8 silence_ = 0;
    int deviceFrameBytes_ = 1;
    SDL_AudioStream* convert_ = nullptr;
    std::atomic<bool> ended_{false};
};
