#include "engine/media/AppSound.h"

#include "engine/basics/AppTime.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "engine/data/Settings.h"
#include "engine/basics/Basics.h"
#include "engine/media/SoundManager.h"

TAppSoundPtr CreateAppSound(const std::string& url, int isLooped, int isMusic) {
    auto s = std::make_shared<TAppSound>();
    s->url = url;
    s->isLooped = isLooped;
    s->isMusic = isMusic;
    s->Load();
    return s;
}

TAppSoundPtr TAppSound::Copy() {
    // Shares the decoded sound and keeps its state; no channel, id, url or play limit of its own.
    auto c = std::make_shared<TAppSound>(*this);
    c->chn = nullptr;
    c->id = 0;
    c->url.clear();
    c->LastTime = 0;
    c->TimeInterwal = 0;
    return c;
}

void TAppSound::LoadingDemand() {
    if (isLoadedOnDemand && !isLoaded) Load();
}

void TAppSound::Free() {
    snd = nullptr;
    pending = nullptr;
    if (chn && ChannelPlaying(chn)) {
        StopChannel(chn);
        chn = nullptr;
    }
    isLoaded = 0;
}

void TAppSound::Load() {
    if (isLoaded) return;
    isLoaded = 1;  // also when the file fails: not retried until Reload
    const FileBeingRead reading(url);
    const TSoundLoadPtr ahead = std::move(pending);
    pending = nullptr;
    bool refused = false;
    snd = ahead ? TakeSoundLoad(ahead, &refused) : LoadSound(ConvertAppPath(url), Flags(), Kind(), &refused);
    SoundTime = SoundLengthMs(snd);
    // A sound refused for what it would cost has had its line, which says the limit it passed.
    if (!snd && !refused) Warning("Can't load sound! Url = " + url, Here());
}

void TAppSound::Reload() {
    Free();
    Load();
}

void TAppSound::LoadAhead() {
    if (isLoaded) {
        ConvertSoundAhead(snd);
    } else if (!pending) {
        const FileBeingRead reading(url);
        pending = LoadSoundAhead(ConvertAppPath(url), Flags(), Kind());
    }
}

bool TAppSound::ReadyToPlay() const { return isLoaded ? !SoundConvertingAhead(snd) : SoundLoadDone(pending); }

void TAppSound::PlayAsMusic(float, float, float) {
    // One loaded ahead is taken when the sound manager starts it.
    if (!isLoaded && !pending) Load();
    if (TAppSoundPtr self = weak_from_this().lock()) AppSoundManager::PlayMusic(self);
}

int TAppSound::Play(float vol, float target, float speed) {
    TAppSoundPtr copy = Copy();
    if (TimeInterwal != 0) {
        if (AppMilliSecs() < LastTime) return 0;
        LastTime = AppMilliSecs() + TimeInterwal;
    }
    copy->PlayNow(vol, target, speed);
    return 0;
}

void TAppSound::PlayNow(float vol, float target, float speed) {
    volSpeed = speed;
    Vol = vol;
    dVol = target == -1.0f ? vol : target;
    if (Vol == 0.0f && dVol == 0.0f) return;
    if (isMusic) {
        PlayAsMusic(vol, dVol, speed);
        return;
    }
    if (AppSettings::SoundVolume == 0.0f) return;
    // Only a sound held by a shared pointer can stand in the manager's list; one that could not
    // be listed would never be updated, so it is not started.
    TAppSoundPtr self = weak_from_this().lock();
    if (!self) return;
    TChannelPtr channel = CueSound(snd);
    if (!channel) return;
    chn = channel;
    SetChannelVolume(chn, Vol * AppSettings::SoundVolume);
    // The flags may come from the sound this one was copied from. A new channel is not paused,
    // unless the sound is muted: then it waits, cued, for UnMute (a muted sound left sounding
    // would also never leave the list, which does not update muted sounds).
    if (isMuted) {
        isPaused = 1;
    } else {
        isPaused = 0;
        ResumeChannel(chn);
    }
    AppSoundManager::AddSound(self);
}

void TAppSound::Hide(float speed) {
    dVol = 0.0f;
    volSpeed = speed;
}

void TAppSound::Stop() {
    isPaused = 0;
    if (chn && ChannelPlaying(chn)) StopChannel(chn);
}

void TAppSound::Pause() {
    if (!isPaused && chn && ChannelPlaying(chn)) {
        isPaused = 1;
        PauseChannel(chn);
    }
}

void TAppSound::Resume() {
    if (isPaused && chn) {
        ResumeChannel(chn);
        isPaused = 0;
    }
}

void TAppSound::Mute() {
    isMuted = 1;
    Pause();
}

void TAppSound::UnMute() {
    isMuted = 0;
    Resume();
}

void TAppSound::Update() {
    if (isMuted) return;
    if (!chn) {
        Destroy();
        return;
    }
    if (!ChannelPlaying(chn) && !isPaused) {  // ended or stopped; a paused one still fades
        Destroy();
        return;
    }
    MoveTowardTarget(Vol, dVol, volSpeed);
    SetChannelVolume(chn, Vol * AppSettings::SoundVolume);
    if (Vol == 0.0f && dVol == 0.0f) {
        StopChannel(chn);
        Destroy();
    }
}

void TAppSound::Destroy() {
    // The list may hold the last reference to this object: keep it alive to the end.
    TAppSoundPtr self = weak_from_this().lock();
    chn = nullptr;
    AppSoundManager::RemoveSound(this);
}
