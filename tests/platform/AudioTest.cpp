#include "platform/Audio.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/AudioDecode.h"
#include "platform/AudioStream.h"
#include "platform/DecodeWorker.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "support/OggSilence.h"
#include "support/TestSupport.h"

namespace {

// A RIFF WAVE file of the given PCM layout holding a loud square wave.
std::string MakeWav(int hertz, int channels, int bits, int frames) {
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string data;
    for (int f = 0; f < frames; ++f) {
        bool high = (f / 20) % 2 == 0;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) data.push_back(static_cast<char>(high ? 255 : 0));
            else le(data, static_cast<uint16_t>(high ? 30000 : -30000), 2);
        }
    }
    std::string s = "RIFF";
    le(s, static_cast<uint32_t>(36 + data.size()), 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);
    le(s, static_cast<uint32_t>(channels), 2);
    le(s, static_cast<uint32_t>(hertz), 4);
    le(s, static_cast<uint32_t>(hertz * channels * bits / 8), 4);
    le(s, static_cast<uint32_t>(channels * bits / 8), 2);
    le(s, static_cast<uint32_t>(bits), 2);
    s += "data";
    le(s, static_cast<uint32_t>(data.size()), 4);
    return s + data;
}

// The WAV file with a chunk of tags (a LIST, as editors write) before its "fmt " chunk.
std::string WithTagsFirst(const std::string& wav) {
    std::string tags = "LIST";
    const std::string body = std::string("INFOISFT") + '\x09' + std::string(3, '\0') + "an editor" + '\0';
    for (int i = 0; i < 4; ++i) tags.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xFF));
    std::string out = wav.substr(0, 12) + tags + body + wav.substr(12);
    const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + static_cast<size_t>(i)] = static_cast<char>((riff >> (8 * i)) & 0xFF);
    return out;
}

TSoundPtr MakeSound(int frames, int flags) {
    return LoadSound(DecodeAudioSample(MakeWav(22050, 1, 16, frames)), flags);
}

// Polls until cond holds, at most five seconds (the mixer runs on its own thread).
bool WaitFor(const std::function<bool()>& cond) { return testsupport::WaitUntil(cond, std::chrono::seconds(5)); }

// Peak of everything the mixer wrote since the last reset (captured after mixing).
std::atomic<int> g_peak{0};
std::atomic<int> g_mixes{0};
void CapturePeak(void*, Uint8* stream, int len) {
    int peak = 0;
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    int seen = g_peak.load();
    while (peak > seen && !g_peak.compare_exchange_weak(seen, peak)) {
    }
    ++g_mixes;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { CloseAudioDevice(); }
    void TearDown() override {
        if (AudioDeviceOpen()) Mix_SetPostMix(nullptr, nullptr);
        CloseAudioDevice();
    }
};

TEST_F(AudioTest, DecodesWavAndVorbisWithLengthAndRate) {
    struct Case {
        int hertz, channels, bits, frames;
    };
    for (Case c : {Case{8000, 1, 8, 800}, Case{22050, 2, 16, 2205}, Case{44100, 1, 16, 1}}) {
        SCOPED_TRACE(testing::Message() << c.hertz << " Hz, " << c.channels << " ch, " << c.bits << " bits");
        TAudioSamplePtr s = DecodeAudioSample(MakeWav(c.hertz, c.channels, c.bits, c.frames));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->hertz, c.hertz);
        EXPECT_EQ(s->channels, c.channels);
        EXPECT_EQ(s->length, c.frames);
        ASSERT_EQ(s->samples.size(), static_cast<size_t>(c.frames * c.channels));
        EXPECT_GT(s->samples[0], 25000);  // the loud first half-wave, 8-bit widened to 16
    }

    // The game's own click (path written in another case: resolved on disk).
    TAudioSamplePtr click = LoadAudioSample(testsupport::SourceDir() + "/data/sound/SFX/Click.ogg");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->hertz, 22050);
    EXPECT_EQ(click->channels, 1);
    EXPECT_GT(click->length, 22050 / 100);
    EXPECT_LT(click->length, 22050 / 5);
    int peak = 0;
    for (int16_t v : click->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 10000);
    EXPECT_EQ(SoundLengthMs(LoadSound(click, 0)), static_cast<int>(int64_t{click->length} * 1000 / 22050));
}

