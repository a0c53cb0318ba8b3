// The collection effects: pooled objects that credit a quest, fly to its icon and refresh the top bar; the
// ghost's move, the two rocket strikes and the self-removing effect, one header each. (The floating
// bubble's data component lives in play/BubblePrefaps.h.)
#pragma once
#include "play/FxAutoDespawn.h"
#include "play/FxBallonMarker.h"
#include "play/FxBalloon.h"
#include "play/FxBalloonTips.h"
#include "play/FxBlock.h"
#include "play/FxBoxBlue.h"
#include "play/FxBoxRed.h"
#include "play/FxBoxYellow.h"
#include "play/FxBrick.h"
#include "play/FxBubble.h"
#include "play/FxBubbleBig.h"
#include "play/FxCakeCream.h"
#include "play/FxChainIron.h"
#include "play/FxFruitWaterMelon.h"
#include "play/FxGhost.h"
#include "play/FxIce.h"
#include "play/FxIronBox.h"
#include "play/FxRocket.h"
#include "play/FxRocketToxic.h"
