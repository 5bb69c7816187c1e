/*
 * Turns game events into a review message and the message's button into an intent for the store of
 * this build. OnStart does the wiring: the level-won panel event schedules a delayed request, the
 * race events keep _racing current, and the button leads to Review. _requested is shared by both
 * request methods, so the first message shown blocks the later ones.
 */
#include "game/services/AppReviewManager.h"

#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/IntentService.h"
#include "platform/services/Services.h"
#include "platform/ui/UiButton.h"

namespace br {
namespace {
// android.content.Intent.ACTION_EDIT and ACTION_VIEW.
constexpr const char* kActionEdit = "android.intent.action.EDIT";
constexpr const char* kActionView = "android.intent.action.VIEW";
}   // namespace

void AppReviewManager::OnStart() {
    // Marking the request as made stops both request methods at their first check, while the
    // events are still subscribed as for the other stores.
    if (currentStore == StoreType::GooglePlay) _requested = true;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("AppReviewManager: no GameManager to subscribe to");
    } else {
        // The handlers and the delayed request hold a Ref and test it, because the request can
        // come due after this component is gone.
        Ref<AppReviewManager> self(this);
        _subscriptions += gm->SubscribeEvent(GameEventType::LevelWonPanel, [self] {
            if (!self) return;
            GameManager* game = GameManager::Instance();
            // Already advanced past the won level.
            const int levelNumber = game ? game->levelNumber() : 0;
            // The level number is captured when the panel event arrives, so a change during the
            // delay does not alter the choice. Without a GameManager it is 0, which takes the
            // random path.
            auto request = [self, levelNumber] {
                // A race that began meanwhile keeps the screen: no request this time.
                if (!self || self->_racing) return;
                if (levelNumber == 3)
                    self->RequestReview();
                else
                    self->RandomRequestReview();
            };
            // Without a DelayAction the component's own timer gives the same wait.
            if (DelayAction* delay = DelayAction::Instance())
                delay->StartAction(request, kRequestDelay);
            else
                self->CallLater(kRequestDelay, request);
        });
        // The message belongs to the time between races: a new race closes it.
        _subscriptions += gm->SubscribeEvent(GameEventType::PlayGame, [self] {
            if (!self) return;
            self->_racing = true;
            if (self->reviewMessage) self->reviewMessage->SetActive(false);
        });
        // If an end of the race did not clear the flag, the delayed requests after the first race
        // would all be dropped.
        for (GameEventType end : {GameEventType::Reset, GameEventType::GameOver, GameEventType::LevelWon})
            _subscriptions += gm->SubscribeEvent(end, [self] {
                if (self) self->_racing = false;
            });
    }
    if (reviewButton) {
        Ref<AppReviewManager> self(this);
        _subscriptions += reviewButton->onClick.Subscribe([self] {
            if (self) self->Review();
        });
    }
}

void AppReviewManager::RequestReview() {
    if (_requested) return;
    _requested = true;
    if (reviewMessage) reviewMessage->SetActive(true);
}

void AppReviewManager::RandomRequestReview() {
    if (_requested) return;
    // The upper bound is exclusive, so the draw is 0, 1 or 2. A miss leaves _requested false, and
    // a later won level draws again.
    if (Random::Range(0, 3) != 0) return;
    _requested = true;
    if (reviewMessage) reviewMessage->SetActive(true);
}

void AppReviewManager::Review() {
    // Hidden before the store is chosen, so the message also closes where no page is opened.
    if (reviewMessage) reviewMessage->SetActive(false);
    switch (currentStore) {
    case StoreType::Myket: MyketReview(); break;
    case StoreType::Bazaar: BazaarReview(); break;
    case StoreType::GooglePlay: break;
    }
}

void AppReviewManager::BazaarReview() {
    StartStoreActivity(kActionEdit, "bazaar://details?id=" + applicationId, "com.farsitel.bazaar");
}

void AppReviewManager::MyketReview() {
    StartStoreActivity(kActionView, "myket://comment?id=" + applicationId, "ir.mservices.market");
}

void AppReviewManager::StartStoreActivity(const char* action, const std::string& data, const char* package) {
    // Action, URI scheme and package belong together for each store; change them as a set.
    Services::Intents().StartActivity({action, data, package});
}

}   // namespace br
