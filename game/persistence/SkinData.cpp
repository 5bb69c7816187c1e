/*
 * Parses the selected skin's text on each call, so a changed skinNumber needs no refresh.
 */
#include "game/persistence/SkinData.h"

#include "game/persistence/DecimalText.h"

namespace br {

int SkinData::intSkinNumber() const { return DecimalText::Parse(skinNumber).value_or(0); }

}   // namespace br
