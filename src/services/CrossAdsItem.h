// One icon of the cross-promotion popup, and the record of the promoted game it stands for.
#pragma once
#include <optional>
#include <string>

#include "engine/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

/// One promoted game of the cross-promotion document.
struct CrossAdsData {
    std::string Name;          ///< the game's name; also the stem of its icon file name
    std::string BundleId;      ///< its application identifier in the store
    std::string LinkIconGame;  ///< web address of its icon (PNG)
    int Position = 0;          ///< 1: belongs to the list of slot 0; anything else: to the other slots' list
    /// Not part of the document: the sprite key of the loaded icon, empty while there is none.
    std::string IconGame;
};

/// Sits on the item's object next to an eng::Button (handler "Click_GoToStore").
class CrossAdsItem : public eng::Component {
  public:
    /// Name of the caption's object under the item.
    static constexpr const char* kCaptionName = "CrossAdsItemName";

    eng::Image* iconGame = nullptr;
    /// The game's name under its icon (may be missing).
    eng::Text* caption = nullptr;
    std::optional<CrossAdsData> crossAdsData;
    int position = -1;

    /// Keeps the game and its slot, shows the game's icon at its native size and its name under it.
    void Setup(const CrossAdsData& data, int position);
    /// What the caption says for `data`: its name from the document, or "Free game" in the device
    /// language when the document gives none.
    std::string CaptionText(const CrossAdsData& data) const;
    /// Sends the player to the game's store page through the controller.
    void Click_GoToStore();
};

}  // namespace game
