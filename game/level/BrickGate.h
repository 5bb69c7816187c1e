#pragma once
#include "game/level/TypeOfOperation.h"
#include "platform/scene/Component.h"

namespace br {

class SceneObject;
class UiText;

// An arch on a stage that changes the brick count of the first racer running into it, then
// disappears. Its object carries the tag "BrickGate" and a collider the racers' sweep hits.
class BrickGate : public Component {
public:
    SceneObject* positiveGateObject = nullptr;   // set by the level builder: look of a gate that raises the count
    SceneObject* negativeGateObject = nullptr;   // set by the level builder: look of a gate that lowers it
    UiText* text = nullptr;   // set by the assembly and the level builder: shows the operation and number

    void Init(TypeOfOperation typeOfOperation, int number);
    // Applies the gate to `value` in place (never below 0) and hides the gate for good.
    void SetNewValue(int& value);

    TypeOfOperation typeOfOperation() const { return _typeOfOperation; }
    int number() const { return _number; }

private:
    void ShowValue();
    char16_t GetOperationCharacter();
    void SetGateObject(SceneObject* gateObject);

    TypeOfOperation _typeOfOperation = TypeOfOperation::Addition;
    int _number = 2;
};

}   // namespace br
