/*
 * Builds the scene objects for ads, app review, notifications, analytics and the social link, and
 * returns pointers to them in a ServiceRefs. BuildGameServices loads the settings and runs Build,
 * which creates the managers, then the hidden panels and messages, then the ad overlay, and last
 * connects the managers to the objects they show. PlaceSocialButton is a separate step after
 * Build, once the panel that should carry the button exists.
 */
#include "game/scene/ServicesBuilder.h"

#include "game/persistence/ButtonSound.h"
#include "game/scene/GameSceneOptions.h"
#include "game/scene/UiElements.h"
#include "game/services/AdManager.h"
#include "game/services/AdOverlay.h"
#include "game/services/AppReviewManager.h"
#include "game/services/LevelAnalyticsManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/SocialNetworks.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {

// Both arguments are kept by reference, so the scene and the config must outlive the builder.
ServicesBuilder::ServicesBuilder(Scene& scene, const ServicesConfig& config) : _scene(scene), _config(config) {}

ServiceRefs ServicesBuilder::BuildGameServices(Scene& scene, SceneObject& canvas, const GameSceneOptions& options) {
    const std::filesystem::path assets = options.assetDir.empty() ? Paths::AssetDirectory() : options.assetDir;
    const ServicesConfig config = ServicesConfig::Load(assets / "config");
    return ServicesBuilder(scene, config).Build(canvas);
}

// x and y are offsets from the parent's centre. The label is a child stretched over the button
// with anchors from 0 to 1 and no extra size, so it follows the button's 360 by 130 area.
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

// The message comes back active: the caller adds its buttons, then hides it.
SceneObject& ServicesBuilder::MakeMessage(SceneObject& canvas, const char* name, const char* text) {
    SceneObject& message = _scene.CreateObject(name, &canvas);
    message.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(900.0f, 600.0f));
    UiImage& back = message.AddComponent<UiImage>();
    back.shape = UiShape::RoundedRectangle;
    back.color = Color(0.1f, 0.1f, 0.15f, 0.92f);
    ui::SetLayer(message, ui::kLayerMessage);
    SceneObject& label = _scene.CreateObject("Text", &message);
    // Keeps the text above the buttons. On the 600-unit-high box the anchors give a band from 210
    // to 600 measured from the bottom, and the size trims 60 in all, leaving 240 to 570. Buttons
    // placed 190 below the centre span 45 to 175, so the two do not meet.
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
    ui::SetLayer(loading, ui::kLayerAdLoading);
    SceneObject& loadingText = _scene.CreateObject("Text", &loading);
    loadingText.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(800.0f, 160.0f));
    loadingText.AddComponent<UiText>().text = "Loading…";
    loading.SetActive(false);
    r.adLoadingPanel = &loading;

    SceneObject& notReady =
        MakeMessage(canvas, "AdNotReadyMessage", "No video is ready right now.\nPlease try again later.");
    r.adNotReadyOkButton = &MakeButton(notReady, "OkButton", "OK", 0.0f, -190.0f);
    // The lambda runs long after Build returns. Its reference is to the message object in the
    // scene, not to a local variable, so it stays valid while that object exists; the button is a
    // child of it.
    r.adNotReadyOkButton->AddClickListener([&notReady] { notReady.SetActive(false); });
    notReady.SetActive(false);
    r.adNotReadyMessage = &notReady;

    SceneObject& review = MakeMessage(canvas, "ReviewMessage", "Enjoying Brickrise?\nPlease rate us in the store!");
    // Two buttons 360 wide at -200 and 200 span -380 to -20 and 20 to 380, which leaves a gap of
    // 40 between them and fits the 900-wide message.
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
    // Anchor and pivot are both the top left corner, so the offset gives the button's own top
    // left: it covers 40 to 170 from the left and 585 to 715 down from the top.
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
    // The picture lies over the button; without this it could take the click meant for the button
    // below it.
    picture.raycastTarget = false;
    // Copied to a local so the lambda captures the pointer by value. Capturing r by reference
    // would leave the listener with a dangling reference once Build returns.
    SocialNetworks* socialNetworks = r.socialNetworks;
    r.instagramButton->AddClickListener([socialNetworks] { socialNetworks->Instagram(); });

    BuildAdOverlay(canvas, r);

    // Connected last, because the objects the managers point to have to exist first.
    r.adManager->LoadingPanel = r.adLoadingPanel;
    r.adManager->adNotReadyMessage = r.adNotReadyMessage;
    r.appReviewManager->currentStore = _config.store;
    r.appReviewManager->applicationId = _config.applicationId;
    r.appReviewManager->reviewMessage = r.reviewMessage;
    r.appReviewManager->reviewButton = r.reviewButton;
    return r;
}

