#pragma once
#include "platform/scene/Component.h"

namespace br {

// Marks a floor piece (tag "Ground") with the number of its stage; the racers' ground probe
// reads it to know which stage they stand on.
class StageGround : public Component {
public:
    void Init(int stageNumber) { _stageNumber = stageNumber; }
    int stageNumber() const { return _stageNumber; }

private:
    int _stageNumber = 0;
};

}   // namespace br
