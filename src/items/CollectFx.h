// The collection effects: pooled objects that credit a quest, fly to its icon and refresh the top bar.
#pragma once
#include "board/BlockColor.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace game {

/// A freed small animal flying to the animal quest.
class FxBubble : public eng::Component {
  public:
    void Init(int skinDog);
    /// The same flight without credit (tutorials and tips).
    void InitTutorial(int skinDog);
};

class FxBlock : public eng::Component {
  public:
    void Init(BlockColor color);
};

class FxIronBox : public eng::Component {
  public:
    void Init(BlockColor color);
};

class FxGhost : public eng::Component {
  public:
    void Init();
    /// The ghost's move to cell (x, y) when it wanders.
    void Init(int x, int y);
};

class FxIce : public eng::Component {
  public:
    void Init();
};

class FxBubbleBig : public eng::Component {
  public:
    void Init();
    void InitTips();
};

class FxCakeCream : public eng::Component {
  public:
    void Init();
    void InitTips();
};

class FxFruitWaterMelon : public eng::Component {
  public:
    void Init();
    void InitTutorial();
};

class FxChainIron : public eng::Component {
  public:
    void Init(BlockColor color);
};

class FxBrick : public eng::Component {
  public:
    void Init();
};

class FxBoxRed : public eng::Component {
  public:
    void Init();
};

class FxBoxYellow : public eng::Component {
  public:
    void Init();
};

class FxBoxBlue : public eng::Component {
  public:
    void Init();
};

class FxBalloon : public eng::Component {
  public:
    void Init();
    void InitTutorial();
};

class FxBalloonTips : public eng::Component {
  public:
    void Init(eng::Vec3 poss);
};

/// A rocket flying to a target of the controller's LstGridTarget.
class FxRocket : public eng::Component {
  public:
    void Init();
    void InitTipLoading(eng::GameObject* bubbleBig);
    /// Heading in degrees from `t` towards `target`.
    static float GetAngle(const eng::GameObject* t, eng::Vec3 target);
};

class FxRocketToxic : public eng::Component {
  public:
    void Init();
    void InitTipLoading(eng::GameObject* bubbleBig);
    static float GetAngle(const eng::GameObject* t, eng::Vec3 target);
};

/// Returns its object to the pool.
class AutoDespawn : public eng::Component {
  public:
    void AutoDestroy();
};

}  // namespace game
