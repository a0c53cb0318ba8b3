// The ad settings of one platform (or of test mode): a wrapper around one AdmobInfor.
#pragma once
#include "engine/Json.h"
#include "services/AdmobInfor.h"

namespace game {

struct AdsInfor {
    AdmobInfor Infor;
};
BW_JSON_RECORD(AdsInfor, Infor)

}  // namespace game
