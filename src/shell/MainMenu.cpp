/*
 * Runs the home screen: Start prepares the device, the switch pictures, music and ads, while
 * Update handles the back key and turns the fan. The settings and exit panels open through PopOpen
 * and close through ClosePanels, which set and clear the shared isActivePanel flag that Update
 * reads to choose between them. Rating and starting afresh are handed to ParentsGate, which acts
 * later, once the hold is complete. Playing stores a target index for LoadingScene and then
 * requests the loading scene.
 */
#include "shell/MainMenu.h"

#include "ads/MobAdsNetwork.h"
#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/save/WorldSaver.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "shell/LoadingScene.h"
#include "shell/ParentsGate.h"

namespace clover {

namespace {
// Held by the World through Shared rather than by the component, so the flag does not go away with
// one MainMenu object.
struct MenuPanels {
    bool isActivePanel = false;
};

void SetSprite(const Ref<Image>& image, const SpriteRef& sprite) {
    if (Image* i = image.Get()) i->sprite = sprite;
}
}  // namespace

bool& MainMenu::isActivePanel(World& world) {
    return world.Shared<MenuPanels>().isActivePanel;
}

void MainMenu::Describe(TypeBuilder<MainMenu>& b) {
    b.Field("exitPanel", &MainMenu::exitPanel)
        .Field("settingPanel", &MainMenu::settingPanel)
        .Field("privecyPanel", &MainMenu::privecyPanel)
        .Field("musicBtn", &MainMenu::musicBtn)
        .Field("soundBtn", &MainMenu::soundBtn)
        .Field("vibrateBtn", &MainMenu::vibrateBtn)
        .Field("on", &MainMenu::on)
        .Field("off", &MainMenu::off)
        .Field("soundOn", &MainMenu::soundOn)
        .Field("soundOff", &MainMenu::soundOff)
        .Field("vibrateOn", &MainMenu::vibrateOn)
        .Field("vibrateOff", &MainMenu::vibrateOff)
        .Field("fan", &MainMenu::fan)
        .Field("parentsGate", &MainMenu::parentsGate)
        .Field("storeHost", &MainMenu::storeHost)
        .Field("packageId", &MainMenu::packageId)
        .Op("PlayBtnClicked", &MainMenu::PlayBtnClicked)
        .Op("SettingBtnClicked", &MainMenu::SettingBtnClicked)
        .Op("SoundMusicBtnClicked", &MainMenu::SoundMusicBtnClicked)
        .Op("ClosePanels", &MainMenu::ClosePanels)
        .Op("ExitYesBtn", &MainMenu::ExitYesBtn)
        .Op("ExitNoBtn", &MainMenu::ExitNoBtn)
        .Op("RateBtnClicked", &MainMenu::RateBtnClicked)
        .Op("PolicyBtnClicked", &MainMenu::PolicyBtnClicked)
        .Op("StartAfreshBtnClicked", &MainMenu::StartAfreshBtnClicked)
        .Op("LoadScene", &MainMenu::LoadScene);
}

void MainMenu::Start() {
    World& w = world();
    if (Device* device = w.GetService<Device>()) {
        device->SetScreenSleep(false);  // never sleeps
        device->SetMultiTouch(false);
    }
    // Reads the audio state before PropellerWings is started below, so the music picture shows
    // whether entry 0 was already playing at this point.
    ShowSwitches();
    if (AudioManager* audio = AudioManager::Instance(w)) audio->Play("PropellerWings");
    if (SettingsStore* settings = w.GetService<SettingsStore>()) {
        // Consent is granted on every start, without asking.
        settings->SetInt(MobAdsNetwork::kConsentKey, 1);
        // Saved before InitializeAds is reached, so the stored consent is in place when the ads
        // start.
        settings->Save();
    }
    MobAdsNetwork* ads = MobAdsNetwork::Instance(w);
    if (ads && !ads->initialized) ads->InitializeAds();
}

void MainMenu::ShowSwitches() {
    AudioManager* audio = AudioManager::Instance(world());
    if (!audio) return;
    SetSprite(musicBtn, audio->IsEntryPlaying(0) ? on : off);
    // The two flags run opposite ways: isSoundMute true picks the off picture, canVibrate true
    // picks the on picture.
    SetSprite(soundBtn, audio->isSoundMute ? Picture(soundOff, off) : Picture(soundOn, on));
    SetSprite(vibrateBtn, audio->canVibrate ? Picture(vibrateOn, on) : Picture(vibrateOff, off));
}

void MainMenu::Update() {
    Input* input = world().GetService<Input>();
    if (input && input->backWentDown()) {
        ParentsGate* gate = parentsGate.Get();
        GameObject* policy = privecyPanel.Get();
        // Back undoes one layer per press. An active gate takes the press and leaves the panel
        // behind it open; with the policy panel showing, nothing happens here; otherwise an open
        // panel closes, or the exit panel opens when none is.
        if (gate && gate->gameObject().activeInHierarchy()) {
            gate->Close();  // the gate is a step in front of the panels: back leaves it first
        } else if (!(policy && policy->activeInHierarchy())) {
            if (isActivePanel(world()))
                ClosePanels();
            else
                OpenExitPanel();
        }
    }
    if (GameObject* f = fan.Get()) {
        Transform& t = f->transform();
        // The step is per frame, not per second: at 60 frames a second the fan turns 300 degrees a
        // second.
        t.SetLocalRotationZ(t.localRotationZ() - 5);
    }
}

void MainMenu::PopOpen(GameObject& panel) {
    // Child 1 is the second child, since indices start at 0. Without it the panel still opens,
    // only with no pop.
    Transform* box = panel.transform().GetChild(1);
    // Flattened before the panel becomes active, so the box is not seen at full height before the
    // tween begins.
    if (box) box->SetLocalScale(Vec3{1, 0, 0});
    isActivePanel(world()) = true;
    panel.SetActive(true);
    if (Tweens* tweens = world().GetService<Tweens>(); tweens && box)
        tweens->ScaleY(*box, 1, kPopSeconds).SetEase(Ease::InOutBack);
    Click();
}

void MainMenu::OpenExitPanel() {
    if (GameObject* p = exitPanel.Get()) PopOpen(*p);
}

void MainMenu::SettingBtnClicked() {
    if (GameObject* p = settingPanel.Get()) PopOpen(*p);
}

void MainMenu::ClosePanels() {
    // Clears the flag and hides both panels whichever was open, so callers need not know which it
    // is. The policy panel is not touched, and never sets the flag.
    isActivePanel(world()) = false;
    if (GameObject* p = settingPanel.Get()) p->SetActive(false);
    if (GameObject* p = exitPanel.Get()) p->SetActive(false);
    Click();
}

void MainMenu::ExitYesBtn() {
    if (Device* device = world().GetService<Device>()) device->Quit();
}

void MainMenu::ExitNoBtn() {
    ClosePanels();
}

void MainMenu::Click() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->PlaySingleShot("Clicked");
}

