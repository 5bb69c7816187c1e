#pragma once
#include <string>

#include "game/flow/Singleton.h"
#include "game/services/StoreType.h"
#include "platform/core/EventList.h"

namespace br {

class SceneObject;
class UiButton;

// Asks the player, at most once per run, to rate the game in the store of this build, a
// while after a won level; the review button then opens the store's own page for the game.
// A Google Play build never asks. The message never stays up during a race.
class AppReviewManager : public Singleton<AppReviewManager> {
public:
    using StoreType = br::StoreType;

    StoreType currentStore = StoreType::Bazaar;   // set by the assembly: the store of this build
    SceneObject* reviewMessage = nullptr;         // set by the assembly: the object that asks for a review
    UiButton* reviewButton = nullptr;             // set by the assembly: opens the store
    std::string applicationId;                    // set by the assembly: the game's Android package name

    StoreType currentStoreType() const { return currentStore; }

    // Shows the message unless a request was already made in this run.
    void RequestReview();
    // The same, with a chance of one in three.
    void RandomRequestReview();

    void OnStart() override;

    // Seconds from the level-won panel event to the request.
    static constexpr float kRequestDelay = 2.5f;

private:
    void Review();
    void BazaarReview();
    void MyketReview();
    void StartStoreActivity(const char* action, const std::string& data, const char* package);

    bool _requested = false;
    bool _racing = false;           // from PlayGame to the race's end or the next Reset
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
