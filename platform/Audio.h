// The audio layer: samples decoded from Ogg Vorbis or WAV, sounds made from them, and channels
// of the mixer (SDL2_mixer) that play the sounds.
//
// The output device opens on first need (the first sound cued). A channel is cued paused: it is
// silent until ResumeChannel. One sound plays on any number of channels at once; the mixer grows
// its channel count when every channel is taken. A channel belongs to its TChannel object: it is
// stopped and given back when that object goes, so no sound plays on without an owner. Every
// function takes null objects and a closed device calmly: nothing plays and nothing fails.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DataBudget.h"

// Bytes of sound data counted against the budget of all sounds together (AudioBudget) while their
// holder lives: what a decoded sample, a sound's copy in the device's format and a streamed file
// hold. Any thread; moved with what it counts.
class TAudioHold {
public:
    TAudioHold() = default;
    TAudioHold(TAudioHold&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
    TAudioHold& operator=(TAudioHold&& other) noexcept;
    TAudioHold(const TAudioHold&) = delete;
    TAudioHold& operator=(const TAudioHold&) = delete;
    ~TAudioHold() { Set(0); }
    // Counts `bytes` in place of what it counted. Growing past the budget counts nothing more and
    // gives false; less always works.
    bool Set(int64_t bytes);
    int64_t bytes() const { return bytes_; }

private:
    int64_t bytes_ = 0;
};

// Decoded sound: interleaved signed 16-bit frames.
class TAudioSample {
public:
    std::vector<int16_t> samples;  // length * channels values
    int32_t length = 0;            // frames
    int32_t hertz = 0;             // frames per second
    int32_t channels = 0;          // 1 mono, 2 stereo, ...
    TAudioHold held;               // the samples' bytes, when decoded from a file
};
using TAudioSamplePtr = std::shared_ptr<TAudioSample>;

// A silent sample of that many frames (null for a rate or channel count below 1).
TAudioSamplePtr CreateAudioSample(int32_t length, int32_t hertz, int32_t channels);

// What a sound is played as, which bounds what its file may decode to (a few kilobytes of Ogg
// Vorbis silence can stand for hours): an effect at most 10 seconds and 4 MiB of samples, a
// music track at most 4 minutes and 48 MiB (the seconds also bound its copy in the device's
// format, whatever the file's rate). Its file may have at most what FileKind::Sound or
// FileKind::Music allows. An effect is decoded whole; a music track plays as a stream, decoded
// as it sounds (an Ogg Vorbis file; a WAV file is decoded whole).
enum class SoundKind { Effect, Music };
struct TSoundCap {
    int32_t seconds;
    int64_t bytes;  // of decoded 16-bit samples, all channels
};
TSoundCap MaxDecodedSound(SoundKind kind);
// What all sounds together may hold: their decoded samples, the copies of the sounds that are not
// streamed in the device's format (counted when the sound is made, at the device's 16-bit stereo
// 44.1 kHz, whether or not it is made yet), and the files of the streamed music. A sound that would
// pass it is refused with one line and not made. kMaxSoundBytes (platform/DataBudget.h): four times
// and a half what all of the game's own sounds hold at once (1.8 MB).
int64_t AudioBudget();
// The bytes counted against it now.
int64_t AudioHeld();
// The bytes the live sounds hold: their decoded samples and the files of the streamed tracks (each
// once), and the copies made in the device's format; besides, each stream playing uses 180 kB or
// so (a decoder's state and its buffers).
int64_t AudioMemory();
// Decodes an Ogg Vorbis or WAV file (told apart by their first bytes); null when the file is
// missing or does not decode. The path is resolved without regard to case. A file that decodes
// to more than its kind may, past the budget of all sounds, or does not fit in memory, is refused
// with one line on the error stream (decoding stops as soon as it passes the cap or the budget)
// and gives null too. On the main thread, decoding gives up, giving null, when the program is
// asked to quit.
TAudioSamplePtr LoadAudioSample(const std::string& path, SoundKind kind = SoundKind::Effect);
// The same from the file's bytes; `name` is what a refusal's line calls the sound.
TAudioSamplePtr DecodeAudioSample(const std::string& bytes, SoundKind kind = SoundKind::Effect,
                                  const std::string& name = "");

// LoadSound flags.
constexpr int SOUND_LOOP = 1;  // the sound repeats until its channel is stopped

class TSound;
using TSoundPtr = std::shared_ptr<TSound>;
class TChannel;
using TChannelPtr = std::shared_ptr<TChannel>;

// A sound ready to be cued: the sample and whether it loops. Null for a null or empty sample, and
// when its copy in the device's format would pass the budget of all sounds (one line).
TSoundPtr LoadSound(const TAudioSamplePtr& sample, int flags);
// The sound of the file as its kind plays it (LoadAudioSample, then LoadSound, for an effect); null
// when the file does not decode or is refused. Sounds are shared by the file they are read from:
// while a sound of the same kind and looping made from a file lives, every path leading to that
// file (its real path, found without regard to case, "." and ".." and links followed, where reads
// may go) gives that sound, unless the file has changed since. `refused` (when given) tells
// whether a sound not made was refused with a line of its own (its cap, the budget, memory). A
// file refused so is said once: asked for again under any spelling while it is as it was and no
// sound has been let go since, it is refused at once, `refused` set, without reading it or a line.
// An effect whose file claims its length is refused before it is decoded when its samples and its
// copy for the device would not both fit in the budget.
TSoundPtr LoadSound(const std::string& path, int flags, SoundKind kind = SoundKind::Effect, bool* refused = nullptr);
// Length of the sound's sample in milliseconds (0 for null).
int32_t SoundLengthMs(const TSoundPtr& sound);

// A new channel with the sound cued on it, paused and at volume 0: nothing sounds until
// ResumeChannel. Null when there is no sound or the device cannot be opened. A music track's
// channel plays a stream of its own, which it lets go when it is stopped.
TChannelPtr CueSound(const TSoundPtr& sound);
// Volume 0..1 (clamped).
void SetChannelVolume(const TChannelPtr& channel, float volume);
void ResumeChannel(const TChannelPtr& channel);
void PauseChannel(const TChannelPtr& channel);
// Ends the sound on the channel; the channel object stays, not playing, and can not restart.
void StopChannel(const TChannelPtr& channel);
// True while the channel sounds: false when paused, stopped or ended.
bool ChannelPlaying(const TChannelPtr& channel);
// True while the channel is paused with its sound not yet ended.
bool ChannelPaused(const TChannelPtr& channel);
// The channel's volume as last set (0..1), 0 for null.
float ChannelVolume(const TChannelPtr& channel);

// A sound that is not streamed is converted to the device's format at its first cue (16-bit
// stereo at the device's rate: about 10 MB a minute of sound) and, by default, keeps that copy for
// its next cues. A sound set not to keep it frees it as soon as no channel object holds the sound
// any more (each stopped or gone); its next cue converts it again. Setting it frees an idle copy
// at once.
void SetSoundKeepsConverted(const TSoundPtr& sound, bool keep);
// The copy in the device's format made ahead on the background worker (the sound is about to be
// played: a screen that starts it is being switched to), so that its cue need not make it; the
// cue waits for it when it is not done yet. Opens the device when it is closed. Nothing for a
// streamed sound.
void ConvertSoundAhead(const TSoundPtr& sound);
// A cue of the sound now would wait for its copy in the device's format, still being made ahead
// on the background worker.
bool SoundConvertingAhead(const TSoundPtr& sound);
// Sounds holding a copy in the device's format now.
int AudioConvertedSounds();
// Streams open now: one for each channel object of a music track that is not stopped.
int AudioStreams();

// A sound whose file is read at once and decoded, then converted to the device's format, on the
// background worker (it is about to be played), so that neither holds up a frame. A sound shared
// already (LoadSound) is taken at once.
class TSoundLoad;
using TSoundLoadPtr = std::shared_ptr<TSoundLoad>;
// Starts loading the file as LoadSound(path, flags, kind) would (opens the device when it is
// closed).
TSoundLoadPtr LoadSoundAhead(const std::string& path, int flags, SoundKind kind);
// The worker is done with it: taking it costs next to nothing.
bool SoundLoadDone(const TSoundLoadPtr& load);
// The sound, its copy for the device made when the device is still the one opened for it: waited
// for when the worker is at it, decoded here when it has not begun. Null when the file could not
// be read or does not decode (as LoadSound, `refused` likewise), or for null. Each take gives the
// same sound.
TSoundPtr TakeSoundLoad(const TSoundLoadPtr& load, bool* refused = nullptr);

// Opens the output device unless it is open; true when it is. A failed attempt is not
// repeated until CloseAudioDevice.
bool OpenAudioDevice();
bool AudioDeviceOpen();
// Mixer channels allocated now (0 while the device is closed).
int AudioChannelCount();
// Mixer channels owned by live channel objects.
int AudioChannelsInUse();
// Stops every channel and closes the device; channel objects left over go dead (tests, exit).
void CloseAudioDevice();