TEST_F(AudioTest, BadInputGivesNothingAndNothingFails) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("junk.ogg"), "OggS but not really a vorbis stream");
    std::string wav = MakeWav(22050, 1, 16, 100);
    testsupport::WriteFileBytes(dir.file("cut.wav"), wav.substr(0, 30));
    for (const std::string& path :
         {dir.file("missing.ogg"), dir.file("junk.ogg"), dir.file("cut.wav"), std::string()}) {
        EXPECT_FALSE(LoadAudioSample(path)) << path;
        EXPECT_FALSE(LoadSound(path, SOUND_LOOP)) << path;
    }
    EXPECT_FALSE(LoadSound(CreateAudioSample(0, 22050, 1), 0));  // no frames, nothing to play
    EXPECT_FALSE(CueSound(nullptr));
    TChannelPtr none;
    SetChannelVolume(none, 1.0f);
    ResumeChannel(none);
    PauseChannel(none);
    StopChannel(none);
    EXPECT_FALSE(ChannelPlaying(none));
}

// What a sound may decode to is bounded by its kind, whatever its file's size: a few kilobytes of
// Ogg Vorbis silence stand for minutes of samples. Beyond the cap the sound is refused with one
// line, by the length its stream or header claims or, at the latest, as decoding passes the cap.
TEST_F(AudioTest, ASoundIsRefusedBeyondWhatItsKindMayDecodeTo) {
    const struct {
        const char* name;
        std::string bytes;
        SoundKind kind;
        int32_t frames;  // 0: refused
    } cases[] = {
        {"an effect of 9 seconds", testsupport::OggSilence(9), SoundKind::Effect, 9 * 8000},
        {"an effect of 11 seconds", testsupport::OggSilence(11), SoundKind::Effect, 0},
        {"an effect of 11 seconds claiming 1 second", testsupport::OggClaimingFrames(testsupport::OggSilence(11), 8000),
         SoundKind::Effect, 0},
        {"music of 11 seconds", testsupport::OggSilence(11), SoundKind::Music, 11 * 8000},
        {"music of 250 seconds", testsupport::OggSilence(250), SoundKind::Music, 0},
        // 8 channels at 48 kHz: 3 seconds are 2.3 MB of samples, 6 seconds more than an effect's 4 MiB.
        {"an effect of 3 seconds in 8 channels", testsupport::OggSilence(3, 48000, 8), SoundKind::Effect, 3 * 48000},
        {"an effect of 6 seconds in 8 channels", testsupport::OggSilence(6, 48000, 8), SoundKind::Effect, 0},
        {"a WAV effect of 9 seconds", MakeWav(8000, 1, 16, 9 * 8000), SoundKind::Effect, 9 * 8000},
        {"a WAV effect of 11 seconds", MakeWav(8000, 1, 8, 11 * 8000), SoundKind::Effect, 0},
        // Its layout is read from its "fmt " chunk wherever that comes.
        {"a WAV effect of 9 seconds, tags first", WithTagsFirst(MakeWav(8000, 1, 16, 9 * 8000)), SoundKind::Effect,
         9 * 8000},
        {"a WAV effect of 11 seconds, tags first", WithTagsFirst(MakeWav(8000, 2, 16, 11 * 8000)), SoundKind::Effect,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        testing::internal::CaptureStderr();
        const TAudioSamplePtr sample = DecodeAudioSample(c.bytes, c.kind, "hostile.ogg");
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.frames > 0) {
            ASSERT_TRUE(sample);
            EXPECT_EQ(sample->length, c.frames);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_FALSE(sample);
            EXPECT_EQ(said.find("The sound 'hostile.ogg' decodes to more than"), 0u) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
    // Read from a file, the kind sets the file's own cap too.
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("long.ogg"), testsupport::OggSilence(11));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadAudioSample(dir.file("long.ogg")));
    EXPECT_FALSE(LoadSound(dir.file("long.ogg"), 0));
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("long.ogg' decodes to more than a sound effect may (10 seconds"),
        std::string::npos);
    EXPECT_TRUE(LoadAudioSample(dir.file("long.ogg"), SoundKind::Music));
}

