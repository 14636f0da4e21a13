#include "characters/PanelGridLayout.h"

namespace clover {

void PanelGridLayout::Update() {
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        Vec2 place = firstPlace + step * static_cast<float>(i);
        Vec3 now = child->localPosition();
        // Written only when it differs, so resting children do not count as moved.
        if (now.x != place.x || now.y != place.y)
            child->SetLocalPosition(Vec3{place.x, place.y, now.z});
    }
}

}  // namespace clover
