// Centred row of the shown child slots.
#include "screens/SlotRow.h"

#include <vector>

#include "engine/UI.h"

namespace game {

// Spaces the active children that have a RectTransform evenly around x 0 on every late update,
// leaving their y alone.
void SlotRow::LateUpdate() {
    std::vector<eng::RectTransform*> shown;
    for (eng::GameObject* ch : gameObject()->children())
        if (ch->activeSelf())
            if (auto* rt = ch->GetComponent<eng::RectTransform>()) shown.push_back(rt);
    const float step = rightToLeft ? -spacing : spacing;
    // Three slots at 130 start at -130; right to left they start at +130.
    const float first = -0.5f * step * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0);
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->SetAnchoredPosition({first + step * static_cast<float>(i), shown[i]->anchoredPosition().y});
}

}  // namespace game
