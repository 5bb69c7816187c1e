#pragma once
#include "game/services/ServicesConfig.h"

namespace br {

class AdManager;
class AdOverlay;
class AppReviewManager;
class LevelAnalyticsManager;
class NotificationManager;
class Scene;
class SceneObject;
class SocialNetworks;
class UiButton;
struct GameSceneOptions;

// What the services' part of the assembly made.
struct ServiceRefs {
    AdManager* adManager = nullptr;
    AppReviewManager* appReviewManager = nullptr;
    NotificationManager* notificationManager = nullptr;
    LevelAnalyticsManager* levelAnalyticsManager = nullptr;
    SocialNetworks* socialNetworks = nullptr;
    SceneObject* adLoadingPanel = nullptr;
    SceneObject* adNotReadyMessage = nullptr;
    UiButton* adNotReadyOkButton = nullptr;
    SceneObject* reviewMessage = nullptr;
    UiButton* reviewButton = nullptr;
    UiButton* reviewLaterButton = nullptr;
    UiButton* instagramButton = nullptr;
    AdOverlay* adOverlay = nullptr;
    SceneObject* adScreen = nullptr;
    UiButton* adCloseButton = nullptr;
    SceneObject* banner = nullptr;
};

// The store and service part of the game scene: the ad and review managers (single
// instances), the notification and analytics components, and their interface objects as
// state-only widgets under the canvas, hidden until they are needed. The messages hide again
// through their own buttons. A scene that has its own loading panel sets
// AdManager::LoadingPanel to it afterwards.
class ServicesBuilder {
public:
    ServicesBuilder(Scene& scene, const ServicesConfig& config);

    ServiceRefs Build(SceneObject& canvas);

    // The game scene's step: reads services.json from the options' asset folder (or the
    // platform's) and builds. Throws ConfigError for a setting that cannot be used.
    static ServiceRefs BuildGameServices(Scene& scene, SceneObject& canvas, const GameSceneOptions& options);

    // Moves the social button onto `panel` (a full-screen panel: it keeps its place), so it
    // shows and hides with it.
    static void PlaceSocialButton(const ServiceRefs& refs, SceneObject& panel);

private:
    SceneObject& MakeMessage(SceneObject& canvas, const char* name, const char* text);
    UiButton& MakeButton(SceneObject& parent, const char* name, const char* label, float x, float y);
    void BuildAdOverlay(SceneObject& canvas, ServiceRefs& r);

    Scene& _scene;
    const ServicesConfig& _config;
};

}   // namespace br
