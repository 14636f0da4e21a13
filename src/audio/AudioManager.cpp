/*
 * Gives the authored sounds an AudioSource each and answers requests by name or index through
 * them. Awake has to run first: it claims the world's single live slot, creates the sources and
 * then applies the saved switches. isSoundMute holds back only Play and PlaySingleShot. The music,
 * entry 0, is driven by BgController and has no flag, so whether it is on is read from its source.
 */
#include "audio/AudioManager.h"

#include "engine/device/SettingsStore.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace clover {

namespace {
// Held by the world and not in a static, so the live service is looked up per world.
struct LiveAudioManager {
    Ref<AudioManager> instance;
};
}  // namespace

void AudioManager::Describe(TypeBuilder<AudioManager>& b) {
    b.Field("sounds", &AudioManager::sounds)
        .Field("isSoundMute", &AudioManager::isSoundMute)
        .Field("canVibrate", &AudioManager::canVibrate)
        .Op("Play", &AudioManager::Play)
        .Op("PlaySingleShot", &AudioManager::PlaySingleShot)
        .Op("Stop", &AudioManager::Stop)
        .Op("BgController", &AudioManager::BgController)
        .Op("KillAllSounds", &AudioManager::KillAllSounds)
        .Op("Vibrate", &AudioManager::Vibrate);
}

AudioManager* AudioManager::Instance(World& world) {
    return world.Shared<LiveAudioManager>().instance.Get();
}

void AudioManager::Awake() {
    Ref<AudioManager>& live = world().Shared<LiveAudioManager>().instance;
    if (live && live.Get() != this) {
        // The earlier service stays in charge, with its switches and its sounds; this copy never
        // takes part.
        gameObject().SetActive(false);
        world().Destroy(gameObject());
        return;
    }
    live = Ref<AudioManager>(this);
    world().DontDestroyOnLoad(gameObject());
    for (Sound& s : sounds) {
        AudioSource* source = gameObject().AddComponent<AudioSource>();
        // The entry stays in the list without a source; later requests for it do nothing.
        if (!source) continue;
        // Off while the source is being filled in; the authored flag is copied last, and the start
        // is made by the Play call below.
        source->playOnAwake = false;
        source->clip = s.clip;
        source->volume = s.volum;
        source->loop = s.loop;
        s.source = Ref<AudioSource>(source);
        source->playOnAwake = s.playOnAwake;
        // Music and other play-on-creation sounds start whatever the mute switch says.
        if (s.playOnAwake) source->Play();
    }
    // The menu's switches as a parent last left them, in this run or an earlier one.
    if (SettingsStore* settings = world().GetService<SettingsStore>()) {
        // Only a stored 1 changes anything; other values leave the authored settings. This has to
        // follow the loop, because BgController needs entry 0's source and has to stop music the
        // loop may just have started.
        if (settings->GetInt(kSoundOffKey) == 1) isSoundMute = true;
        if (settings->GetInt(kVibrationOffKey) == 1) canVibrate = false;
        if (settings->GetInt(kMusicOffKey) == 1) BgController(false);
    }
}

void AudioManager::RememberSwitches() {
    SettingsStore* settings = world().GetService<SettingsStore>();
    if (!settings) return;
    // The music's value comes from whether entry 0 plays right now, so call this after
    // BgController. With music stopped, sounds on and vibration off, the three values are 1, 0 and
    // 1.
    settings->SetInt(kMusicOffKey, IsEntryPlaying(0) ? 0 : 1);
    settings->SetInt(kSoundOffKey, isSoundMute ? 1 : 0);
    settings->SetInt(kVibrationOffKey, canVibrate ? 0 : 1);
    settings->Save();
}

Sound* AudioManager::Lookup(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    world().log().Error("Sound {} not found", name);
    return nullptr;
}

void AudioManager::Play(std::string name) {
    // The lookup comes before the mute check, so an unknown name is logged even while muted. A
    // sound already playing goes on without a restart.
    Sound* s = Lookup(name);
    if (!s || isSoundMute || !s->source || s->source->isPlaying()) return;
    s->source->Play();
}

void AudioManager::PlaySingleShot(std::string name) {
    Sound* s = Lookup(name);
    if (!s || isSoundMute || !s->source || s->source->isPlaying()) return;
    s->source->PlayOneShot(s->clip);
}

void AudioManager::Stop(std::string name) {
    Sound* s = Lookup(name);
    if (s && s->source) s->source->Stop();
}

void AudioManager::BgController(bool play) {
    if (sounds.empty() || !sounds[0].source) return;
    if (play) {
        sounds[0].source->Play();
    } else {
        sounds[0].source->Stop();
    }
}

void AudioManager::KillAllSounds() {
    // No sound started less than 0 seconds ago, so none is spared.
    KillAllSoundsSparing(0);
}

void AudioManager::KillAllSoundsSparing(double seconds) {
    // Starts at 1 to leave the music alone.
    for (size_t i = 1; i < sounds.size(); ++i)
        if (sounds[i].source) sounds[i].source->StopSparing(seconds);
}

void AudioManager::Vibrate() {
    if (!canVibrate) return;
    if (Device* device = world().GetService<Device>()) device->Vibrate();
}

bool AudioManager::IsEntryPlaying(size_t index) const {
    return index < sounds.size() && sounds[index].source && sounds[index].source->isPlaying();
}

}  // namespace clover
