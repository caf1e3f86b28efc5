#include "platform/AudioDecode.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/Input.h"
#include "platform/Strings.h"

// ---------------------------------------------------------------------------------------------
// The budget of all sounds.

namespace {

constexpr int64_t kAudioBudget = kMaxSoundBytes;  // platform/DataBudget.h

std::atomic<int64_t> g_held{0};
thread_local int g_refusalsSaid = 0;

}  // namespace

int64_t AudioBudget() { return kAudioBudget; }

int64_t AudioHeld() { return g_held.load(); }

TAudioHold& TAudioHold::operator=(TAudioHold&& other) noexcept {
    if (this != &other) {
        Set(0);
        bytes_ = other.bytes_;
        other.bytes_ = 0;
    }
    return *this;
}

bool TAudioHold::Set(int64_t bytes) {
    const int64_t more = bytes - bytes_;
    if (more > 0 && g_held.fetch_add(more) + more > kAudioBudget) {
        g_held.fetch_sub(more);
        return false;
    }
    if (more < 0) g_held.fetch_add(more);
    bytes_ = bytes;
    return true;
}

int AudioRefusalsSaid() { return g_refusalsSaid; }

int64_t DeviceCopyBytes(int64_t frames, int64_t hertz) {
    constexpr int64_t kDeviceHertz = 44100, kDeviceChannels = 2;
    return (frames * kDeviceHertz / std::max<int64_t>(hertz, 1) + 1) * kDeviceChannels *
           static_cast<int64_t>(sizeof(int16_t));
}

void SayOverBudget(const std::string& name) {
    ++g_refusalsSaid;
    PrintErrorLine(
        "The sound '%s' needs more than all sounds together may hold (%lld bytes, %lld of them held now); "
        "it is not played",
        name.empty() ? "(in memory)" : name.c_str(), static_cast<long long>(kAudioBudget),
        static_cast<long long>(g_held.load()));
}

bool AudioMainKeepsGoing() { return !QuitPending(); }

TSoundCap MaxDecodedSound(SoundKind kind) {
    if (kind == SoundKind::Music) return {240, 48 * databudget::MiB};
    return {10, 4 * databudget::MiB};
}

int64_t MaxFrames(const TSoundCap& cap, int64_t hertz, int64_t channels) {
    if (hertz < 1 || channels < 1) return 0;
    return std::min(int64_t{cap.seconds} * hertz, cap.bytes / (channels * int64_t{sizeof(int16_t)}));
}

// ---------------------------------------------------------------------------------------------
// Ogg Vorbis from memory.

namespace {

size_t MemRead(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* r = static_cast<TMemoryReader*>(source);
    if (size == 0) return 0;
    size_t left = r->bytes->size() - r->pos;
    size_t n = std::min(nmemb, left / size);
    std::memcpy(ptr, r->bytes->data() + r->pos, n * size);
    r->pos += n * size;
    return n;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<TMemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                            : static_cast<ogg_int64_t>(r->bytes->size());
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
    r->pos = static_cast<size_t>(target);
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<TMemoryReader*>(source)->pos); }

// Clears an opened stream when it goes.
struct VorbisCloser {
    OggVorbis_File* vf;
    ~VorbisCloser() { ov_clear(vf); }
};

}  // namespace

bool OpenVorbis(TMemoryReader& reader, OggVorbis_File& vf) {
    const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    return ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) == 0;
}

// ---------------------------------------------------------------------------------------------
// Whole samples.

