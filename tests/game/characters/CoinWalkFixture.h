#pragma once
#include "game/characters/Player.h"
#include "tests/game/characters/RacerWorld.h"

namespace br::test {

// The player has won with `bricks`: it stands on the first podium place, facing the five coin
// grounds, each reached over a five-step bridge. It walks 1.5 s after LevelWon and lays what it
// carries.
struct CoinWalk {
    RacerWorld w{FixtureLevel::Make()};
    CharacterController* c = nullptr;
    Player* player = nullptr;
    int panels = 0;
    Subscriptions held;

    explicit CoinWalk(int bricks, float additionalSpeed = 0.0f) {
        w.Start();
        c = &w.PlayerCharacter();
        player = w.PlayerParts().player;
        const LevelLayout layout = FixtureLevel::Make();
        // Up on the top stage first, so its stage is the one the coin bridges belong to.
        w.Place(0, {0.0f, FixtureLevel::FloorY(1, 10), FixtureLevel::FloorFront(1) + 2.0f});
        w.Step(2);
        w.playing = false;
        w.Place(0, layout.lastStage.podium[0]);
        w.Step(2);
        c->AddBrick(bricks);
        c->SetAdditionalSpeed(additionalSpeed);
        w.level->ShowCoinGround();
        held += w.game->SubscribeEvent(GameEventType::LevelWonPanel, [this] { ++panels; });
        w.game->LevelWon();
    }
};

}   // namespace br::test
