/*
 * Connects the game to the engine in two steps that share no state. One hands the type registry a
 * flat list of component classes, each paired with a name; the other passes a loaded project on to
 * the item rules, which accept it or explain the refusal. A new component type needs both its
 * include and its own Add call here.
 */
#include "game/GameTypes.h"

#include "ads/AdsCallingDemo.h"
#include "ads/MobAdsNetwork.h"
#include "audio/AudioManager.h"
#include "characters/BedColliderController.h"
#include "characters/ChairColliderController.h"
#include "characters/CharacterController.h"
#include "characters/CharacterIcon.h"
#include "characters/DressController.h"
#include "characters/DummyClothsColiderController.h"
#include "characters/ItemPickController.h"
#include "characters/PanelGridLayout.h"
#include "engine/core/TypeRegistry.h"
#include "items/BackToMyPosition.h"
#include "items/BinColliderHandler.h"
#include "items/BoxCollisionHandler.h"
#include "items/DragAndDropBrimlo.h"
#include "items/FridgeColliderController.h"
#include "items/GroundDetect.h"
#include "items/GroundLimits.h"
#include "items/ItemCategories.h"
#include "items/NotGround.h"
#include "items/ShelfColliderController.h"
#include "locations/barn/BarnIndoor.h"
#include "locations/barn/BeltMoving.h"
#include "locations/barn/CowCollision.h"
#include "locations/barn/EggCollisionHandling.h"
#include "locations/barn/HenEggsController.h"
#include "locations/barn/HoneyShedController.h"
#include "locations/barn/ShutterGateSwitch.h"
#include "locations/barn/WeightMachine.h"
#include "locations/farm/FarmingView.h"
#include "locations/farm/PlantManager.h"
#include "locations/farm/SeedMachine.h"
#include "locations/farm/SeedManager.h"
#include "locations/farm/WaterCanController.h"
#include "locations/home/CookingHandler.h"
#include "locations/home/HearthGuard.h"
#include "locations/home/HomeInterior.h"
#include "locations/home/ShowerHead.h"
#include "locations/town/BreadMaker.h"
#include "locations/town/BusRide.h"
#include "locations/town/JuiceHandler.h"
#include "locations/town/MoveLeftRight.h"
#include "locations/town/RotateBusTyres.h"
#include "locations/town/SelectionScene.h"
#include "locations/town/ShopScene.h"
#include "shell/LoadScene.h"
#include "shell/LoadingScene.h"
#include "shell/MainMenu.h"
#include "shell/ParentsGate.h"
#include "shell/PrivacyPolicy.h"
#include "shell/SplashScreen.h"
#include "widgets/AnimalVoice.h"
#include "widgets/BlinkingEffect.h"
#include "widgets/ButtonEffect.h"
#include "widgets/ChangeSpriteOnClick.h"
#include "widgets/CustumSpriteAnimation.h"
#include "widgets/DoorHandler.h"
#include "widgets/EnableDisableSpriteOnClick.h"
#include "widgets/MyButton.h"
#include "widgets/SwitchSpriteOnClick.h"
#include "widgets/VimbleMoveHelper.h"
#include "widgets/VimbleRotateHelper.h"
#include "widgets/VimbleScaleHelper.h"

