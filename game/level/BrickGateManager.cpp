#include "game/level/BrickGateManager.h"

#include "game/level/BrickGate.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

namespace br {

BrickGateManager::BrickGateManager() {
    using Op = TypeOfOperation;
    _brickGateValues = {
        {Op::Addition, 4},       {Op::Addition, 4},     {Op::Addition, 4},     {Op::Addition, 6},
        {Op::Addition, 6},       {Op::Addition, 6},     {Op::Addition, 8},     {Op::Addition, 8},
        {Op::Addition, 8},       {Op::Addition, 12},    {Op::Addition, 20},    {Op::Subtraction, 4},
        {Op::Subtraction, 4},    {Op::Subtraction, 6},  {Op::Subtraction, 6},  {Op::Subtraction, 8},
        {Op::Subtraction, 8},    {Op::Subtraction, 12}, {Op::Subtraction, 20}, {Op::Division, 2},
        {Op::Multiplication, 2},
    };
    _working.reserve(_brickGateValues.size());
}

void BrickGateManager::InitALlBrickGates() {
    _brickGates = GetScene().FindComponents<BrickGate>();
    // The previous level copy is still in the scene until the end of the frame in which it
    // was reset; its gates are disabled already and must not use up entries of the table.
    std::erase_if(_brickGates, [](const BrickGate* gate) { return !gate->IsActiveAndEnabled(); });

    _working = _brickGateValues;
    for (BrickGate* gate : _brickGates) {
        if (_working.empty()) break;
        const int index = Random::Range(0, static_cast<int>(_working.size()));
        const BrickGateValue value = _working[static_cast<std::size_t>(index)];
        gate->Init(value.typeOfOperation, value.number);
        _working.erase(_working.begin() + index);
    }
}

}   // namespace br
