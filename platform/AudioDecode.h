// Decoding sounds for the audio layer (platform/Audio.h): Ogg Vorbis and WAV files decoded whole,
// an Ogg Vorbis file read from memory by vorbisfile, the cap of each kind of sound and the budget
// of all sounds together, with the lines that refuse a sound. Not for callers outside platform/.
#pragma once
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Audio.h"

// Asked as decoding goes on: false to give up now.
using TKeepGoing = std::function<bool()>;
// The main thread's decoding gives up once the program is asked to quit.
bool AudioMainKeepsGoing();

// The most frames a sound of that layout may have under the cap.
int64_t MaxFrames(const TSoundCap& cap, int64_t hertz, int64_t channels);

// An Ogg Vorbis stream read from bytes in memory, which must outlive it.
struct TMemoryReader {
    const std::string* bytes = nullptr;
    size_t pos = 0;
};
// Opens vf on the reader's bytes: true when they begin a Vorbis stream (vf is then ov_clear'ed by
// the caller), else false with nothing to clear.
bool OpenVorbis(TMemoryReader& reader, OggVorbis_File& vf);

// DecodeAudioSample: a whole sample, its refusal line said; null, saying nothing, once keepGoing
// says no.
TAudioSamplePtr DecodeSample(const std::string& bytes, SoundKind kind, const std::string& name,
                             const TKeepGoing& keepGoing);

// A music track's Ogg Vorbis file, held whole and decoded as it plays.
struct TOggFile {
    std::string bytes;
    TAudioHold held;  // the bytes, counted against the budget
    int32_t hertz = 0;
    int32_t channels = 0;
    int64_t frames = 0;  // the length its last page claims, within its kind's cap
};
using TOggFilePtr = std::shared_ptr<const TOggFile>;
// The file to stream, when its bytes hold an Ogg Vorbis stream that decodes. Null when they do
// not, and, after one line, when it claims more than its kind may or its bytes would pass the
// budget of all sounds.
TOggFilePtr OpenOggFile(std::string bytes, SoundKind kind, const std::string& name);

// What an effect's copy in the sound device's format is counted as against the budget (at 16-bit
// stereo 44.1 kHz, the format the device is opened with), whether the copy is made yet or not.
int64_t DeviceCopyBytes(int64_t frames, int64_t hertz);

// The line that refuses a sound for passing the budget of all sounds.
void SayOverBudget(const std::string& name);
// How many lines refusing a sound (its cap, the budget, memory) were said on the calling thread so
// far: a caller tells from it whether the sound it failed to make was refused with a line.
int AudioRefusalsSaid();