namespace clover {

// The class and the string are separate arguments, so the compiler cannot check that they agree.
// In every call the string is the class name letter for letter, and renaming a class would leave
// its string behind. Helpers that are not components, such as BeltRide, and the plain interface
// CarryReaction have no entry.
void RegisterGameTypes(TypeRegistry& registry) {
    // DragAndDropBrimlo reaches this through AudioManager::Instance and tests the result for null,
    // so picking up and dropping work without sound when a world has none.
    registry.Add<AudioManager>("AudioManager");
    registry.Add<MobAdsNetwork>("MobAdsNetwork");
    registry.Add<AdsCallingDemo>("AdsCallingDemo");
    registry.Add<SplashScreen>("SplashScreen");
    registry.Add<LoadScene>("LoadScene");
    registry.Add<LoadingScene>("LoadingScene");
    registry.Add<MainMenu>("MainMenu");
    registry.Add<PrivacyPolicy>("PrivacyPolicy");
    registry.Add<ParentsGate>("ParentsGate");
    // PlaceKeeping takes the area for loose items from this component's two corners; when it or
    // either corner is absent, the loose rule comes back empty.
    registry.Add<GroundLimits>("GroundLimits");
    registry.Add<NotGround>("NotGround");
    registry.Add<BarnIndoor>("BarnIndoor");
    registry.Add<AnimalVoice>("AnimalVoice");
    registry.Add<ShutterGateSwitch>("ShutterGateSwitch");
    registry.Add<BeltMoving>("BeltMoving");
    registry.Add<CowCollision>("CowCollision");
    registry.Add<HenEggsController>("HenEggsController");
    registry.Add<EggCollisionHandling>("EggCollisionHandling");
    // PlaceKeeping::IsPlace treats a world as a place exactly when this type can be found in it.
    // BackToMyPosition and BoxCollisionHandler look it up once, in Awake, and do nothing on a
    // trigger when they found none.
    registry.Add<DragAndDropBrimlo>("DragAndDropBrimlo");
    // The mark of an item: the pick-up code follows the pointer only with objects that have this,
    // a Collider2D and a Body2D, and PlaceKeeping keeps the place of objects that carry it.
    registry.Add<GroundDetect>("GroundDetect");
    // Picking an item up from a shelf or a fridge clears that holder's isBusy flag and makes its
    // collider solid again.
    registry.Add<ShelfColliderController>("ShelfColliderController");
    registry.Add<FridgeColliderController>("FridgeColliderController");
    registry.Add<CharacterController>("CharacterController");
    registry.Add<ChairColliderController>("ChairColliderController");
    registry.Add<BedColliderController>("BedColliderController");
    registry.Add<CharacterIcon>("CharacterIcon");
    registry.Add<DressController>("DressController");
    registry.Add<DummyClothsColiderController>("DummyClothsColiderController");
    registry.Add<ItemPickController>("ItemPickController");
    registry.Add<PanelGridLayout>("PanelGridLayout");
    registry.Add<MyButton>("MyButton");
    registry.Add<ButtonEffect>("ButtonEffect");
    registry.Add<VimbleMoveHelper>("VimbleMoveHelper");
    registry.Add<VimbleRotateHelper>("VimbleRotateHelper");
    registry.Add<VimbleScaleHelper>("VimbleScaleHelper");
    // The unusual spelling belongs to the class name too, so correcting only the string would
    // break the match between them.
    registry.Add<CustumSpriteAnimation>("CustumSpriteAnimation");
    registry.Add<BlinkingEffect>("BlinkingEffect");
    registry.Add<ChangeSpriteOnClick>("ChangeSpriteOnClick");
    registry.Add<SwitchSpriteOnClick>("SwitchSpriteOnClick");
    registry.Add<EnableDisableSpriteOnClick>("EnableDisableSpriteOnClick");
    registry.Add<DoorHandler>("DoorHandler");
    registry.Add<HomeInterior>("HomeInterior");
    registry.Add<CookingHandler>("CookingHandler");
    registry.Add<ShowerHead>("ShowerHead");
    registry.Add<HearthGuard>("HearthGuard");
    // A pure marker: its Describe adds no fields or operations, yet it is registered like the
    // others.
    registry.Add<BinColliderHandler>("BinColliderHandler");
    registry.Add<FarmingView>("FarmingView");
    registry.Add<WaterCanController>("WaterCanController");
    registry.Add<SeedManager>("SeedManager");
    registry.Add<SeedMachine>("SeedMachine");
    registry.Add<PlantManager>("PlantManager");
    // Besides its two fields it describes two operations, CheckMyChildLayers and Update_Z_Index,
    // which the box also calls itself when an item's slide ends.
    registry.Add<BoxCollisionHandler>("BoxCollisionHandler");
    // All five fields are described, but Awake overwrites drag and myCollider, and also
    // myObjPosition when myObject is set, so values given earlier for those do not last.
    registry.Add<BackToMyPosition>("BackToMyPosition");
    // The honey shed and the shop.
    registry.Add<HoneyShedController>("HoneyShedController");
    registry.Add<WeightMachine>("WeightMachine");
    registry.Add<ShopScene>("ShopScene");
    registry.Add<BreadMaker>("BreadMaker");
    registry.Add<JuiceHandler>("JuiceHandler");
    registry.Add<MoveLeftRight>("MoveLeftRight");
    registry.Add<SelectionScene>("SelectionScene");
    registry.Add<RotateBusTyres>("RotateBusTyres");
    registry.Add<BusRide>("BusRide");
}

bool CheckGameProject(const Project& project, const std::string& fileName, std::string& error) {
    // The result and the error text are passed back as they come. The item code relies on layer
    // constants from ItemCategories, for example the mask of the pick-up ray and the layer given
    // to an item taken out of a hand, so a project with other layers would upset picking up.
    return ItemCategories::CheckLayerNames(project, fileName, error);
}

}  // namespace clover