// Each branch flips one switch and its picture together. An index outside 1 to 3 flips nothing,
// but the switches are still remembered and the click still plays.
void MainMenu::SoundMusicBtnClicked(int ind) {
    AudioManager* audio = AudioManager::Instance(world());
    if (!audio) return;
    if (ind == 3) {
        if (!audio->canVibrate) {
            SetSprite(vibrateBtn, Picture(vibrateOn, on));
            audio->canVibrate = true;
            audio->Vibrate();  // a sample of what was switched on
        } else {
            SetSprite(vibrateBtn, Picture(vibrateOff, off));
            audio->canVibrate = false;
        }
    } else if (ind == 2) {
        if (!audio->isSoundMute) {
            SetSprite(soundBtn, Picture(soundOff, off));
            audio->isSoundMute = true;
            audio->KillAllSounds();
        } else {
            SetSprite(soundBtn, Picture(soundOn, on));
            audio->isSoundMute = false;
        }
    } else if (ind == 1) {
        // The player itself is asked, not a flag kept here, so the toggle starts from what entry 0
        // is really doing.
        if (audio->IsEntryPlaying(0)) {
            SetSprite(musicBtn, off);
            audio->BgController(false);
        } else {
            SetSprite(musicBtn, on);
            audio->BgController(true);
        }
    }
    // Must follow the branches, so that the values remembered are the new ones.
    audio->RememberSwitches();
    Click();
}

std::string MainMenu::StoreLink() const {
    // The path brings its own leading slash, so storeHost must not end with one.
    return storeHost + "/store/apps/details?id=" + packageId;
}

void MainMenu::RateBtnClicked() {
    Click();
    if (ParentsGate* gate = parentsGate.Get())
        gate->Ask(StoreLink());
    else
        world().log().Error("MainMenu: no parents' gate; the store link stays closed");
}

void MainMenu::StartAfreshBtnClicked() {
    Click();
    ParentsGate* gate = parentsGate.Get();
    if (!gate) {
        world().log().Error("MainMenu: no parents' gate; every place stays as it is");
        return;
    }
    World& w = world();
    // The action runs in a later frame, from the gate's Update. It captures the World and not this
    // menu, so it stays usable without the component, but the World must outlive it. Happy plays
    // only when StartAfresh returns true.
    gate->AskThen([&w] {
        WorldSaver* saver = w.GetService<WorldSaver>();
        if (saver && saver->StartAfresh())
            if (AudioManager* audio = AudioManager::Instance(w)) audio->PlaySingleShot("Happy");
    });
}

void MainMenu::PolicyBtnClicked() {
    Click();
    if (GameObject* p = privecyPanel.Get()) p->SetActive(true);
}

void MainMenu::PlayBtnClicked() {
    LoadScene();
}

void MainMenu::LoadScene() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("PlayBtn");
    // Written before the request because the loading scene opens whatever index is stored here:
    // scene 1 loads first, then scene 2.
    LoadingScene::sceneInd(world()) = kPlayTarget;
    world().RequestScene(LoadingScene::kBuildIndex);
}

}  // namespace clover