namespace {

// How a decode ended besides its sample.
enum class Outcome { Done, Undecodable, OverCap, OverBudget, GaveUp, Lied };

// Room for `values` samples in all, counted against the budget first.
bool Reserve(TAudioSample& sample, size_t values) {
    if (!sample.held.Set(static_cast<int64_t>(values * sizeof(int16_t)))) return false;
    sample.samples.reserve(values);
    return true;
}

// Room for the whole sound its header claims, `frames` of the sample's layout: its samples, and
// for an effect the room its copy in the device's format will be counted for when the sound is
// made, so that a sound that cannot be made is refused before it is decoded, not after.
bool ReserveWhole(TAudioSample& sample, int64_t frames, bool copied) {
    if (!Reserve(sample, static_cast<size_t>(frames) * static_cast<size_t>(sample.channels))) return false;
    if (copied && AudioHeld() + DeviceCopyBytes(frames, sample.hertz) > kAudioBudget) {
        sample.held.Set(0);
        return false;
    }
    return true;
}

// The sample's storage cut to what it holds, and counted as that.
void Fit(TAudioSample& sample) {
    sample.samples.shrink_to_fit();
    sample.held.Set(static_cast<int64_t>(sample.samples.capacity() * sizeof(int16_t)));
}

Outcome DecodeVorbis(const std::string& bytes, const TSoundCap& cap, bool copied, TAudioSample& sample,
                     const TKeepGoing& keepGoing) {
    TMemoryReader reader{&bytes, 0};
    OggVorbis_File vf;
    if (!OpenVorbis(reader, vf)) return Outcome::Undecodable;
    const VorbisCloser closer{&vf};
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1) return Outcome::Undecodable;
    sample.channels = info->channels;
    sample.hertz = static_cast<int32_t>(std::min<long>(info->rate, INT32_MAX));
    const int64_t maxFrames = MaxFrames(cap, sample.hertz, sample.channels);
    const size_t maxValues = static_cast<size_t>(maxFrames) * static_cast<size_t>(sample.channels);
    // The length the stream's last page claims: beyond the cap or the budget, nothing is decoded.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > maxFrames) return Outcome::OverCap;
    if (total > 0 && !ReserveWhole(sample, total, copied)) return Outcome::OverBudget;
    // A stream that decodes to more than its last page claims lied about its length: it is refused
    // as soon as it passes the claim, so that what it costs is bounded by what it claimed.
    const size_t claimed = total > 0 ? static_cast<size_t>(total) * static_cast<size_t>(sample.channels) : maxValues;
    std::vector<int16_t>& values = sample.samples;
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    int16_t buf[4096];
    for (;;) {
        if (!keepGoing()) return Outcome::GaveUp;
        int section = 0;
        long got = ov_read(&vf, reinterpret_cast<char*>(buf), sizeof buf, bigEndian, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the stream: go on with the next data
        if (got <= 0) break;           // end, or damage that cannot be passed
        vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != sample.channels) break;  // a chained stream of another layout
        const size_t more = static_cast<size_t>(got) / sizeof(int16_t);
        const size_t at = values.size();
        // Whatever the pages claimed, decoding stops as soon as the sound passes its cap or the
        // budget.
        if (at + more > maxValues) return Outcome::OverCap;
        if (at + more > claimed) return Outcome::Lied;
        if (at + more > values.capacity() &&
            !Reserve(sample, std::min(maxValues, std::max(at + more, values.capacity() * 2))))
            return Outcome::OverBudget;
        values.insert(values.end(), buf, buf + more);
    }
    values.resize(values.size() - values.size() % static_cast<size_t>(sample.channels));
    sample.length = static_cast<int32_t>(values.size() / static_cast<size_t>(sample.channels));
    if (sample.length == 0) return Outcome::Undecodable;
    Fit(sample);
    return Outcome::Done;
}

uint32_t LittleEndian(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// What a WAV file's header tells of its sound, its chunks walked as they come (other chunks, a
// LIST of tags, may come before "fmt "): its layout, and the frames its data holds for the
// encodings whose length can be told from it (PCM, float, A-law and mu-law, Microsoft and IMA
// ADPCM); frames is -1 when it cannot be told.
struct WavHeader {
    int64_t frames = -1;
    int64_t channels = 0;
    int64_t hertz = 0;
};

WavHeader ReadWavHeader(const std::string& b) {
    WavHeader header;
    int tag = -1, blockAlign = 0, samplesPerBlock = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint64_t size = LittleEndian(b, at + 4, 4);
        const size_t body = at + 8;
        const uint64_t have = std::min<uint64_t>(size, b.size() - body);
        if (id == "fmt " && have >= 16) {
            tag = static_cast<int>(LittleEndian(b, body, 2));
            header.channels = LittleEndian(b, body + 2, 2);
            header.hertz = LittleEndian(b, body + 4, 4);
            blockAlign = static_cast<int>(LittleEndian(b, body + 12, 2));
            if (have >= 20) samplesPerBlock = static_cast<int>(LittleEndian(b, body + 18, 2));
            if (tag == 0xFFFE && have >= 26) tag = static_cast<int>(LittleEndian(b, body + 24, 2));  // extensible
        } else if (id == "data" && tag >= 0) {
            if (header.channels < 1 || blockAlign < 1) return header;
            const int64_t blocks = static_cast<int64_t>(have) / blockAlign + (have % blockAlign ? 1 : 0);
            switch (tag) {
                case 1:
                case 3:
                case 6:
                case 7: header.frames = static_cast<int64_t>(have) / blockAlign; break;
                case 2:
                case 0x11: header.frames = samplesPerBlock > 0 ? blocks * samplesPerBlock : -1; break;
                default: break;
            }
            return header;
        }
        at = body + static_cast<size_t>(std::min<uint64_t>(size + (size & 1), b.size() - body));
    }
    return header;
}

