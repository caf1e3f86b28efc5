#include "platform/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/AudioDecode.h"
#include "platform/AudioStream.h"
#include "platform/DecodeWorker.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/System.h"

// ---------------------------------------------------------------------------------------------
// Sounds and channels.

class TSound {
public:
    TAudioSamplePtr sample;  // decoded whole: an effect, or a music track of a WAV file
    TOggFilePtr file;        // or a music track of an Ogg Vorbis file, decoded as it plays
    int32_t length = 0;      // frames
    int32_t hertz = 0;
    int32_t channels = 0;
    bool looped = false;
    // Each channel plays a stream of its own (a music track): no copy in the device's format.
    bool streamed = false;
    TAudioHold copyHeld;  // the budget's share for the copy in the device's format (not streamed)
    // The sample converted to the device's format, built on the first cue of each opening of
    // the device (generation tells which opening it belongs to).
    std::vector<Uint8> buffer;
    Mix_Chunk* chunk = nullptr;
    int generation = -1;
    bool keepConverted = true;  // keep the chunk for the next cue, also while no channel holds it
    int holders = 0;            // channel objects holding a mixer channel cued with the chunk
    // The copy in the device's format being made ahead on the background worker (ConvertSoundAhead)
    // for the opening of the device `aheadGeneration`, taken by the next cue.
    TDecodeJobPtr ahead;
    std::shared_ptr<std::vector<Uint8>> aheadBuffer;
    int aheadGeneration = -1;

    ~TSound();
};

class TChannel {
public:
    int index = -1;                        // mixer channel, -1 once stopped or dead
    int generation = -1;                   // the device opening the index belongs to
    TSoundPtr sound;                       // keeps the chunk alive while the channel may play it
    std::unique_ptr<TAudioStream> stream;  // a streamed sound's, until the channel is stopped
    float volume = 0.0f;

    ~TChannel();
};

