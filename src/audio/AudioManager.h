#pragma once
// The named-sound service: every sound of the game is played, shot or stopped by name here. One
// live instance for the whole run; it survives scene changes, and a copy made by a later scene
// destroys itself at creation. Entry 0 of `sounds` is the background music; entry 13 is the one the
// barn's milking point looks at.

#include <string>
#include <vector>

#include "audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class AudioManager : public Component {
  public:
    std::vector<Sound> sounds;
    bool isSoundMute = false;  // play requests by name are dropped
    bool canVibrate = true;

    // The settings store's keys for the menu's switches, 1 when switched off. Parents who muted the
    // music expect it to stay muted at the next start.
    static constexpr const char* kMusicOffKey = "MusicOff";
    static constexpr const char* kSoundOffKey = "SoundOff";
    static constexpr const char* kVibrationOffKey = "VibrationOff";

    static void Describe(TypeBuilder<AudioManager>& b);

    // The live service of this world, or nullptr before the first one is created.
    static AudioManager* Instance(World& world);

    void Awake() override;

    // Starts the named sound unless muted or already playing.
    void Play(std::string name);
    // The named sound's clip once, overlapping, unless muted or its source already plays.
    void PlaySingleShot(std::string name);
    // Stops the named sound, muted or not.
    void Stop(std::string name);
    // Starts or stops the music (entry 0); the mute switch does not apply.
    void BgController(bool play);
    // Stops every sound but the music.
    void KillAllSounds();
    // The same at a change of scene: every looping sound stops at once, but a sound played once
    // that started less than `seconds` ago (the button that was just pressed) is heard to its end.
    void KillAllSoundsSparing(double seconds);
    static constexpr double kSceneChangeSpareSeconds = 0.5;
    void Vibrate();
    // Writes the three switches to the settings store, for this run and the next ones.
    void RememberSwitches();

    // Whether entry `index`'s source is playing (the menu's music switch, the milking point).
    bool IsEntryPlaying(size_t index) const;

  private:
    // The first entry with this exact name; an error line when there is none.
    Sound* Lookup(const std::string& name);
};

}  // namespace clover