// The ads a network leaves to the game to draw: the full-screen ad over everything, the
// banner along the bottom edge (its standard shape: the screen's width less a margin, 150
// units high), which the screens keep their buttons clear of.
void ServicesBuilder::BuildAdOverlay(SceneObject& canvas, ServiceRefs& r) {
    // The owner carrying the AdOverlay component stays active; the ad screen and the banner under
    // it are switched off one by one, so each can be shown without the other.
    SceneObject& owner = ui::Cover(_scene, canvas, "Ads");
    AdOverlay& overlay = owner.AddComponent<AdOverlay>();

    SceneObject& screen = ui::Cover(_scene, owner, "AdScreen");
    ui::Image(screen, Color(0.04f, 0.04f, 0.07f, 1.0f), UiShape::Rectangle);
    ui::SetLayer(screen, ui::kLayerAd);
    SceneObject& card = ui::Element(_scene, screen, "Card", Vec2(0.5f), Vec2(0.0f, 80.0f), Vec2(900.0f, 900.0f));
    ui::Image(card, Color(0.93f, 0.93f, 0.96f, 1.0f)).raycastTarget = false;
    SceneObject& badge = ui::Element(_scene, card, "AdBadge", Vec2(0.5f, 1.0f), Vec2(0.0f, -170.0f), Vec2(200.0f));
    ui::Image(badge, ui::kRed, UiShape::Circle, "ad").raycastTarget = false;
    SceneObject& kind = ui::Element(_scene, card, "Kind", Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(820.0f, 120.0f));
    overlay.kindText = &ui::Label(_scene, kind, "Text", "Advertisement", 84.0f);
    overlay.kindText->bold = true;
    overlay.kindText->color = Color(0.1f, 0.1f, 0.15f, 1.0f);
    SceneObject& note = ui::Element(_scene, card, "Note", Vec2(0.5f), Vec2(0.0f, -70.0f), Vec2(820.0f, 80.0f));
    overlay.noteText = &ui::Label(_scene, note, "Text", "", 52.0f);
    overlay.noteText->color = Color(0.3f, 0.3f, 0.36f, 1.0f);
    SceneObject& count = ui::Element(_scene, card, "Countdown", Vec2(0.5f, 0.0f), Vec2(0.0f, 170.0f), Vec2(200.0f));
    ui::Image(count, Color(0.1f, 0.1f, 0.15f, 1.0f), UiShape::Circle).raycastTarget = false;
    overlay.countdownText = &ui::Label(_scene, count, "Text", "", 96.0f);
    overlay.countdownText->bold = true;
    // The close button sits in a holder of its own, outside the card. Hiding the holder as well as
    // the screen means that showing the screen does not bring the button up until the holder is
    // activated too.
    SceneObject& close = ui::Element(_scene, screen, "Close", Vec2(1.0f), Vec2(-110.0f, -110.0f), Vec2(140.0f));
    r.adCloseButton = &ui::Button(_scene, close, "CloseButton", "X", Vec2(0.0f), Vec2(140.0f), ui::kGrey);
    close.SetActive(false);
    screen.SetActive(false);

    SceneObject& banner =
        ui::Element(_scene, owner, "Banner", Vec2(0.5f, 0.0f), Vec2(0.0f, 85.0f), Vec2(1040.0f, 150.0f));
    ui::Image(banner, Color(0.97f, 0.97f, 0.99f, 1.0f), UiShape::Rectangle);
    UiLayer& bannerLayer = banner.AddComponent<UiLayer>();
    bannerLayer.order = ui::kLayerAd - 1;   // over every screen but the full-screen ad; not modal
    SceneObject& bannerBadge =
        ui::Element(_scene, banner, "AdBadge", Vec2(0.0f, 0.5f), Vec2(90.0f, 0.0f), Vec2(100.0f));
    ui::Image(bannerBadge, ui::kRed, UiShape::Circle, "ad").raycastTarget = false;
    SceneObject& bannerText = ui::Element(_scene, banner, "Text", Vec2(0.5f), Vec2(60.0f, 0.0f), Vec2(800.0f, 120.0f));
    UiText& bannerLabel = ui::Label(_scene, bannerText, "Label", "Banner ad", 56.0f);
    bannerLabel.color = Color(0.25f, 0.25f, 0.3f, 1.0f);
    banner.SetActive(false);

    overlay.screen = &screen;
    overlay.closeButtonObject = &close;
    overlay.closeButton = r.adCloseButton;
    overlay.banner = &banner;
    r.adOverlay = &overlay;
    r.adScreen = &screen;
    r.banner = &banner;
}

// Does nothing when no social object was built. The anchors are fractions of the parent, so on a
// full-screen panel the same anchored position gives the same place on the screen.
void ServicesBuilder::PlaceSocialButton(const ServiceRefs& refs, SceneObject& panel) {
    if (!refs.socialNetworks) return;
    SceneObject& social = refs.socialNetworks->Object();
    UiRect* rect = social.GetComponent<UiRect>();
    // Read before the move and written back after it, so a change made by SetParent does not last:
    // (40, -585) stays (40, -585). The zero used without a UiRect is never written.
    const Vec2 anchored = rect ? rect->AnchoredPosition() : Vec2(0.0f);
    social.SetParent(&panel, false);
    if (rect) rect->SetAnchoredPosition(anchored);
}

}   // namespace br
