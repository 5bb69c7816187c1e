#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/appearance/SkinItem.h"
#include "game/appearance/SkinManager.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

namespace br::test {

// A game scene reduced to what the skin catalogue needs: the persistence manager (first, on a
// private data directory), the game manager and a SkinManager whose three catalogues hold
// items with the given prices. Markers start hidden, as in the shop.
class SkinTestScene {
public:
    struct Catalogue {
        std::vector<SkinItem*> items;
        std::vector<SceneObject*> markers;
        std::vector<SceneObject*> locks;
        std::vector<SceneObject*> unlocks;
        int ShownMarkers() const {
            int n = 0;
            for (SceneObject* m : markers) n += m->ActiveSelf() ? 1 : 0;
            return n;
        }
    };

    struct Prices {
        std::vector<int> hats{0, 100, 200};
        std::vector<int> bricks{0, 100};
        std::vector<int> colors{0, 100, 100, 100, 100, 100};
    };

    explicit SkinTestScene(Prices prices, std::optional<GameData> saved = std::nullopt, std::uint64_t seed = 1) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::path(::testing::TempDir()) / "brickrise_skins" /
            (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(seed));
        std::filesystem::remove_all(_dir);
        Paths::SetDataDirectory(_dir);
        if (saved) FileDataHandler<GameData>(_dir, DataPersistenceManager::fileName).Save(*saved);
        Random::Seed(seed);

        persistence = &scene.CreateObject("DataPersistence").AddComponent<DataPersistenceManager>();
        game = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        SceneObject& skinObject = scene.CreateObject("SkinManager");
        skins = &skinObject.AddComponent<SkinManager>();
        Fill(skinObject, "Hat", prices.hats, skins->hat, hats);
        Fill(skinObject, "Brick", prices.bricks, skins->brick, bricks);
        Fill(skinObject, "Color", prices.colors, skins->color, colors);
    }
    ~SkinTestScene() { Paths::ResetDataDirectory(); }

    // Runs every creation step (the persistence manager's load first, then the catalogues).
    void Create() { scene.FinishAssembly(); }

    std::optional<GameData> SavedRecord() const {
        return FileDataHandler<GameData>(_dir, DataPersistenceManager::fileName).Load();
    }
    std::vector<int> Slots(SkinType type) const {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(skins->GetColorSkinNumber(type, i));
        return out;
    }

    Scene scene;
    DataPersistenceManager* persistence = nullptr;
    GameManager* game = nullptr;
    SkinManager* skins = nullptr;
    Catalogue hats, bricks, colors;

private:
    void Fill(SceneObject& parent, const std::string& name, const std::vector<int>& prices, Skin& skin,
              Catalogue& out) {
        for (std::size_t i = 0; i < prices.size(); ++i) {
            SceneObject& itemObject = scene.CreateObject(name + std::to_string(i), &parent);
            SkinItem& item = itemObject.AddComponent<SkinItem>();
            item.price = prices[i];
            item.selectedObject = &scene.CreateObject("Selected", &itemObject);
            item.lockObject = &scene.CreateObject("Lock", &itemObject);
            item.unlockObject = &scene.CreateObject("Unlock", &itemObject);
            item.selectedObject->SetActive(false);
            skin.skinItems.push_back(&item);
            out.items.push_back(&item);
            out.markers.push_back(item.selectedObject);
            out.locks.push_back(item.lockObject);
            out.unlocks.push_back(item.unlockObject);
        }
    }

    std::filesystem::path _dir;
};

inline SkinData Unlocked(std::vector<bool> flags, std::string selected) {
    return SkinData(std::move(flags), std::move(selected));
}

}   // namespace br::test
