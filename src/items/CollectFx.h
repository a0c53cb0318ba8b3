// The collection effects: pooled objects that credit a quest, fly to its icon and refresh the top bar; the
// ghost's move, the two rocket strikes and the self-removing effect, one header each. (The floating
// bubble's data component lives in items/BubblePrefaps.h.)
#pragma once
#include "items/FxAutoDespawn.h"
#include "items/FxBallonMarker.h"
#include "items/FxBalloon.h"
#include "items/FxBalloonTips.h"
#include "items/FxBlock.h"
#include "items/FxBoxBlue.h"
#include "items/FxBoxRed.h"
#include "items/FxBoxYellow.h"
#include "items/FxBrick.h"
#include "items/FxBubble.h"
#include "items/FxBubbleBig.h"
#include "items/FxCakeCream.h"
#include "items/FxChainIron.h"
#include "items/FxFruitWaterMelon.h"
#include "items/FxGhost.h"
#include "items/FxIce.h"
#include "items/FxIronBox.h"
#include "items/FxRocket.h"
#include "items/FxRocketToxic.h"
