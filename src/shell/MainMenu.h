#pragma once
// The home screen: keeps the screen awake, one touch at a time, grants the advertising consent and
// starts the advertising service; play (through the loading screen to build index 2), the settings
// panel with the music, sound and vibration switches, the exit panel on the back key, rate and
// privacy. The switches show the sound service's state, which it keeps between runs.
// The store link first passes the parents' gate.

#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Image;
class ParentsGate;

class MainMenu : public Component {
  public:
    static constexpr int kPlayTarget = 2;
    static constexpr float kPopSeconds = 0.5f;

    Ref<GameObject> exitPanel;     // child 1 is the box that pops open
    Ref<GameObject> settingPanel;  // child 1 is the box that pops open
    Ref<GameObject> privecyPanel;
    Ref<Image> musicBtn;
    Ref<Image> soundBtn;
    Ref<Image> vibrateBtn;
    SpriteRef on;
    SpriteRef off;
    // The sound and vibration switches have pictures of their own; empty: `on` and `off`.
    SpriteRef soundOn;
    SpriteRef soundOff;
    SpriteRef vibrateOn;
    SpriteRef vibrateOff;
    Ref<GameObject> fan;
    Ref<ParentsGate> parentsGate;
    // The store's web page of the game: storeHost + "/store/apps/details?id=" + packageId.
    std::string storeHost = "https://play.google.com";
    std::string packageId = "com.cloverfarm.pretendplay";

    // The settings panel or the exit panel is open; false at launch, kept across menu visits.
    static bool& isActivePanel(World& world);

    static void Describe(TypeBuilder<MainMenu>& b);
    void Start() override;
    void Update() override;

    void PlayBtnClicked();
    void SettingBtnClicked();
    // 1 music, 2 sound effects, 3 vibration.
    void SoundMusicBtnClicked(int ind);
    void ClosePanels();
    void ExitYesBtn();
    void ExitNoBtn();
    void RateBtnClicked();
    void PolicyBtnClicked();
    // Behind the parents' gate: every place forgets what the child made there.
    void StartAfreshBtnClicked();
    void LoadScene();

    std::string StoreLink() const;

  private:
    const SpriteRef& Picture(const SpriteRef& own, const SpriteRef& shared) const {
        return own ? own : shared;
    }
    void ShowSwitches();
    void OpenExitPanel();
    void PopOpen(GameObject& panel);
    void Click();
};

}  // namespace clover
