// One set of ad settings: the app and ad unit identifiers, which formats are used, banner size and place.
#pragma once
#include <string>

#include "engine/Json.h"
#include "services/AdTypes.h"

namespace game {

NLOHMANN_JSON_SERIALIZE_ENUM(AdSize, {{AdSize::SmartBanner, "SmartBanner"},
                                      {AdSize::Banner, "Banner"},
                                      {AdSize::MediumRectangle, "MediumRectangle"},
                                      {AdSize::Leaderboard, "Leaderboard"},
                                      {AdSize::AnchoredAdaptive, "AnchoredAdaptive"}})
NLOHMANN_JSON_SERIALIZE_ENUM(AdPosition, {{AdPosition::Bottom, "Bottom"},
                                          {AdPosition::Top, "Top"},
                                          {AdPosition::TopLeft, "TopLeft"},
                                          {AdPosition::TopRight, "TopRight"},
                                          {AdPosition::BottomLeft, "BottomLeft"},
                                          {AdPosition::BottomRight, "BottomRight"},
                                          {AdPosition::Center, "Center"}})

struct AdmobInfor {
    std::string AdmobAppId;
    std::string AdmobBannerId;
    std::string AdmobFullId;
    std::string AdmobVideoId;
    bool IsUseBanner = true;
    bool IsUseFull = true;
    bool IsUseVideo = true;
    /// Kept for the settings file; a banner request works out its own adaptive size.
    AdSize BannerSize = AdSize::SmartBanner;
    AdPosition BannerPosition = AdPosition::Bottom;
};
BW_JSON_RECORD(AdmobInfor, AdmobAppId, AdmobBannerId, AdmobFullId, AdmobVideoId, IsUseBanner, IsUseFull,
               IsUseVideo, BannerSize, BannerPosition)

}  // namespace game
