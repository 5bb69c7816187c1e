#include "game/scene/ServicesBuilder.h"

#include "game/persistence/ButtonSound.h"
#include "game/scene/GameSceneOptions.h"
#include "game/services/AdManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/LevelAnalyticsManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/SocialNetworks.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {

ServicesBuilder::ServicesBuilder(Scene& scene, const ServicesConfig& config) : _scene(scene), _config(config) {}

ServiceRefs ServicesBuilder::BuildGameServices(Scene& scene, SceneObject& canvas, const GameSceneOptions& options) {
    const std::filesystem::path assets = options.assetDir.empty() ? Paths::AssetDirectory() : options.assetDir;
    const ServicesConfig config = ServicesConfig::Load(assets / "config");
    return ServicesBuilder(scene, config).Build(canvas);
}

UiButton& ServicesBuilder::MakeButton(SceneObject& parent, const char* name, const char* label, float x, float y) {
    SceneObject& object = _scene.CreateObject(name, &parent);
    object.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(x, y), Vec2(360.0f, 130.0f));
    UiImage& image = object.AddComponent<UiImage>();
    image.shape = UiShape::RoundedRectangle;
    image.color = Color(0.2f, 0.65f, 0.3f, 1.0f);
    UiButton& button = object.AddComponent<UiButton>();
    object.AddComponent<ButtonSound>();
    SceneObject& text = _scene.CreateObject("Label", &object);
    text.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    text.AddComponent<UiText>().text = label;
    return button;
}

SceneObject& ServicesBuilder::MakeMessage(SceneObject& canvas, const char* name, const char* text) {
    SceneObject& message = _scene.CreateObject(name, &canvas);
    message.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(900.0f, 600.0f));
    UiImage& back = message.AddComponent<UiImage>();
    back.shape = UiShape::RoundedRectangle;
    back.color = Color(0.1f, 0.1f, 0.15f, 0.92f);
    SceneObject& label = _scene.CreateObject("Text", &message);
    label.AddComponent<UiRect>().Set(Vec2(0.0f, 0.35f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(-80.0f, -60.0f));
    label.AddComponent<UiText>().text = text;
    return message;
}

ServiceRefs ServicesBuilder::Build(SceneObject& canvas) {
    ServiceRefs r;

    // Managers first: others may reach their Instance from their own creation handlers.
    r.adManager = &_scene.CreateObject("AdManager").AddComponent<AdManager>();
    r.appReviewManager = &_scene.CreateObject("AppReviewManager").AddComponent<AppReviewManager>();
    r.notificationManager = &_scene.CreateObject("NotificationManager").AddComponent<NotificationManager>();
    r.levelAnalyticsManager = &_scene.CreateObject("LevelAnalyticsManager").AddComponent<LevelAnalyticsManager>();

    // Covers the screen while a rewarded ad is being started.
    SceneObject& loading = _scene.CreateObject("AdLoadingPanel", &canvas);
    loading.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    loading.AddComponent<UiImage>().color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    SceneObject& loadingText = _scene.CreateObject("Text", &loading);
    loadingText.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(800.0f, 160.0f));
    loadingText.AddComponent<UiText>().text = "Loading…";
    loading.SetActive(false);
    r.adLoadingPanel = &loading;

    SceneObject& notReady = MakeMessage(canvas, "AdNotReadyMessage", "No video is ready right now.\nPlease try again later.");
    r.adNotReadyOkButton = &MakeButton(notReady, "OkButton", "OK", 0.0f, -190.0f);
    r.adNotReadyOkButton->AddClickListener([&notReady] { notReady.SetActive(false); });
    notReady.SetActive(false);
    r.adNotReadyMessage = &notReady;

    SceneObject& review = MakeMessage(canvas, "ReviewMessage", "Enjoying Brickrise?\nPlease rate us in the store!");
    r.reviewButton = &MakeButton(review, "ReviewButton", "Rate", -200.0f, -190.0f);
    r.reviewLaterButton = &MakeButton(review, "LaterButton", "Later", 200.0f, -190.0f);
    r.reviewLaterButton->AddClickListener([&review] { review.SetActive(false); });
    review.SetActive(false);
    r.reviewMessage = &review;

    // A square picture button at the left edge, under where the home panel keeps its shop
    // button; the game scene moves it onto that panel (PlaceSocialButton).
    SceneObject& social = _scene.CreateObject("SocialNetworks", &canvas);
    r.socialNetworks = &social.AddComponent<SocialNetworks>();
    r.socialNetworks->instagramPage = _config.socialPage;
    social.AddComponent<UiRect>().Set(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(40.0f, -585.0f),
                                      Vec2(130.0f, 130.0f));
    SceneObject& instagram = _scene.CreateObject("InstagramButton", &social);
    instagram.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    UiImage& back = instagram.AddComponent<UiImage>();
    back.shape = UiShape::RoundedRectangle;
    back.color = Color(0.83f, 0.22f, 0.52f, 1.0f);
    r.instagramButton = &instagram.AddComponent<UiButton>();
    instagram.AddComponent<ButtonSound>();
    SceneObject& icon = _scene.CreateObject("Icon", &instagram);
    icon.AddComponent<UiRect>().Set(Vec2(0.15f), Vec2(0.85f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    UiImage& picture = icon.AddComponent<UiImage>();
    picture.icon = "instagram";
    picture.raycastTarget = false;
    SocialNetworks* socialNetworks = r.socialNetworks;
    r.instagramButton->AddClickListener([socialNetworks] { socialNetworks->Instagram(); });

    r.adManager->LoadingPanel = r.adLoadingPanel;
    r.adManager->adNotReadyMessage = r.adNotReadyMessage;
    r.appReviewManager->currentStore = _config.store;
    r.appReviewManager->applicationId = _config.applicationId;
    r.appReviewManager->reviewMessage = r.reviewMessage;
    r.appReviewManager->reviewButton = r.reviewButton;
    return r;
}

void ServicesBuilder::PlaceSocialButton(const ServiceRefs& refs, SceneObject& panel) {
    if (!refs.socialNetworks) return;
    SceneObject& social = refs.socialNetworks->Object();
    UiRect* rect = social.GetComponent<UiRect>();
    const Vec2 anchored = rect ? rect->AnchoredPosition() : Vec2(0.0f);
    social.SetParent(&panel, false);
    if (rect) rect->SetAnchoredPosition(anchored);
}

} // namespace br
