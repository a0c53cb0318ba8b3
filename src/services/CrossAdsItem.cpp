// One icon of the cross-promotion popup: its set-up and its tap.
#include "services/CrossAdsItem.h"

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "services/CrossAdsController.h"

namespace game {

// Fills one popup icon from a promoted game and hands taps on it to the controller. Setup keeps a
// copy of the record and the slot, which Click_GoToStore later passes to
// CrossAdsController::Instance, so a tap before Setup is logged and goes nowhere. A game without a
// name is captioned with a word in the device language.
void CrossAdsItem::Setup(const CrossAdsData& data, int slot) {
    crossAdsData = data;
    position = slot;
    if (iconGame) {
        iconGame->sprite = data.IconGame;
        const eng::SpriteInfo* info = world().sprites() ? world().sprites()->Find(data.IconGame) : nullptr;
        // An icon missing from the catalogue leaves the object's current size as it is.
        if (auto* rt = iconGame->gameObject()->GetComponent<eng::RectTransform>(); rt && info)
            rt->sizeDelta = {info->width, info->height};
    }
    if (caption) caption->text = CaptionText(data);
    eng::Log::Info("Setup item: " + data.Name + ", ID: " + data.BundleId +
                   ", LinkImage: " + data.LinkIconGame);
}

std::string CrossAdsItem::CaptionText(const CrossAdsData& data) const {
    if (!data.Name.empty()) return data.Name;
    // With no device, DeviceLang gets an empty language code.
    eng::IDevice* device = world().device();
    return Word(DeviceLang(device ? device->Language() : std::string()), "FreeGame");
}

void CrossAdsItem::Click_GoToStore() {
    if (!crossAdsData) {
        eng::Log::Error("Cross Ads Data is null. Can not go to store");
        return;
    }
    if (!CrossAdsController::Instance) {
        eng::Log::Warning("cross ads: no controller to open the store for " + crossAdsData->BundleId);
        return;
    }
    CrossAdsController::Instance->GoToStore(crossAdsData->BundleId, position);
}

}  // namespace game