// One sound cued on two channels: each is paused, resumed and stopped on its own.
TEST_F(AudioTest, OneSoundOnTwoChannelsEachControlledAlone) {
    TSoundPtr loop = MakeSound(2205, SOUND_LOOP);
    ASSERT_TRUE(loop);
    TChannelPtr a = CueSound(loop), b = CueSound(loop);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(AudioDeviceOpen());
    EXPECT_EQ(AudioChannelsInUse(), 2);
    EXPECT_FALSE(ChannelPlaying(a));  // cued paused
    EXPECT_TRUE(ChannelPaused(a));

    ResumeChannel(a);
    ResumeChannel(b);
    EXPECT_TRUE(ChannelPlaying(a));
    EXPECT_TRUE(ChannelPlaying(b));

    PauseChannel(a);
    EXPECT_FALSE(ChannelPlaying(a));
    EXPECT_TRUE(ChannelPlaying(b));
    ResumeChannel(a);
    EXPECT_TRUE(ChannelPlaying(a));

    StopChannel(b);
    EXPECT_FALSE(ChannelPlaying(b));
    EXPECT_FALSE(ChannelPaused(b));
    ResumeChannel(b);  // a stopped channel does not come back
    EXPECT_FALSE(ChannelPlaying(b));
    EXPECT_TRUE(ChannelPlaying(a));
    EXPECT_EQ(AudioChannelsInUse(), 1);

    // A channel goes quiet with its last reference: no sound plays on without an owner.
    a.reset();
    EXPECT_EQ(AudioChannelsInUse(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, ShortSoundEndsWhileLoopingSoundPlaysOn) {
    TChannelPtr shortOne = CueSound(MakeSound(1102, 0));  // 50 ms
    TChannelPtr looping = CueSound(MakeSound(1102, SOUND_LOOP));
    ASSERT_TRUE(shortOne && looping);
    ResumeChannel(shortOne);
    ResumeChannel(looping);
    EXPECT_TRUE(WaitFor([&] { return !ChannelPlaying(shortOne); })) << "time passes under the dummy driver";
    EXPECT_FALSE(ChannelPaused(shortOne));
    std::this_thread::sleep_for(testsupport::Scaled(std::chrono::milliseconds(150)));
    EXPECT_TRUE(ChannelPlaying(looping));
}

// Nothing of a cued sound reaches the mix before its resume, even at full volume: an effect's
// chunk, and a music track's stream.
TEST_F(AudioTest, CuedChannelIsSilentUntilResumed) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("loud.wav"), MakeWav(22050, 1, 16, 22050));
    for (const SoundKind kind : {SoundKind::Effect, SoundKind::Music}) {
        SCOPED_TRACE(kind == SoundKind::Music ? "music" : "an effect");
        TChannelPtr ch = CueSound(LoadSound(dir.file("loud.wav"), SOUND_LOOP, kind));
        ASSERT_TRUE(ch);
        EXPECT_EQ(AudioStreams(), kind == SoundKind::Music ? 1 : 0);
        Mix_SetPostMix(CapturePeak, nullptr);
        // Waits for n whole mixes after this call (one may be under way when it starts).
        auto mixes = [](int n) {
            int start = g_mixes.load();
            return WaitFor([&] { return g_mixes.load() >= start + n + 1; });
        };
        SetChannelVolume(ch, 1.0f);
        g_peak = 0;
        ASSERT_TRUE(mixes(4));
        EXPECT_EQ(g_peak.load(), 0);
        ResumeChannel(ch);
        EXPECT_TRUE(WaitFor([] { return g_peak.load() > 20000; }));

        SetChannelVolume(ch, 0.0f);
        ASSERT_TRUE(mixes(1));  // a buffer mixed before the change
        g_peak = 0;
        ASSERT_TRUE(mixes(4));
        EXPECT_EQ(g_peak.load(), 0);
        EXPECT_TRUE(ChannelPlaying(ch));  // volume 0 is not the end of a sound
        Mix_SetPostMix(nullptr, nullptr);
    }
}

