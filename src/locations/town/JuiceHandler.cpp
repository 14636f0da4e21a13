/*
 * Fills a juice glass while it is held over a drum. DraggedOver turns entering or leaving a drum
 * into the item's juiceWorkingStart flag, and Work reads that flag to start the fill or freeze it.
 * The flag therefore has to be set before Work runs, and it is cleared again when a fill
 * completes.
 */
#include "locations/town/JuiceHandler.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/GroundDetect.h"
#include "locations/town/ShopScene.h"

namespace clover {

// A handler whose index is none of the glass's juices (another glass) is no drum.
void JuiceHandler::DraggedOver(GroundDetect& item, GameObject& other, bool entering) {
    const JuiceHandler* drum = other.GetComponent<JuiceHandler>();
    if (!drum || item.gameObject().name().find("JuiceGlass") == std::string::npos) return;
    if (drum->myIndex < 0 || drum->myIndex >= static_cast<int>(glassJuiceLayers.size())) return;
    // Drops repeats: entering during a fill does not restart it, and leaving after it has ended
    // does nothing.
    if (entering == item.juiceWorkingStart) return;
    item.juiceWorkingStart = entering;
    item.JuiceLayerWorking(drum->myIndex);
}

void JuiceHandler::Work(GroundDetect& item, int index) {
    Transform* first = item.transform().GetChild(0);
    Image* layer = first ? first->gameObject().GetComponent<Image>() : nullptr;
    Tweens* tweens = world().GetService<Tweens>();
    if (!layer || !tweens) return;
    layer->SetEnabled(true);
    if (!item.juiceWorkingStart) {
        tweens->Kill(*layer);
        return;
    }
    if (index < 0 || index >= static_cast<int>(glassJuiceLayers.size())) {
        item.juiceWorkingStart = false;
        return;
    }
    // The same juice goes on from where it is; another juice starts from empty.
    if (index != LayerIndexOf(layer->sprite)) layer->fillAmount = 0;
    layer->sprite = glassJuiceLayers[static_cast<size_t>(index)];
    if (ShopScene* shop = world().FindObjectOfType<ShopScene>()) shop->JuiceDrumClicked(index);
    Ref<GroundDetect> self(&item);
    // Takes 2.2 s from any level, so a glass resumed at half rises at half the speed.
    tweens->Fill(*layer, 1.0f, 2.2f).OnComplete([self] {
        if (GroundDetect* g = self.Get()) g->juiceWorkingStart = false;
    });
}

}  // namespace clover
