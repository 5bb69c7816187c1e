#include "game/level/BrickGate.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// Labels are UTF-8; the operation characters are all below U+0800.
void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}   // namespace

void BrickGate::Init(TypeOfOperation typeOfOperation, int number) {
    _typeOfOperation = typeOfOperation;
    _number = number;
    ShowValue();
}

void BrickGate::SetNewValue(int& value) {
    // 64-bit on the way, so a large count times the number cannot overflow before the clamp.
    long long result = value;
    switch (_typeOfOperation) {
    case TypeOfOperation::Addition: result = static_cast<long long>(value) + _number; break;
    case TypeOfOperation::Subtraction: result = static_cast<long long>(value) - _number; break;
    case TypeOfOperation::Multiplication: result = static_cast<long long>(value) * _number; break;
    case TypeOfOperation::Division:
        // Truncates toward zero; a gate of 0 empties the column instead of failing.
        result = _number == 0 ? 0 : static_cast<long long>(value) / _number;
        break;
    }
    if (result < 0) result = 0;
    if (result > 0x7FFFFFFFLL) result = 0x7FFFFFFFLL;
    value = static_cast<int>(result);
    // The collider goes with the object, so nobody else can use the gate on this level.
    Object().SetActive(false);
}

void BrickGate::ShowValue() {
    if (!text) {
        // Still show the matching look without a label.
        GetOperationCharacter();
        return;
    }
    std::string label;
    AppendUtf8(label, GetOperationCharacter());
    label += std::to_string(_number);
    text->text = std::move(label);
}

char16_t BrickGate::GetOperationCharacter() {
    switch (_typeOfOperation) {
    case TypeOfOperation::Addition: SetGateObject(positiveGateObject); return u'+';
    case TypeOfOperation::Subtraction: SetGateObject(negativeGateObject); return u'-';
    case TypeOfOperation::Multiplication: SetGateObject(positiveGateObject); return u'\u00D7';
    case TypeOfOperation::Division: SetGateObject(negativeGateObject); return u'\u00F7';
    }
    return u' ';
}

void BrickGate::SetGateObject(SceneObject* gateObject) {
    if (positiveGateObject) positiveGateObject->SetActive(false);
    if (negativeGateObject) negativeGateObject->SetActive(false);
    if (gateObject) gateObject->SetActive(true);
}

}   // namespace br