// A sound set not to keep its converted copy holds it only while a channel object holds the
// sound; effects keep theirs for the next cue. Freeing never cuts off another sound.
TEST_F(AudioTest, SoundNotKeptConvertedFreesItWithItsLastChannel) {
    // The effect loops too: it must still be playing when the track's copy goes, however slowly
    // the test runs (a sanitizer's build, a loaded machine), and its channel is stopped by hand.
    TSoundPtr track = MakeSound(22050, SOUND_LOOP), effect = MakeSound(1102, SOUND_LOOP);
    ASSERT_TRUE(track && effect);
    SetSoundKeepsConverted(track, false);
    EXPECT_EQ(AudioConvertedSounds(), 0);

    TChannelPtr fx = CueSound(effect);
    TChannelPtr a = CueSound(track), b = CueSound(track);
    ASSERT_TRUE(fx && a && b);
    EXPECT_EQ(AudioConvertedSounds(), 2);  // one copy for both of the track's channels
    ResumeChannel(a);
    ResumeChannel(b);
    ResumeChannel(fx);
    StopChannel(a);
    EXPECT_EQ(AudioConvertedSounds(), 2);
    EXPECT_TRUE(ChannelPlaying(b));
    b.reset();  // the last holder: a channel object gone counts as stopped
    EXPECT_EQ(AudioConvertedSounds(), 1);
    EXPECT_TRUE(ChannelPlaying(fx));
    StopChannel(a);  // twice stopped: nothing more to free
    a.reset();
    EXPECT_EQ(AudioConvertedSounds(), 1);

    // The next cue converts the track again, and it plays; the effect kept its copy.
    TChannelPtr c = CueSound(track);
    ASSERT_TRUE(c);
    ResumeChannel(c);
    EXPECT_TRUE(ChannelPlaying(c));
    EXPECT_EQ(AudioConvertedSounds(), 2);
    fx.reset();
    EXPECT_EQ(AudioConvertedSounds(), 2);

    // Set on a sound that is idle with a copy: the copy goes at once.
    SetSoundKeepsConverted(effect, false);
    EXPECT_EQ(AudioConvertedSounds(), 1);
    SetSoundKeepsConverted(nullptr, false);

    // Closing the device leaves the track's channel dead; it still lets the copy go when it
    // goes, also after the device has opened again and converted the track anew.
    CloseAudioDevice();
    TChannelPtr d = CueSound(track);
    ASSERT_TRUE(d);
    EXPECT_EQ(AudioConvertedSounds(), 1);
    c.reset();
    EXPECT_EQ(AudioConvertedSounds(), 1);
    ResumeChannel(d);
    EXPECT_TRUE(ChannelPlaying(d));
    d.reset();
    EXPECT_EQ(AudioConvertedSounds(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, ChannelsGrowWhenAllAreTaken) {
    TSoundPtr s = MakeSound(2205, SOUND_LOOP);
    ASSERT_TRUE(CueSound(s));  // opens the device
    int start = AudioChannelCount();
    std::vector<TChannelPtr> held;
    for (int i = 0; i < start + 5; ++i) {
        held.push_back(CueSound(s));
        ASSERT_TRUE(held.back()) << "channel " << i;
        ResumeChannel(held.back());
    }
    EXPECT_GT(AudioChannelCount(), start);
    for (const TChannelPtr& c : held) EXPECT_TRUE(ChannelPlaying(c));

    // Closing the device leaves the objects dead, not dangling.
    CloseAudioDevice();
    EXPECT_FALSE(ChannelPlaying(held.front()));
    StopChannel(held.front());
    held.clear();
    EXPECT_TRUE(CueSound(s));  // reopens and converts the sound anew
}

// A copy asked ahead that nobody will take is taken back from the worker, not converted for a
// sound that is gone or for an opening of the device that is over. The worker is held busy, so
// that the copies wait in its queue, where each job holds the sample it would convert.
TEST_F(AudioTest, ACopyAskedAheadForNothingIsTakenBackFromTheWorker) {
    std::atomic<bool> hold{true};
    const auto busy = std::make_shared<TDecodeJob>([&hold](const std::function<bool()>& keepGoing) {
        while (hold && keepGoing()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    TDecodeWorker::Shared().Add(busy);
    struct Release {
        std::atomic<bool>& hold;
        const TDecodeJobPtr& busy;
        ~Release() {
            hold = false;
            TDecodeWorker::Shared().Finish(busy);
        }
    } release{hold, busy};

    TAudioSamplePtr sample = DecodeAudioSample(MakeWav(22050, 1, 16, 2205));
    ASSERT_TRUE(sample);
    const std::weak_ptr<TAudioSample> weak = sample;
    TSoundPtr gone = LoadSound(sample, 0);
    ConvertSoundAhead(gone);
    ASSERT_TRUE(AudioDeviceOpen());
    EXPECT_EQ(sample.use_count(), 3);  // here, the sound's and the job's
    gone.reset();
    sample.reset();
    EXPECT_TRUE(weak.expired()) << "the copy of a sound that is gone is still to be made";

    sample = DecodeAudioSample(MakeWav(22050, 1, 16, 2205));
    TSoundPtr sound = LoadSound(sample, 0);
    ConvertSoundAhead(sound);
    CloseAudioDevice();
    ASSERT_TRUE(CueSound(sound));  // opens the device again and converts the sound itself
    EXPECT_EQ(sample.use_count(), 2) << "the copy for the device's last opening is still to be made";
}

// A stream in its source's own format gives the very samples a whole decode gives, buffer after
// buffer as the mixer asks; looping, it starts over at the end; once, it ends in silence.
TEST_F(AudioTest, AStreamGivesWhatAWholeDecodeGivesThenLoopsOrEnds) {
    const std::string path = testsupport::SourceDir() + "/data/Sound/Music/Track-2.ogg";
    const std::string bytes = testsupport::ReadFileBytes(path);
    const TAudioSamplePtr whole = DecodeAudioSample(bytes, SoundKind::Music);
    const TOggFilePtr file = OpenOggFile(bytes, SoundKind::Music, path);
    const TAudioSamplePtr wav = DecodeAudioSample(MakeWav(22050, 2, 16, 3001));
    ASSERT_TRUE(whole && file && wav);
    EXPECT_EQ(file->frames, whole->length);
    const struct {
        const char* name;
        TOggFilePtr file;
        TAudioSamplePtr sample;
        bool looped;
    } cases[] = {
        {"an Ogg Vorbis file, looping", file, nullptr, true},
        {"an Ogg Vorbis file, once", file, nullptr, false},
        {"a WAV sample, looping", nullptr, wav, true},
        {"a WAV sample, once", nullptr, wav, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TAudioSample& source = c.file ? *whole : *c.sample;
        auto stream = TAudioStream::Open(c.file, c.sample, c.looped, int64_t{1} << 40, AUDIO_S16SYS, source.channels,
                                         source.hertz);
        ASSERT_TRUE(stream);
        const size_t values = source.samples.size();
        std::vector<int16_t> got((values * 3 / 2 + 4096) / 4 * 4);  // whole frames, mono or stereo
        constexpr size_t kBuffer = 2048;                            // values a mixer buffer asks for
        for (size_t at = 0; at < got.size(); at += kBuffer) {
            const size_t n = std::min(kBuffer, got.size() - at);
            TAudioStream::Fill(0, got.data() + at, static_cast<int>(n * sizeof(int16_t)), stream.get());
        }
        size_t wrong = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            const int16_t want = i < values ? source.samples[i] : c.looped ? source.samples[i % values] : 0;
            if (got[i] != want && wrong++ == 0) ADD_FAILURE() << "first difference at value " << i;
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(stream->Ended(), !c.looped);
    }
    // A pass ends at the most frames a music track may have, whatever the file goes on to hold.
    auto capped = TAudioStream::Open(nullptr, wav, false, 1000, AUDIO_S16SYS, 2, 22050);
    ASSERT_TRUE(capped);
    std::vector<int16_t> got(4000, 1);
    TAudioStream::Fill(0, got.data(), static_cast<int>(got.size() * sizeof(int16_t)), capped.get());
    EXPECT_EQ(std::vector<int16_t>(got.begin() + 2000, got.end()), std::vector<int16_t>(2000, 0));
    EXPECT_TRUE(capped->Ended());
}

// A music track plays as a stream of its channel's own: the sound holds its Ogg Vorbis file only,
// each channel decodes it as it sounds, and a channel stopped lets its stream go. A WAV track is
// streamed from its sample, and ends or loops like any sound.
TEST_F(AudioTest, AMusicTrackPlaysAsAStreamOfItsChannelsOwn) {
    const std::string path = testsupport::SourceDir() + "/data/Sound/Music/Track-1.ogg";
    const int64_t before = AudioMemory();
    TSoundPtr track = LoadSound(path, SOUND_LOOP, SoundKind::Music);
    ASSERT_TRUE(track);
    const int64_t held = AudioMemory() - before;
    EXPECT_GE(held, FileSize(path));
    EXPECT_LT(held, FileSize(path) + 4096);
    const TAudioSamplePtr whole = LoadAudioSample(path, SoundKind::Music);
    ASSERT_TRUE(whole);
    EXPECT_EQ(SoundLengthMs(track), SoundLengthMs(LoadSound(whole, 0)));

    TChannelPtr a = CueSound(track), b = CueSound(track);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(AudioStreams(), 2);
    EXPECT_EQ(AudioConvertedSounds(), 0);
    EXPECT_TRUE(ChannelPaused(a));
    ResumeChannel(a);
    SetChannelVolume(a, 1.0f);
    Mix_SetPostMix(CapturePeak, nullptr);
    g_peak = 0;
    EXPECT_TRUE(WaitFor([] { return g_peak.load() > 3000; })) << "the track is heard";
    EXPECT_TRUE(ChannelPlaying(a));
    EXPECT_FALSE(ChannelPlaying(b));
    PauseChannel(a);
    EXPECT_TRUE(ChannelPaused(a));
    ResumeChannel(a);
    StopChannel(a);
    EXPECT_FALSE(ChannelPlaying(a));
    EXPECT_EQ(AudioStreams(), 1);
    b.reset();
    EXPECT_EQ(AudioStreams(), 0);
    EXPECT_EQ(AudioMemory() - before, held);
    Mix_SetPostMix(nullptr, nullptr);

    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("short.wav"), MakeWav(22050, 1, 16, 1102));  // 50 ms
    TChannelPtr once = CueSound(LoadSound(dir.file("short.wav"), 0, SoundKind::Music));
    TChannelPtr looping = CueSound(LoadSound(dir.file("short.wav"), SOUND_LOOP, SoundKind::Music));
    ASSERT_TRUE(once && looping);
    ResumeChannel(once);
    ResumeChannel(looping);
    EXPECT_TRUE(WaitFor([&] { return !ChannelPlaying(once); }));
    EXPECT_FALSE(ChannelPaused(once));
    std::this_thread::sleep_for(testsupport::Scaled(std::chrono::milliseconds(150)));
    EXPECT_TRUE(ChannelPlaying(looping));
    EXPECT_EQ(AudioConvertedSounds(), 0);
}

// All sounds together hold at most one budget: effects decoded whole (with their copies for the
// device) fill it, and the next is refused with one line that names it and the budget, before
// it is decoded when its stream claims its length, as it passes the budget when its stream lies.
// Music tracks streamed hold their files only, however long they play. What goes gives its
// share back.
TEST_F(AudioTest, AllSoundsTogetherStayWithinOneBudget) {
    testsupport::TempDir dir;
    const int64_t start = AudioHeld();
    // Five seconds in eight channels at 48 kHz: 3.84 MB of samples, under an effect's cap, and its
    // copy for the device counted at 16-bit stereo 44.1 kHz.
    const std::string effect = testsupport::OggSilence(5, 48000, 8);
    const int64_t each = int64_t{5} * 48000 * 8 * 2 + (int64_t{5} * 44100 + 1) * 4;
    std::vector<TSoundPtr> kept;
    std::string refused;
    testing::internal::CaptureStderr();
    for (int n = 0; refused.empty() && n < 100; ++n) {
        const std::string path = dir.file("fx" + std::to_string(n) + ".ogg");
        testsupport::WriteFileBytes(path, effect);
        if (TSoundPtr sound = LoadSound(path, 0)) kept.push_back(sound);
        else refused = path;
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(static_cast<int64_t>(kept.size()), (AudioBudget() - start) / each);
    EXPECT_LE(AudioHeld(), AudioBudget());
    EXPECT_EQ(said.find("The sound '" + refused + "' needs more than all sounds together may hold (" +
                        std::to_string(kMaxSoundBytes) + " bytes, "),
              0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // Claiming one second, decoding five: refused as it passes its claim, with the budget nearly
    // full or not, having decoded no more than the claim; nothing left counted.
    TAudioHold rest;
    ASSERT_TRUE(rest.Set(AudioBudget() - AudioHeld() - (int64_t{1} << 20)));
    const int64_t restBytes = rest.bytes();
    for (const bool nearlyFull : {false, true}) {
        ASSERT_TRUE(rest.Set(nearlyFull ? restBytes : 0));
        const int64_t before = AudioHeld();
        int reads = 0;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(DecodeSample(testsupport::OggClaimingFrames(effect, 48000), SoundKind::Effect, "lies.ogg", [&] {
            ++reads;
            return true;
        }));
        said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "The sound 'lies.ogg' decodes to more than its file claims; it is not played\n");
        EXPECT_EQ(AudioHeld(), before);
        // ov_read hands out at most 4096 bytes at once: one second of eight channels is 188 reads.
        EXPECT_LE(reads, 48000 * 8 * 2 / 4096 + 8) << "decoded past its claim";
    }
    const int64_t full = AudioHeld();

    // Twenty-four music tracks at a music track's cap (four minutes), played one after another.
    const std::string music = testsupport::OggSilence(240, 8000, 2);
    testing::internal::CaptureStderr();
    std::vector<TSoundPtr> tracks;
    for (int n = 0; n < 24; ++n) {
        const std::string path = dir.file("track" + std::to_string(n) + ".ogg");
        testsupport::WriteFileBytes(path, music);
        tracks.push_back(LoadSound(path, SOUND_LOOP, SoundKind::Music));
        ASSERT_TRUE(tracks.back());
        EXPECT_EQ(SoundLengthMs(tracks.back()), 240000);
        TChannelPtr channel = CueSound(tracks.back());
        ASSERT_TRUE(channel);
        ResumeChannel(channel);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_LE(AudioHeld() - full, 24 * (static_cast<int64_t>(music.size()) + 64));
    EXPECT_EQ(AudioStreams(), 0);

    kept.clear();
    tracks.clear();

    // Room for an effect's samples but not for its copy for the device as well: refused as its
    // stream is opened, before anything is decoded (the same bytes as music, which has no copy,
    // decode), and said once: asked again under other spellings, now or ahead, it is refused at
    // once without a line, until room is given back.
    const int64_t samples = int64_t{5} * 48000 * 8 * 2;
    rest.Set(0);
    ASSERT_TRUE(rest.Set(AudioBudget() - AudioHeld() - samples - (each - samples) / 2));
    EXPECT_TRUE(DecodeAudioSample(effect, SoundKind::Music, "as music"));
    const std::string tight = dir.file("tight.ogg");
    testsupport::WriteFileBytes(tight, effect);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DecodeAudioSample(effect, SoundKind::Effect, "in memory"));
    for (const std::string& spelling : {tight, dir.file("./tight.ogg"), dir.file("TIGHT.OGG")}) {
        SCOPED_TRACE(spelling);
        bool wasRefused = false;
        EXPECT_FALSE(LoadSound(spelling, 0, SoundKind::Effect, &wasRefused));
        EXPECT_TRUE(wasRefused);
        wasRefused = false;
        EXPECT_FALSE(TakeSoundLoad(LoadSoundAhead(spelling, 0, SoundKind::Effect), &wasRefused));
        EXPECT_TRUE(wasRefused);
    }
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("The sound '" + tight + "' needs more than"), std::string::npos) << said;
    ASSERT_TRUE(rest.Set(rest.bytes() - (each - samples)));
    EXPECT_TRUE(LoadSound(dir.file("./tight.ogg"), 0));

    rest.Set(0);
    EXPECT_EQ(AudioHeld(), start);
    EXPECT_TRUE(LoadSound(refused, 0));
}

// One file under many spellings is one sound, decoded once: its real path is what counts, found
// without regard to case, "." and ".." and links followed. Looping or as music it is another sound,
// and a file changed since is read anew. A sound of a file outside the folders reads may reach is
// not handed to a path that leads there.
TEST_F(AudioTest, OneFileUnderManySpellingsIsOneSound) {
    testsupport::TempDir dir;
    const std::string data = dir.file("data");
    testsupport::WriteFileBytes(data + "/Sound/sfx/m0.ogg", testsupport::OggSilence(1));
    ASSERT_EQ(::symlink("sfx/m0.ogg", (data + "/Sound/alias.ogg").c_str()), 0);
    const TSoundPtr first = LoadSound(data + "/Sound/sfx/m0.ogg", 0);
    ASSERT_TRUE(first);
    const int64_t held = AudioMemory();
    for (const std::string spelling :
         {"/Sound/sfx/./m0.ogg", "/././Sound/./sfx/m0.ogg", "/Sound/../Sound/sfx/m0.ogg", "/SOUND/SFX/M0.OGG",
          "/Sound/alias.ogg", "/sound/sfx/../../Sound/SFX/./m0.ogg"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(LoadSound(data + spelling, 0), first);
        EXPECT_EQ(TakeSoundLoad(LoadSoundAhead(data + spelling, 0, SoundKind::Effect)), first);
    }
    EXPECT_EQ(AudioMemory(), held);

    const TSoundPtr looped = LoadSound(data + "/Sound/sfx/./m0.ogg", SOUND_LOOP);
    const TSoundPtr music = LoadSound(data + "/Sound/sfx/./m0.ogg", 0, SoundKind::Music);
    ASSERT_TRUE(looped && music);
    EXPECT_NE(looped, first);
    EXPECT_NE(music, first);
    testsupport::WriteFileBytes(data + "/Sound/sfx/m0.ogg", testsupport::OggSilence(2));
    const TSoundPtr changed = LoadSound(data + "/Sound/alias.ogg", 0);
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, first);
    EXPECT_EQ(SoundLengthMs(changed), 2000);

    testsupport::WriteFileBytes(dir.file("outside/o.ogg"), testsupport::OggSilence(1));
    const TSoundPtr outside = LoadSound(dir.file("outside/o.ogg"), 0);
    ASSERT_TRUE(outside);
    ASSERT_EQ(::symlink("../../outside/o.ogg", (data + "/Sound/out.ogg").c_str()), 0);
    AllowReadsBelow(data);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadSound(data + "/Sound/out.ogg", 0));
    EXPECT_FALSE(TakeSoundLoad(LoadSoundAhead(data + "/Sound/out.ogg", 0, SoundKind::Effect)));
    const std::string said = testing::internal::GetCapturedStderr();
    AllowReadsAnywhere();
    EXPECT_NE(said.find("lies outside the game's folders"), std::string::npos) << said;
}

// The main thread's decoding and converting give up, with nothing made and nothing said, once the
// program is asked to quit: a quit during the loading never waits for a sound.
TEST_F(AudioTest, DecodingOnTheMainThreadGivesUpOnceTheProgramIsToQuit) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("fx.ogg"), testsupport::OggSilence(9));
    testsupport::WriteFileBytes(dir.file("fx.wav"), MakeWav(8000, 1, 16, 8000));
    const TSoundPtr sound = LoadSound(dir.file("fx.wav"), 0);
    ASSERT_TRUE(sound);
    InjectQuit();
    testing::internal::CaptureStderr();
    for (const char* name : {"fx.ogg", "fx.wav"}) EXPECT_FALSE(LoadAudioSample(dir.file(name))) << name;
    EXPECT_FALSE(CueSound(sound));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ResetInput();
    for (const char* name : {"fx.ogg", "fx.wav"}) EXPECT_TRUE(LoadAudioSample(dir.file(name))) << name;
    EXPECT_TRUE(CueSound(sound));
}

}  // namespace