namespace {

// A sound shared by the file it was read from (LoadSound): the file's real path and its stamp
// then; a file changed since is read anew.
struct SharedSound {
    std::weak_ptr<TSound> sound;
    std::string real;
    TFileStamp stamp;
};

// A file refused for what its sound would cost, by ShareKey: its stamp then, and what all sounds
// held once it was refused.
struct RefusedSound {
    TFileStamp stamp;
    int64_t held = 0;
};

struct AudioState {
    bool open = false;
    bool failed = false;  // the last attempt to open failed; not retried until closed
    int generation = 0;   // counts openings, so objects of an earlier opening are recognised
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    SDL_AudioDeviceID device = 0;  // the mixer's device when it could be found, else 0
    std::vector<bool> taken;       // mixer channels owned by a TChannel
    int converted = 0;             // sounds holding a chunk
    // The chunk a streamed sound's channel loops, its stream writing over it.
    std::vector<Uint8> silence;
    Mix_Chunk* silentChunk = nullptr;
    std::unordered_set<const TSound*> sounds;               // every live sound, for AudioMemory
    std::unordered_map<std::string, SharedSound> shared;    // by ShareKey
    size_t pruneAt = 64;                                    // shared's size at which gone sounds are dropped
    std::unordered_map<std::string, RefusedSound> refused;  // by ShareKey
};

// Never destroyed: channel and sound objects held by other modules' globals may go after this
// module's globals at exit.
AudioState& g_audio = *new AudioState;

constexpr int kFirstChannelCount = 32;

// The mixer is usable (SDL may have been shut down under it at exit).
bool MixerUp() { return g_audio.open && SDL_WasInit(SDL_INIT_AUDIO) != 0; }

bool Current(const TChannel* c) {
    return c && c->index >= 0 && c->generation == g_audio.generation &&
           c->index < static_cast<int>(g_audio.taken.size()) && MixerUp();
}

// Frees a sound's chunk and its converted data: through the mixer while its device is open
// (which also halts any channel still playing it), else the bare memory.
void FreeChunk(Mix_Chunk* chunk, int generation) {
    if (generation == g_audio.generation && MixerUp()) Mix_FreeChunk(chunk);
    else SDL_free(chunk);
}

void DropChunk(TSound& s) {
    if (!s.chunk) return;
    FreeChunk(s.chunk, s.generation);
    s.chunk = nullptr;
    std::vector<Uint8>().swap(s.buffer);
    --g_audio.converted;
}

// The channel's mixer channel is halted before anything else, so the mixer no longer reads the
// chunk when a sound that does not keep it lets it go with its last holder, nor runs the stream
// any more.
void ReleaseIndex(TChannel* c) {
    if (c->index < 0) return;
    if (Current(c)) {
        Mix_HaltChannel(c->index);
        g_audio.taken[static_cast<size_t>(c->index)] = false;
    }
    c->index = -1;
    if (c->stream) {
        c->stream.reset();
        return;
    }
    if (TSound* s = c->sound.get()) {
        --s->holders;
        if (s->holders <= 0 && !s->keepConverted && s->chunk) {
            DropChunk(*s);
            ReturnFreedMemory();
        }
    }
}

// The device that Mix_OpenAudio opened: the one id that went from stopped to playing. Lets
// CueSound hold the mixer between starting and pausing a channel.
SDL_AudioDeviceID FindNewDevice(const std::vector<SDL_AudioStatus>& before) {
    for (size_t i = 0; i < before.size(); ++i) {
        SDL_AudioDeviceID id = static_cast<SDL_AudioDeviceID>(i + 1);
        if (before[i] == SDL_AUDIO_STOPPED && SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    }
    return 0;
}

// The mixer marks a paused channel with the tick count of the pause, so a pause at tick 0 (the
// first millisecond after SDL starts its clock) would not hold.
void PauseMixerChannel(int index) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(index);
}

int FreeChannelIndex() {
    for (size_t i = 0; i < g_audio.taken.size(); ++i) {
        if (!g_audio.taken[i]) return static_cast<int>(i);
    }
    // All taken: double the mixer's channels (running channels carry on).
    size_t old = g_audio.taken.size();
    size_t grown = std::max<size_t>(old * 2, kFirstChannelCount);
    int got = Mix_AllocateChannels(static_cast<int>(grown));
    if (got <= static_cast<int>(old)) return -1;
    g_audio.taken.resize(static_cast<size_t>(got), false);
    for (int i = static_cast<int>(old); i < got; ++i) Mix_Volume(i, 0);
    return static_cast<int>(old);
}

// The chunk of silence that a streamed sound's channel loops (the device's open).
Mix_Chunk* SilentChunk() {
    if (!g_audio.silentChunk) {
        g_audio.silence.assign(4096, SDL_AUDIO_ISSIGNED(g_audio.format) ? 0 : 0x80);
        g_audio.silentChunk = Mix_QuickLoad_RAW(g_audio.silence.data(), static_cast<Uint32>(g_audio.silence.size()));
    }
    return g_audio.silentChunk;
}

// The sample in the device's format (any thread: the format is copied in); empty when it
// cannot be converted, or once keepGoing says no.
std::vector<Uint8> ConvertForDevice(const TAudioSample& a, Uint16 format, int channels, int frequency,
                                    const TKeepGoing& keepGoing) {
    std::vector<Uint8> out;
    if (a.length <= 0 || a.samples.empty() || a.channels < 1) return out;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(a.channels), a.hertz, format,
                                                 static_cast<Uint8>(channels), frequency);
    if (!stream) return out;
    // A piece at a time (whole frames), so that a quit is not held up by a long sound.
    const size_t piece = size_t{65536} / static_cast<size_t>(a.channels) * static_cast<size_t>(a.channels);
    bool ok = true;
    for (size_t at = 0; ok && at < a.samples.size(); at += piece) {
        const size_t values = std::min(piece, a.samples.size() - at);
        ok = keepGoing() &&
             SDL_AudioStreamPut(stream, a.samples.data() + at, static_cast<int>(values * sizeof(int16_t))) == 0;
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        try {
            int avail = SDL_AudioStreamAvailable(stream);
            out.resize(static_cast<size_t>(std::max(avail, 0)));
            int got = avail > 0 ? SDL_AudioStreamGet(stream, out.data(), avail) : 0;
            out.resize(static_cast<size_t>(std::max(got, 0)));
        } catch (const std::bad_alloc&) {
            PrintErrorLine("A sound does not fit in memory in the sound device's format; it is not played");
            out = std::vector<Uint8>();
        }
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// A copy asked ahead for an earlier opening of the device is of no use: taken back from the
// worker, which then does not convert it for nothing.
void DropStaleAhead(TSound& s) {
    if (!s.ahead || s.aheadGeneration == g_audio.generation) return;
    TDecodeWorker::Shared().Withdraw(s.ahead);
    s.ahead = nullptr;
    s.aheadBuffer = nullptr;
}

// Builds the sound's chunk in the device's format for the current opening (the copy made ahead
// for it, when there is one).
bool PrepareChunk(TSound& s) {
    if (s.chunk && s.generation == g_audio.generation) return true;
    DropChunk(s);  // a chunk of an earlier opening of the device
    s.buffer.clear();
    DropStaleAhead(s);
    const TDecodeJobPtr ahead = s.ahead;
    const std::shared_ptr<std::vector<Uint8>> made = s.aheadBuffer;
    s.ahead = nullptr;
    s.aheadBuffer = nullptr;
    if (ahead) {
        if (!TDecodeWorker::Shared().Finish(ahead)) return false;  // the program is quitting
        s.buffer.swap(*made);
    } else {
        s.buffer =
            ConvertForDevice(*s.sample, g_audio.format, g_audio.channels, g_audio.frequency, AudioMainKeepsGoing);
    }
    if (s.buffer.empty()) return false;
    s.chunk = Mix_QuickLoad_RAW(s.buffer.data(), static_cast<Uint32>(s.buffer.size()));
    if (!s.chunk) {
        s.buffer.clear();
        return false;
    }
    s.generation = g_audio.generation;
    ++g_audio.converted;
    // The conversion's work space (none here when the copy was made ahead: the worker's went with it).
    if (!s.keepConverted && !ahead) ReturnFreedMemory();
    return true;
}

// What a sound's file becomes: a sample decoded whole, or a file to stream.
struct SoundData {
    TAudioSamplePtr sample;
    TOggFilePtr file;
};

// A music track of an Ogg Vorbis file is streamed; anything else is decoded whole.
SoundData ReadSound(std::string bytes, SoundKind kind, const std::string& name, const TKeepGoing& keepGoing) {
    if (kind == SoundKind::Music && bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
        return {nullptr, OpenOggFile(std::move(bytes), kind, name)};
    return {DecodeSample(bytes, kind, name, keepGoing), nullptr};
}

// The sound of what a file became; null when it is nothing to play, or, after one line, when its
// copy in the device's format would pass the budget.
TSoundPtr MakeSound(const SoundData& data, int flags, bool streamed, const std::string& name) {
    auto s = std::make_shared<TSound>();
    if (const TOggFilePtr& file = data.file) {
        s->file = file;
        s->length = static_cast<int32_t>(std::min<int64_t>(file->frames, INT32_MAX));
        s->hertz = file->hertz;
        s->channels = file->channels;
        streamed = true;
    } else if (const TAudioSamplePtr& sample = data.sample;
               sample && sample->length > 0 && sample->hertz >= 1 && sample->channels >= 1 &&
               sample->samples.size() >= static_cast<size_t>(sample->length) * static_cast<size_t>(sample->channels)) {
        s->sample = sample;
        s->length = sample->length;
        s->hertz = sample->hertz;
        s->channels = sample->channels;
    } else {
        return nullptr;
    }
    s->looped = (flags & SOUND_LOOP) != 0;
    s->streamed = streamed;
    if (!streamed && !s->copyHeld.Set(DeviceCopyBytes(s->length, s->hertz))) {
        SayOverBudget(name);
        return nullptr;
    }
    g_audio.sounds.insert(s.get());
    return s;
}

// What a file's real path is shared by, with the kind and the looping of its sound; empty for no
// sharing (no file there, or one where reads may not go).
std::string ShareKey(const std::string& real, int flags, SoundKind kind) {
    if (real.empty()) return {};
    return std::string(kind == SoundKind::Music ? "music " : "effect ") + ((flags & SOUND_LOOP) ? "looped " : "once ") +
           real;
}

TSoundPtr FindShared(const std::string& key) {
    if (key.empty()) return nullptr;
    const auto it = g_audio.shared.find(key);
    if (it == g_audio.shared.end()) return nullptr;
    TSoundPtr sound = it->second.sound.lock();
    if (sound && FileStamp(it->second.real) == it->second.stamp) return sound;
    g_audio.shared.erase(it);
    return nullptr;
}

void Share(const std::string& key, const std::string& real, const TSoundPtr& sound, const TFileStamp& stamp) {
    if (key.empty() || !sound) return;
    if (g_audio.shared.size() >= g_audio.pruneAt) {
        std::erase_if(g_audio.shared, [](const auto& entry) { return entry.second.sound.expired(); });
        g_audio.pruneAt = std::max<size_t>(64, g_audio.shared.size() * 2);
    }
    g_audio.shared[key] = SharedSound{sound, real, stamp};
}

// A file refused for what its sound would cost is told once and read once: asked for again (under
// another spelling, by another screen) while the file is as it was and nothing has been let go
// since, it is refused again at once, without a line.
bool RefusedBefore(const std::string& key, const std::string& real) {
    if (key.empty()) return false;
    const auto it = g_audio.refused.find(key);
    if (it == g_audio.refused.end()) return false;
    if (AudioHeld() >= it->second.held && FileStamp(real) == it->second.stamp) return true;
    g_audio.refused.erase(it);
    return false;
}

void RememberRefused(const std::string& key, const TFileStamp& stamp) {
    if (key.empty()) return;
    if (g_audio.refused.size() >= 4096) g_audio.refused.clear();  // (files refused anew say so again)
    g_audio.refused[key] = RefusedSound{stamp, AudioHeld()};
}

// What a sound's file may hold.
FileKind SoundFileKind(SoundKind kind) { return kind == SoundKind::Music ? FileKind::Music : FileKind::Sound; }

// A streamed sound that does not loop ends with its stream (its channel loops its silent chunk).
bool ChannelEnded(const TChannel* c) { return c->stream && c->stream->Ended(); }

}  // namespace

// Channels keep their sound alive, so none plays this chunk any more; nobody takes the copy asked
// ahead either.
TSound::~TSound() {
    DropChunk(*this);
    if (ahead) TDecodeWorker::Shared().Withdraw(ahead);
    g_audio.sounds.erase(this);
}

int64_t AudioMemory() {
    int64_t bytes = 0;
    std::unordered_set<const void*> counted;
    for (const TSound* s : g_audio.sounds) {
        if (s->sample && counted.insert(s->sample.get()).second)
            bytes += static_cast<int64_t>(s->sample->samples.capacity() * sizeof(int16_t));
        if (s->file && counted.insert(s->file.get()).second) bytes += static_cast<int64_t>(s->file->bytes.capacity());
        bytes += static_cast<int64_t>(s->buffer.capacity());
    }
    return bytes;
}

void ConvertSoundAhead(const TSoundPtr& sound) {
    if (!sound || !sound->sample || sound->streamed || !OpenAudioDevice()) return;
    TSound& s = *sound;
    DropStaleAhead(s);
    if ((s.chunk && s.generation == g_audio.generation) || s.ahead) return;
    s.aheadGeneration = g_audio.generation;
    s.aheadBuffer = std::make_shared<std::vector<Uint8>>();
    s.ahead = std::make_shared<TDecodeJob>([sample = s.sample, out = s.aheadBuffer, format = g_audio.format,
                                            channels = g_audio.channels,
                                            frequency = g_audio.frequency](const TKeepGoing& keepGoing) {
        *out = ConvertForDevice(*sample, format, channels, frequency, keepGoing);
    });
    TDecodeWorker::Shared().Add(s.ahead);
}

bool SoundConvertingAhead(const TSoundPtr& sound) {
    return sound && sound->ahead && sound->aheadGeneration == g_audio.generation && !sound->ahead->Done();
}

class TSoundLoad {
public:
    // What the worker makes: what the file becomes and its copy in the device's format.
    struct Made {
        std::string bytes;  // the file, let go once read
        SoundData data;
        std::shared_ptr<std::vector<Uint8>> converted = std::make_shared<std::vector<Uint8>>();
        bool refused = false;  // with a line, on the worker
    };
    TDecodeJobPtr job;
    std::shared_ptr<Made> made = std::make_shared<Made>();
    int flags = 0;
    SoundKind kind = SoundKind::Effect;
    std::string name;  // the path
    std::string real;  // the file's real path, and its stamp as read
    TFileStamp stamp;
    int generation = -1;  // the opening of the device the copy is made for; -1: none is made
    bool taken = false;
    TSoundPtr sound;       // once taken
    bool refused = false;  // once taken: refused for what it would cost (TakeSoundLoad)

    ~TSoundLoad() {
        if (job) TDecodeWorker::Shared().Withdraw(job);
    }
};

TSoundLoadPtr LoadSoundAhead(const std::string& path, int flags, SoundKind kind) {
    auto load = std::make_shared<TSoundLoad>();
    load->flags = flags;
    load->kind = kind;
    load->name = path;
    if (path.empty()) return load;  // nothing to decode: taken as null
    load->real = ReadableRealPath(path);
    const std::string key = ShareKey(load->real, flags, kind);
    if (TSoundPtr shared = FindShared(key)) {
        load->taken = true;
        load->sound = shared;
        return load;
    }
    if (RefusedBefore(key, load->real)) {
        load->taken = true;
        load->refused = true;
        return load;
    }
    if (!LoadBytes(path, load->made->bytes, SoundFileKind(kind), &load->stamp)) return load;
    const bool convert = OpenAudioDevice() && kind == SoundKind::Effect;
    if (convert) load->generation = g_audio.generation;
    load->job = std::make_shared<TDecodeJob>([made = load->made, kind, path, convert, format = g_audio.format,
                                              channels = g_audio.channels,
                                              frequency = g_audio.frequency](const TKeepGoing& keepGoing) {
        const int said = AudioRefusalsSaid();
        made->data = ReadSound(std::move(made->bytes), kind, path, keepGoing);
        made->refused = AudioRefusalsSaid() != said;
        std::string().swap(made->bytes);
        if (convert && made->data.sample)
            *made->converted = ConvertForDevice(*made->data.sample, format, channels, frequency, keepGoing);
    });
    TDecodeWorker::Shared().Add(load->job);
    return load;
}

bool SoundLoadDone(const TSoundLoadPtr& load) { return !load || !load->job || load->job->Done(); }

TSoundPtr TakeSoundLoad(const TSoundLoadPtr& load, bool* refused) {
    if (refused) *refused = false;
    if (!load) return nullptr;
    if (load->taken) {
        if (refused) *refused = load->refused;
        return load->sound;
    }
    // The worker, told to stop as the program quits, still ends the job it runs (it does not ask
    // whether to go on): it is done either way, unless it had not begun.
    if (load->job) TDecodeWorker::Shared().Finish(load->job);
    if (load->job && !load->job->Done()) return nullptr;
    load->taken = true;
    // A sound of the same file made meanwhile is taken in place of this one.
    const std::string key = ShareKey(load->real, load->flags, load->kind);
    load->sound = FindShared(key);
    if (!load->sound) {
        const int said = AudioRefusalsSaid();
        load->sound = MakeSound(load->made->data, load->flags, load->kind == SoundKind::Music, load->name);
        load->refused = !load->sound && (load->made->refused || AudioRefusalsSaid() != said);
        if (refused) *refused = load->refused;
        if (load->refused) RememberRefused(key, load->stamp);
        if (load->sound && !load->made->converted->empty()) {
            // Taken by its first cue as a copy made ahead.
            load->sound->ahead = load->job;
            load->sound->aheadBuffer = load->made->converted;
            load->sound->aheadGeneration = load->generation;
        }
        Share(key, load->real, load->sound, load->stamp);
    }
    load->job = nullptr;
    load->made = nullptr;
    return load->sound;
}

TChannel::~TChannel() { ReleaseIndex(this); }

TAudioSamplePtr CreateAudioSample(int32_t length, int32_t hertz, int32_t channels) {
    if (hertz < 1 || channels < 1) return nullptr;
    auto s = std::make_shared<TAudioSample>();
    s->length = std::max(length, 0);
    s->hertz = hertz;
    s->channels = channels;
    s->samples.assign(static_cast<size_t>(s->length) * static_cast<size_t>(channels), 0);
    return s;
}

TAudioSamplePtr LoadAudioSample(const std::string& path, SoundKind kind) {
    std::string bytes;
    if (path.empty() || !LoadBytes(path, bytes, SoundFileKind(kind))) return nullptr;
    return DecodeSample(bytes, kind, path, AudioMainKeepsGoing);
}

TSoundPtr LoadSound(const TAudioSamplePtr& sample, int flags) { return MakeSound({sample, nullptr}, flags, false, ""); }

TSoundPtr LoadSound(const std::string& path, int flags, SoundKind kind, bool* refused) {
    if (refused) *refused = false;
    if (path.empty()) return nullptr;
    const std::string real = ReadableRealPath(path);
    const std::string key = ShareKey(real, flags, kind);
    if (TSoundPtr shared = FindShared(key)) return shared;
    if (RefusedBefore(key, real)) {
        if (refused) *refused = true;
        return nullptr;
    }
    std::string bytes;
    TFileStamp stamp;
    if (!LoadBytes(path, bytes, SoundFileKind(kind), &stamp)) return nullptr;
    const int said = AudioRefusalsSaid();
    TSoundPtr sound =
        MakeSound(ReadSound(std::move(bytes), kind, path, AudioMainKeepsGoing), flags, kind == SoundKind::Music, path);
    if (!sound && AudioRefusalsSaid() != said) {
        if (refused) *refused = true;
        RememberRefused(key, stamp);
    }
    Share(key, real, sound, stamp);
    return sound;
}

int32_t SoundLengthMs(const TSoundPtr& sound) {
    if (!sound || sound->hertz < 1) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(sound->length) * 1000 / sound->hertz);
}

namespace {

// ALSA's own report of a device it cannot open ("ALSA lib ... Unknown PCM default"), which it
// writes on the terminal itself, line after line, while SDL looks for a device: dropped. The
// game says in one line of its own that it plays without sound (SayNoSound).
void SilentAlsaReport(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaReports() {
    static bool done = false;
    if (done) return;
    done = true;
    // The library SDL opens for ALSA (the same one, loaded once): its report handler is set
    // before SDL first opens a device through it. Without ALSA there is nothing to silence.
    using ReportHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    int (*setHandler)(ReportHandler) = nullptr;
    std::string why;
    if (OpenLibrary("libasound.so.2", {LibraryCall("snd_lib_error_set_handler", setHandler)}, why) && setHandler)
        setHandler(&SilentAlsaReport);
}

void SayNoSound(const char* why) {
    static bool said = false;
    if (said) return;
    said = true;
    PrintErrorLine("No sound device could be opened (%s): the game plays without sound.", why);
}

}  // namespace

bool OpenAudioDevice() {
    if (g_audio.open && !MixerUp()) CloseAudioDevice();  // SDL was shut down under the mixer
    if (g_audio.open) return true;
    if (g_audio.failed) return false;
    SilenceAlsaReports();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoSound(SDL_GetError());
        g_audio.failed = true;
        return false;
    }
    std::vector<SDL_AudioStatus> before(16);
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = SDL_GetAudioDeviceStatus(static_cast<SDL_AudioDeviceID>(i + 1));
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SayNoSound(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_audio.failed = true;
        return false;
    }
    int freq = 0, chans = 0;
    Uint16 fmt = 0;
    Mix_QuerySpec(&freq, &fmt, &chans);
    g_audio.frequency = freq;
    g_audio.format = fmt;
    g_audio.channels = chans;
    g_audio.device = FindNewDevice(before);
    int got = Mix_AllocateChannels(kFirstChannelCount);
    g_audio.taken.assign(static_cast<size_t>(std::max(got, 0)), false);
    for (int i = 0; i < got; ++i) Mix_Volume(i, 0);
    g_audio.open = true;
    ++g_audio.generation;
    return true;
}

bool AudioDeviceOpen() { return g_audio.open; }

void SetSoundKeepsConverted(const TSoundPtr& sound, bool keep) {
    if (!sound) return;
    sound->keepConverted = keep;
    if (!keep && sound->holders <= 0 && sound->chunk) {
        DropChunk(*sound);
        ReturnFreedMemory();
    }
}

int AudioConvertedSounds() { return g_audio.converted; }

int AudioChannelCount() { return g_audio.open ? static_cast<int>(g_audio.taken.size()) : 0; }

int AudioChannelsInUse() {
    if (!g_audio.open) return 0;
    return static_cast<int>(std::count(g_audio.taken.begin(), g_audio.taken.end(), true));
}

void CloseAudioDevice() {
    if (g_audio.open) {
        Mix_HaltChannel(-1);
        if (g_audio.silentChunk) FreeChunk(g_audio.silentChunk, g_audio.generation);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    g_audio.silentChunk = nullptr;
    g_audio.open = false;
    g_audio.failed = false;
    g_audio.device = 0;
    g_audio.taken.clear();
    ++g_audio.generation;  // channels and chunks of this opening are dead now
}

TChannelPtr CueSound(const TSoundPtr& sound) {
    if (!sound || (!sound->sample && !sound->file)) return nullptr;
    if (!OpenAudioDevice()) return nullptr;
    std::unique_ptr<TAudioStream> stream;
    Mix_Chunk* chunk = nullptr;
    if (sound->streamed) {
        const int64_t most = MaxFrames(MaxDecodedSound(SoundKind::Music), sound->hertz, sound->channels);
        stream = TAudioStream::Open(sound->file, sound->sample, sound->looped, most, g_audio.format, g_audio.channels,
                                    g_audio.frequency);
        chunk = SilentChunk();
        if (!stream || !chunk) return nullptr;
    } else {
        if (!PrepareChunk(*sound)) return nullptr;
        chunk = sound->chunk;
    }
    int index = FreeChannelIndex();
    if (index < 0) return nullptr;
    // Start and pause under the mixer's lock, so not one frame of the sound is mixed before
    // the resume; the volume is 0 as well, in case the lock could not be had. A stream's channel
    // loops its silent chunk, the stream written over it.
    if (g_audio.device) SDL_LockAudioDevice(g_audio.device);
    Mix_Volume(index, 0);
    int played = Mix_PlayChannel(index, chunk, sound->looped || stream ? -1 : 0);
    if (played >= 0 && stream && Mix_RegisterEffect(index, TAudioStream::Fill, nullptr, stream.get()) == 0) {
        Mix_HaltChannel(index);
        played = -1;
    }
    if (played >= 0) PauseMixerChannel(index);
    if (g_audio.device) SDL_UnlockAudioDevice(g_audio.device);
    if (played < 0) return nullptr;
    auto channel = std::make_shared<TChannel>();
    channel->index = index;
    channel->generation = g_audio.generation;
    channel->sound = sound;
    channel->stream = std::move(stream);
    if (!channel->stream) ++sound->holders;
    g_audio.taken[static_cast<size_t>(index)] = true;
    return channel;
}

void SetChannelVolume(const TChannelPtr& channel, float volume) {
    if (!channel) return;
    if (!(volume >= 0.0f)) volume = 0.0f;  // also NaN
    if (volume > 1.0f) volume = 1.0f;
    channel->volume = volume;
    if (Current(channel.get())) Mix_Volume(channel->index, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void ResumeChannel(const TChannelPtr& channel) {
    if (Current(channel.get())) Mix_Resume(channel->index);
}

void PauseChannel(const TChannelPtr& channel) {
    if (Current(channel.get())) PauseMixerChannel(channel->index);
}

void StopChannel(const TChannelPtr& channel) {
    if (channel) ReleaseIndex(channel.get());
}

bool ChannelPlaying(const TChannelPtr& channel) {
    if (!Current(channel.get()) || ChannelEnded(channel.get())) return false;
    return Mix_Playing(channel->index) != 0 && Mix_Paused(channel->index) == 0;
}

bool ChannelPaused(const TChannelPtr& channel) {
    if (!Current(channel.get()) || ChannelEnded(channel.get())) return false;
    return Mix_Playing(channel->index) != 0 && Mix_Paused(channel->index) != 0;
}

float ChannelVolume(const TChannelPtr& channel) { return channel ? channel->volume : 0.0f; }
