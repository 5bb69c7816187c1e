// The save reader: whatever the file holds, reading it gives a record (or a clean failure)
// quickly, and a record that is saved and read again comes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/persistence/DecimalText.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/core/Log.h"

namespace {

// The input is the plain JSON text: scrambling it first lets the mutations work on the
// structure, and the reader still unscrambles exactly what a file would give it.
void ReadOne(std::string_view plain) {
    static br::LogCapture quiet;   // the reader's warnings would flood the terminal
    quiet.Clear();
    const br::FileDataHandler<br::GameData> handler("/nonexistent", "data.json");
    const std::string file = handler.EncryptDecrypt(plain);
    br::GameData data;
    try {
        data = handler.Decode(file);
    } catch (const std::runtime_error&) {
        return;   // not an object: the game starts from a fresh record
    }
    // What the owners do with the record's texts.
    for (const std::string* counter :
         {&data.numberOfCoins, &data.levelNumber, &data.currentLevelNumber, &data.amountUpgradeLevelNumber,
          &data.speedUpgradeLevelNumber, &data.pushUpgradeLevelNumber, &data.numberOfKey, &data.keyLevelNumber})
        (void)br::DecimalText::Parse(*counter);
    for (const br::SkinData* skin : {&data.hatData, &data.brickData, &data.colorData}) {
        (void)skin->intSkinNumber();
        if (skin->skins.size() > br::SkinData::kMaxFlags) std::abort();
    }
    const std::string saved = handler.EncryptDecrypt(data.ToJson().dump(4, ' ', true));
    if (handler.Decode(saved) != data) std::abort();   // a save must read back as it was
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadOne(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
