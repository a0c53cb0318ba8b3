// The ads settings asset: test mode and the ad settings per platform, read from
// assets/data/ads_settings.json.
#pragma once
#include <string>

#include "engine/Json.h"
#include "services/AdsInfor.h"

namespace game {

struct ApiData {
    bool IsModeTest = false;
    AdsInfor AndroidInfor;
    AdsInfor IosInfor;
    AdsInfor AdmobTestInfor;

    /// Reads the asset; a missing or broken file is logged and gives the defaults.
    static ApiData Load(const std::string& path);
};
BW_JSON_RECORD(ApiData, IsModeTest, AndroidInfor, IosInfor, AdmobTestInfor)

}  // namespace game
