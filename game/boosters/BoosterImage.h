#pragma once
#include <vector>

#include "game/boosters/BoosterType.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class AudioClip;
class SceneObject;
class UiImage;

// One picture of the booster roulette's strip. The strip parameter t runs from 0 at the start
// end to 1 at the far end; the picture is opaque in the middle, fades out toward the ends and
// is highlighted (with a tick) while it sits in the centre.
class BoosterImage : public Component {
public:
    UiImage* backgroundImage = nullptr;           // set by the assembly
    UiImage* selectedBackgroundImage = nullptr;   // set by the assembly: the centre highlight
    UiImage* boosterImage = nullptr;              // set by the assembly
    std::vector<SceneObject*> boosterObjects;     // set by the assembly: one look per BoosterType value
    const AudioClip* collisionSound = nullptr;    // set by the assembly: the tick

    void Init(BoosterType boosterType, Vec3 startPosition, Vec3 endPosition);
    void SetPosition(float t);

    BoosterType boosterType() const { return _boosterType; }
    // Whether the highlight is on (the picture rests in the centre window).
    bool IsSelected() const;
    static bool InCentre(float t) { return t > 0.49f && t < 0.51f; }
    static float Alpha(float t);

private:
    BoosterType _boosterType = BoosterType::Magnet;
    Vec3 _startPosition{0.0f};
    Vec3 _endPosition{0.0f};
};

}   // namespace br
