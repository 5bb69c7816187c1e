#pragma once
#include <vector>

#include "game/level/TypeOfOperation.h"
#include "platform/scene/Component.h"

namespace br {

class BrickGate;

// Deals the gates of a freshly loaded level their values, drawn without repetition from one
// fixed table, so levels need not author them.
class BrickGateManager : public Component {
public:
    struct BrickGateValue {
        TypeOfOperation typeOfOperation;
        int number;
        BrickGateValue(TypeOfOperation operation, int value) : typeOfOperation(operation), number(value) {}
    };

    BrickGateManager();

    // Every active gate of the scene gets a distinct entry of the table; gates beyond the
    // table's size keep their defaults.
    void InitALlBrickGates();

    const std::vector<BrickGate*>& brickGates() const { return _brickGates; }
    const std::vector<BrickGateValue>& brickGateValues() const { return _brickGateValues; }

private:
    std::vector<BrickGate*> _brickGates;
    std::vector<BrickGateValue> _brickGateValues;
    std::vector<BrickGateValue> _working;   // reused by every dealing
};

}   // namespace br
