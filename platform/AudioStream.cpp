/*
 * Plays a sound by pulling it through a converter: the mixer calls Fill for each buffer,
 * FillBuffer takes converted bytes from an SDL audio stream, and when that runs dry Feed has Read
 * fetch the next 16-bit frames from the Vorbis decoder or the decoded sample. At the sound's end
 * the conversion is flushed once, its remainder is played and silence follows. The object passed
 * to Fill must stay alive for as long as the mixer can call it.
 */
#include "platform/AudioStream.h"

#include <algorithm>
#include <cstring>

namespace {

std::atomic<int> g_streams{0};

}  // namespace

int AudioStreams() { return g_streams.load(); }

std::unique_ptr<TAudioStream> TAudioStream::Open(const TOggFilePtr& file, const TAudioSamplePtr& sample, bool looped,
                                                 int64_t maxFrames, Uint16 format, int channels, int frequency) {
    std::unique_ptr<TAudioStream> s(new TAudioStream);
    // Counted before anything can fail, because the destructor takes one off on every early return
    // below.
    ++g_streams;
    s->looped_ = looped;
    s->maxFrames_ = maxFrames;
    s->silence_ = SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80;
    // Bytes in one frame of the device: 16-bit stereo gives 2 * 16 / 8 = 4.
    s->deviceFrameBytes_ = std::max(channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8, 1);
    if (file) {
        s->file_ = file;
        // The reader points into the file's bytes, which file_ keeps alive until after ov_clear
        // has run.
        s->reader_ = TMemoryReader{&file->bytes, 0};
        if (!OpenVorbis(s->reader_, s->vf_)) return nullptr;
        s->vorbisOpen_ = true;
        s->hertz_ = file->hertz;
        s->channels_ = file->channels;
    } else if (sample && sample->length > 0) {
        s->sample_ = sample;
        s->hertz_ = sample->hertz;
        s->channels_ = sample->channels;
    } else {
        return nullptr;
    }
    s->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(s->channels_), s->hertz_, format,
                                     static_cast<Uint8>(channels), frequency);
    if (!s->convert_) return nullptr;
    return s;
}

TAudioStream::~TAudioStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    if (vorbisOpen_) ov_clear(&vf_);
    --g_streams;
}

void TAudioStream::Fill(int, void* buffer, int bytes, void* stream) {
    static_cast<TAudioStream*>(stream)->FillBuffer(static_cast<Uint8*>(buffer), bytes);
}

void TAudioStream::FillBuffer(Uint8* out, int bytes) {
    // Whole frames of the device's format (the mixer asks for nothing else).
    const int whole = bytes - bytes % deviceFrameBytes_;
    int done = 0;
    while (done < whole) {
        const int got = SDL_AudioStreamGet(convert_, out + done, whole - done);
        if (got > 0) {
            done += got;
            continue;
        }
        // Zero bytes before the flush only means the converter needs more input; after it, the
        // sound is used up.
        if (got < 0 || flushed_) break;
        if (!Feed()) {
            // The end: what the conversion still holds comes out, then silence.
            SDL_AudioStreamFlush(convert_);
            flushed_ = true;
        }
    }
    if (done < bytes) std::memset(out + done, silence_, static_cast<size_t>(bytes - done));
    // Set only once the flushed converter is empty, which can be in the same call that wrote the
    // last samples.
    if (flushed_ && SDL_AudioStreamAvailable(convert_) == 0) ended_.store(true, std::memory_order_release);
}

bool TAudioStream::Feed() {
    char buf[8192];
    // A looping sound starts over at its end; a pass that gave nothing ends it for good.
    for (int pass = 0; pass < 2; ++pass) {
        const long got = Read(buf, sizeof buf);
        if (got > 0) return SDL_AudioStreamPut(convert_, buf, static_cast<int>(got)) == 0;
        // passFrames_ must be tested before Rewind clears it, or an empty source would look like a
        // finished pass.
        if (!looped_ || passFrames_ == 0 || !Rewind()) return false;
    }
    return false;
}

long TAudioStream::Read(char* buf, int bytes) {
    const int64_t frameBytes = int64_t{channels_} * int64_t{sizeof(int16_t)};
    // Stereo fits 8192 / 4 = 2048 frames in Feed's buffer, so a cap of 5000 is read from a sample
    // as 2048, 2048 and 904, then 0.
    const int64_t room = std::min<int64_t>(bytes / frameBytes, maxFrames_ - passFrames_);
    if (room <= 0) return 0;
    int64_t frames = 0;
    if (vorbisOpen_) {
        const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
        for (;;) {
            int section = 0;
            const long got = ov_read(&vf_, buf, static_cast<int>(room * frameBytes), bigEndian, 2, 1, &section);
            if (got == OV_HOLE) continue;  // a gap in the stream: go on with the next data
            if (got <= 0) return 0;        // the end, or damage that cannot be passed
            // A chained stream of another layout ends the sound here.
            const vorbis_info* now = ov_info(&vf_, section);
            if (!now || now->channels != channels_ || now->rate != hertz_) return 0;
            frames = got / frameBytes;
            break;
        }
    } else {
        frames = std::min<int64_t>(room, sample_->length - static_cast<int64_t>(at_));
        if (frames <= 0) return 0;
        std::memcpy(buf, sample_->samples.data() + at_ * static_cast<size_t>(channels_),
                    static_cast<size_t>(frames * frameBytes));
        at_ += static_cast<size_t>(frames);
    }
    passFrames_ += frames;
    return static_cast<long>(frames * frameBytes);
}

// Clears the cap's count along with the position, so each loop gets the full maxFrames_ again.
bool TAudioStream::Rewind() {
    passFrames_ = 0;
    at_ = 0;
    return !vorbisOpen_ || ov_pcm_seek(&vf_, 0) == 0;
}
