// The home screen's daily button.
#include "screens/DailyHomeEntry.h"

#include "data/DailyPlay.h"
#include "data/DailyWords.h"
#include "data/PlayerStats.h"
#include "engine/GameObject.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "screens/ScreenServices.h"
#include "screens/TextOutline.h"
#include "services/ShareSheet.h"

namespace game {

void DailyHomeEntry::OnEnable() {
    // Back home, the next game the buttons start is Classic or Challenge again.
    DailyPlay::End();
    Refresh();
}

void DailyHomeEntry::Refresh() {
    const DailyDate today = DailyPlay::Today();
    SetLabelText(Caption, DailyWord(lang, "Daily") + "  " + ShortDate(lang, today.month, today.day));
    eng::Storage* s = world().storage();
    if (Tick) Tick->SetActive(s && PlayerStats::DailyResultOf(*s, today).has_value());
    // The first home screen after a missed day says so, once and kindly.
    if (const int lost = s ? PlayerStats::TakeLostStreak(*s, today) : 0; lost > 0) {
        s->Flush();
        ShareSheet::ShowNotice(world(), DailyWord(lang, "StreakLost", lost), kLostStreakNoticeSeconds);
    }
}

void DailyHomeEntry::BtnDaily() {
    ScreenServices::PlaySound("Tap");
    if (PanelDaily) PanelDaily->SetActive(true);
}

}  // namespace game
