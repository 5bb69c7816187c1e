/*
 * Gives the appearance tests a real game scene with chosen prices, saved record and random seed.
 * The constructor writes the record, assembles the scene and collects the shop's objects, but
 * start-up waits for Create, so a test can add objects or look at the file in between. Afterwards
 * persistence gives the record in memory, SavedRecord the one on disk and Slots the drawn table.
 */
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/appearance/SkinCatalogueConfig.h"
#include "game/appearance/SkinItem.h"
#include "game/appearance/SkinManager.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameSceneBuilder.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {

// The real game scene (GameSceneFixture) without its level manager, whose shop's three
// catalogues hold items with the given prices, on its own data directory. Markers start
// hidden, as in the shop.
class SkinTestScene : public GameSceneFixture {
public:
    // The four lists run in parallel: index i in each belongs to item i. The pointers refer to
    // objects of the scene and own nothing.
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

    // The length of a list sets the number of items, so {} gives three hats, two brick looks and
    // six colours, with the first of each free.
    struct Prices {
        std::vector<int> hats{0, 100, 200};
        std::vector<int> bricks{0, 100};
        std::vector<int> colors{0, 100, 100, 100, 100, 100};
    };

    // scene is a reference and must be bound in the initializer list. The base class is complete
    // by then, so Assemble can use dir and options, but it must not touch the members declared
    // after scene, which aren't initialized yet.
    explicit SkinTestScene(Prices prices, std::optional<GameData> saved = std::nullopt, std::uint64_t seed = 1)
        : scene(Assemble(prices, saved, seed)) {
        const GameSceneRefs& refs = Refs();
        persistence = refs.dataPersistenceManager;
        Fill(SkinType::Hat, hats);
        Fill(SkinType::Brick, bricks);
        Fill(SkinType::Color, colors);
    }

    // Runs every creation step (the persistence manager's load first, then the catalogues).
    void Create() { Start(); }

    // Reads the file anew on each call, so it shows what was really written; the result is empty
    // as long as no record exists.
    std::optional<GameData> SavedRecord() const {
        return FileDataHandler<GameData>(dir.Path(), DataPersistenceManager::fileName).Load();
    }
    std::vector<int> Slots(SkinType type) const {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(skins->GetColorSkinNumber(type, i));
        return out;
    }

    Scene& scene;
    DataPersistenceManager* persistence = nullptr;
    Catalogue hats, bricks, colors;

private:
    Scene& Assemble(const Prices& prices, const std::optional<GameData>& saved, std::uint64_t seed) {
        // The record has to be on disk before Create, whose first step loads it. Without one the
        // directory stays empty and the game starts fresh.
        if (saved) Save(*saved);
        options.seed = seed;
        options.levelManager = false;
        SkinCatalogueConfig catalogues;
        const auto entries = [](const std::vector<int>& list, const std::string& name, bool colour) {
            std::vector<SkinEntry> out;
            // Prices {0, 100} under the name "Hat" become Hat0 and Hat1 with no material; colour i
            // also gets "Colors/i", the form the catalogue demands.
            for (std::size_t i = 0; i < list.size(); ++i)
                out.push_back({name + std::to_string(i), list[i], colour ? "Colors/" + std::to_string(i) : ""});
            return out;
        };
        catalogues.hats = entries(prices.hats, "Hat", false);
        catalogues.bricks = entries(prices.bricks, "Brick", false);
        catalogues.colors = entries(prices.colors, "Color", true);
        options.skins = &catalogues;
        Scene& made = GameSceneFixture::Assemble().GetScene();
        // catalogues is a local variable, so the pointer to it is cleared before it would dangle
        // in options.
        options.skins = nullptr;
        return made;
    }

    void Fill(SkinType type, Catalogue& out) {
        // The numeric value of the type picks the shop's list, so the order of SkinType has to
        // match the order of those lists.
        for (SkinItem* item : Refs().shop.items[static_cast<std::size_t>(type)]) {
            out.items.push_back(item);
            out.markers.push_back(item->selectedObject);
            out.locks.push_back(item->lockObject);
            out.unlocks.push_back(item->unlockObject);
        }
    }
};

// The selected item is passed as text, such as "1", because the record stores its number as a
// string.
inline SkinData Unlocked(std::vector<bool> flags, std::string selected) {
    return SkinData(std::move(flags), std::move(selected));
}

}   // namespace br::test