Outcome DecodeWav(const std::string& bytes, const TSoundCap& cap, bool copied, TAudioSample& sample) {
    // Refused by its header before anything is decoded when it tells a length over the cap.
    const WavHeader header = ReadWavHeader(bytes);
    if (header.frames >= 0 && header.channels >= 1 && header.hertz >= 1 &&
        header.frames > MaxFrames(cap, header.hertz, header.channels))
        return Outcome::OverCap;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Outcome::Undecodable;
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &len)) return Outcome::Undecodable;
    struct Freer {
        Uint8* data;
        ~Freer() { SDL_FreeWAV(data); }
    } freer{data};
    if (spec.channels < 1 || spec.freq < 1) return Outcome::Undecodable;
    // Same rate and channel count, only the sample format changes to signed 16-bit.
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq);
    if (built < 0) return Outcome::Undecodable;
    const size_t frameBytes = sizeof(int16_t) * spec.channels;
    const int64_t frames = static_cast<int64_t>(len) / std::max(SDL_AUDIO_BITSIZE(spec.format) / 8, 1) / spec.channels;
    if (frames > MaxFrames(cap, spec.freq, spec.channels)) return Outcome::OverCap;
    sample.channels = spec.channels;
    sample.hertz = spec.freq;
    if (!ReserveWhole(sample, frames, copied)) return Outcome::OverBudget;
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), data, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    int outLen = static_cast<int>(len);
    if (built == 1) {
        if (SDL_ConvertAudio(&cvt) != 0) return Outcome::Undecodable;
        outLen = cvt.len_cvt;
    }
    if (outLen <= 0) return Outcome::Undecodable;
    sample.length = static_cast<int32_t>(std::min<int64_t>(static_cast<size_t>(outLen) / frameBytes, frames));
    if (sample.length == 0) return Outcome::Undecodable;
    sample.samples.resize(static_cast<size_t>(sample.length) * spec.channels);
    std::memcpy(sample.samples.data(), work.data(), sample.samples.size() * sizeof(int16_t));
    Fit(sample);
    return Outcome::Done;
}

const char* SoundKindName(SoundKind kind) { return kind == SoundKind::Music ? "a music track" : "a sound effect"; }

void SayOverCap(const std::string& name, SoundKind kind) {
    ++g_refusalsSaid;
    const TSoundCap cap = MaxDecodedSound(kind);
    PrintErrorLine("The sound '%s' decodes to more than %s may (%d seconds, %lld bytes of samples); it is not played",
                   name.c_str(), SoundKindName(kind), cap.seconds, static_cast<long long>(cap.bytes));
}

}  // namespace

TAudioSamplePtr DecodeSample(const std::string& bytes, SoundKind kind, const std::string& name,
                             const TKeepGoing& keepGoing) {
    const TSoundCap cap = MaxDecodedSound(kind);
    // An effect is copied into the device's format when made; a music track streams or plays as it
    // is.
    const bool copied = kind == SoundKind::Effect;
    const std::string called = name.empty() ? "(in memory)" : name;
    try {
        auto sample = std::make_shared<TAudioSample>();
        Outcome outcome = Outcome::Undecodable;
        if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
            outcome = DecodeVorbis(bytes, cap, copied, *sample, keepGoing);
        else if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
            outcome = keepGoing() ? DecodeWav(bytes, cap, copied, *sample) : Outcome::GaveUp;
        if (outcome == Outcome::OverCap) SayOverCap(called, kind);
        if (outcome == Outcome::OverBudget) SayOverBudget(called);
        if (outcome == Outcome::Lied) {
            ++g_refusalsSaid;
            PrintErrorLine("The sound '%s' decodes to more than its file claims; it is not played", called.c_str());
        }
        return outcome == Outcome::Done ? sample : nullptr;
    } catch (const std::bad_alloc&) {
        ++g_refusalsSaid;
        PrintErrorLine("The sound '%s' does not fit in memory; it is not played", called.c_str());
        return nullptr;
    }
}

TAudioSamplePtr DecodeAudioSample(const std::string& bytes, SoundKind kind, const std::string& name) {
    return DecodeSample(bytes, kind, name, AudioMainKeepsGoing);
}

TOggFilePtr OpenOggFile(std::string bytes, SoundKind kind, const std::string& name) {
    if (bytes.size() < 4 || bytes.compare(0, 4, "OggS") != 0) return nullptr;
    auto file = std::make_shared<TOggFile>();
    {
        TMemoryReader reader{&bytes, 0};
        OggVorbis_File vf;
        if (!OpenVorbis(reader, vf)) return nullptr;
        const VorbisCloser closer{&vf};
        vorbis_info* info = ov_info(&vf, -1);
        if (!info || info->channels < 1 || info->rate < 1) return nullptr;
        file->channels = info->channels;
        file->hertz = static_cast<int32_t>(std::min<long>(info->rate, INT32_MAX));
        file->frames = ov_pcm_total(&vf, -1);
        if (file->frames > MaxFrames(MaxDecodedSound(kind), file->hertz, file->channels)) {
            SayOverCap(name, kind);
            return nullptr;
        }
        // It must decode: its first samples are asked for.
        char buf[4096];
        int section = 0;
        long got = OV_HOLE;
        for (int holes = 0; got == OV_HOLE && holes < 16; ++holes)
            got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (file->frames <= 0 || got <= 0) return nullptr;
    }
    if (!file->held.Set(static_cast<int64_t>(bytes.capacity()))) {
        SayOverBudget(name);
        return nullptr;
    }
    file->bytes = std::move(bytes);
    return file;
}
