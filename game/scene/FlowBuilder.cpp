/*
 * Assembles the game flow's objects: panels, buttons, labels, leaderboard, navigation surface and
 * PanelManager. Build creates the panels first because everything placed on them needs a parent,
 * and gathers pointers to the results in a FlowRefs, which owns none of them. The private Make
 * methods fix the anchoring and look of one kind of widget and leave position, text or colour to
 * Build. Wire is a separate last step that copies the pointers into a LevelManager, so the flow
 * can also be built without one.
 */
#include "game/scene/FlowBuilder.h"

#include <algorithm>

#include <filesystem>

#include "game/appearance/ColorSelector.h"
#include "game/flow/LeaderboardItem.h"
#include "game/flow/LeaderboardManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/persistence/ButtonSound.h"
#include "game/resources/ConfigFile.h"
#include "game/scene/ConfigSound.h"
#include "game/scene/UiElements.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {

// Each default goes in as the fallback of its own lookup, which keeps the default names in one
// place, the struct's initialisers.
FlowConfig FlowConfig::From(const ConfigFile& file) {
    FlowConfig c;
    c.levelWonSound = file.String("levelWonSound", c.levelWonSound);
    c.levelWonPanelSound = file.String("levelWonPanelSound", c.levelWonPanelSound);
    c.gameOverSound = file.String("gameOverSound", c.gameOverSound);
    return c;
}

FlowConfig FlowConfig::Load(const std::string& configDir) {
    const std::filesystem::path file = std::filesystem::path(configDir) / "flow.json";
    // A missing file is a valid setup here and gives the default names; a file that exists is
    // loaded and can still fail on its contents.
    if (!std::filesystem::exists(file)) return FlowConfig{};
    return From(ConfigFile::Load(file));
}

FlowBuilder::FlowBuilder(Scene& scene, const FlowConfig& config, const AudioLibrary& sounds)
    : _scene(scene), _config(config), _sounds(sounds) {}

// Returns the panel already inactive; Build goes on adding children to it in that state.
SceneObject& FlowBuilder::MakePanel(SceneObject& canvas, const char* name) {
    SceneObject& panel = _scene.CreateObject(name, &canvas);
    // Full screen; the panel itself is transparent and lets presses through to the world.
    panel.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    panel.SetActive(false);
    return panel;
}

// Anchored to the middle of the parent's bottom edge with a centred pivot, so `at` is where the
// button's centre lies: (0, 430) is 430 units above that edge. The press sound comes with the
// ButtonSound component.
UiButton& FlowBuilder::MakeButton(SceneObject& parent, const char* name, const char* label, Vec2 at, Vec2 size,
                                  Color color) {
    SceneObject& object = _scene.CreateObject(name, &parent);
    object.AddComponent<UiRect>().Set(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f), at, size);
    UiImage& image = object.AddComponent<UiImage>();
    image.shape = UiShape::RoundedRectangle;
    image.color = color;
    UiButton& button = object.AddComponent<UiButton>();
    object.AddComponent<ButtonSound>();
    // Build looks this child up by the name "Label" to restyle the play button, so the two names
    // must stay the same.
    SceneObject& text = _scene.CreateObject("Label", &object);
    text.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    UiText& t = text.AddComponent<UiText>();
    t.text = label;
    // Two fifths of the height, capped at 56: a height of 120 gives 48, while 150 would give 60
    // and is cut to 56.
    t.fontSize = std::min(56.0f, size.y * 0.4f);
    return button;
}

UiText& FlowBuilder::MakeLevelLabel(SceneObject& panel) {
    SceneObject& object = _scene.CreateObject("LevelNumber", &panel);
    // Narrow enough to stay clear of the counters at the top right.
    object.AddComponent<UiRect>().Set(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -120.0f),
                                      Vec2(330.0f, 110.0f));
    // A dark band under the label: it reads over the palest floors.
    UiImage& band = object.AddComponent<UiImage>();
    band.shape = UiShape::RoundedRectangle;
    band.cornerRadius = 40.0f;
    band.color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    // Without this the band would catch presses that the transparent panel is meant to let
    // through.
    band.raycastTarget = false;
    UiText& text = object.AddComponent<UiText>();
    text.text = "Lvl 1";
    text.fontSize = 72.0f;
    text.bold = true;
    return text;
}

// Under the counters, above whatever the panel shows in its middle (the level reward's
// selector), on a dark band so it reads over any level.
UiText& FlowBuilder::MakeTitle(SceneObject& panel, const char* text, Color color) {
    // The band hangs from the panel's top edge, reaching from 310 to 460 units below it. The text
    // is a child stretched over the band, and the method returns that text, so the band is the
    // parent of the returned component's object.
    SceneObject& object = _scene.CreateObject("Title", &panel);
    object.AddComponent<UiRect>().Set(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -310.0f),
                                      Vec2(900.0f, 150.0f));
    UiImage& band = object.AddComponent<UiImage>();
    band.shape = UiShape::RoundedRectangle;
    band.color = Color(0.0f, 0.0f, 0.0f, 0.5f);
    band.raycastTarget = false;
    SceneObject& label = _scene.CreateObject("Text", &object);
    label.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    UiText& title = label.AddComponent<UiText>();
    title.text = text;
    title.fontSize = 100.0f;
    title.bold = true;
    title.color = color;
    return title;
}

// Creates four rows in rank order and records them both in the refs and in the manager. A row has
// two levels: an outer object that the layout places, and a "Visual" child that carries all that
// is seen.
void FlowBuilder::BuildLeaderboard(SceneObject& panel, FlowRefs& r) {
    SceneObject& board = _scene.CreateObject("Leaderboard", &panel);
    // Four rows of 72 with three gaps of 8 take 312 units, which fits the 320 given here; a change
    // to the row height or spacing must be matched in this size.
    board.AddComponent<UiRect>().Set(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(30.0f, -260.0f),
                                     Vec2(320.0f, 4.0f * 80.0f));
    UiLayout& layout = board.AddComponent<UiLayout>();
    layout.direction = LayoutDirection::Vertical;
    layout.spacing = 8.0f;
    // The manager stays active with the rows hidden: it colours them before the first race.
    r.leaderboardManager = &_scene.CreateObject("LeaderboardManager").AddComponent<LeaderboardManager>();

    for (int slot = 0; slot < 4; ++slot) {
        SceneObject& row = _scene.CreateObject("Row" + std::to_string(slot), &board);
        row.AddComponent<UiRect>().Set(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f),
                                       Vec2(320.0f, 72.0f));
        LeaderboardItem& item = row.AddComponent<LeaderboardItem>();

        // The visible part glides after the row; it is not laid out itself.
        SceneObject& visual = _scene.CreateObject("Visual", &row);
        // Stretched over the row with its pivot at the top left, the same corner the row itself
        // uses.
        visual.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f), Vec2(0.0f));
        UiImage& back = visual.AddComponent<UiImage>();
        back.shape = UiShape::RoundedRectangle;
        back.raycastTarget = false;
        item.colorSelector = &visual.AddComponent<ColorSelector>();
        // The selector is given the background alone, so the rank text and the marks are not among
        // the images it colours.
        item.colorSelector->images = {&back};

        SceneObject& rank = _scene.CreateObject("Rank", &visual);
        // The row is divided by fractions of its width: the rank takes the left 40 percent, the
        // player mark 45 to 65 and the dead mark 75 to 95, so both marks can show at once without
        // overlapping.
        rank.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(0.4f, 1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        item.text = &rank.AddComponent<UiText>();
        // Slots count from 0 and ranks from 1, so slot 0 reads "1." and slot 3 reads "4.".
        item.text->text = std::to_string(slot + 1) + ".";

        SceneObject& main = _scene.CreateObject("PlayerMark", &visual);
        main.AddComponent<UiRect>().Set(Vec2(0.45f, 0.15f), Vec2(0.65f, 0.85f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        main.AddComponent<UiImage>().icon = "player";
        item.mainObject = &main;

        SceneObject& dead = _scene.CreateObject("DeadMark", &visual);
        dead.AddComponent<UiRect>().Set(Vec2(0.75f, 0.15f), Vec2(0.95f, 0.85f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        dead.AddComponent<UiImage>().icon = "skull";
        dead.SetActive(false);
        item.deadObject = &dead;

        // The item moves this child rather than the row, whose position belongs to the layout.
        item.leaderboardItemTransform = &visual;
        // The array has exactly four places, matching the loop's bound; both must change together.
        r.leaderboardItems[static_cast<std::size_t>(slot)] = &item;
        r.leaderboardManager->leaderboardItems.push_back(&item);
    }
}

// The canvas must already exist, and a second call would create a second set of everything. The
// returned pointers stay good while the scene keeps the objects.
FlowRefs FlowBuilder::Build(SceneObject& canvas) {
    FlowRefs r;
    r.levelParent = &_scene.CreateObject("LevelParent");
    // Over the whole scene's solid scenery: the level copy under LevelParent.
    r.navMeshSurface = &_scene.CreateObject("NavMeshSurface").AddComponent<NavMeshSurface>();

    r.homePanel = &MakePanel(canvas, "HomePanel");
    r.gamePanel = &MakePanel(canvas, "GamePanel");
    r.gameOverPanel = &MakePanel(canvas, "GameOverPanel");
    r.levelWonPanel = &MakePanel(canvas, "LevelWonPanel");
    // The race's panel is its HUD: whatever opens during a race stands over it.
    ui::SetLayer(*r.gamePanel, ui::kLayerHud);
    // These three share one layer, apart from the game panel's.
    for (SceneObject* p : {r.homePanel, r.gameOverPanel, r.levelWonPanel}) ui::SetLayer(*p, ui::kLayerPanel);

    // Home: Play is the big main button; the two ad offers sit small beside each other under
    // it, all clear of the banner along the bottom edge and of the racers above.
    r.playButton = &MakeButton(*r.homePanel, "PlayButton", "PLAY", Vec2(0.0f, 430.0f), Vec2(620.0f, 170.0f), ui::kMain);
    // Replaces the size MakeButton chose, which the cap had held at 56 for this 170-unit height.
    if (SceneObject* label = r.playButton->Object().Find("Label")) {
        UiText* t = label->GetComponent<UiText>();
        t->fontSize = 84.0f;
        t->bold = true;
    }
    // Enter on the home screen starts the race; it never buys anything.
    r.playButton->defaultFocus = true;
    // The pair is centred at -215 and 215 with a width of 410, so the buttons span -420 to -10 and
    // 10 to 420 with a gap of 20. Their tops reach 315, below the play button's lower edge at 345.
    r.adPlayButton = &MakeButton(*r.homePanel, "AdPlayButton", "+10 bricks", Vec2(-215.0f, 255.0f),
                                 Vec2(410.0f, 120.0f), ui::kAdBlue);
    r.skipLevelButton = &MakeButton(*r.homePanel, "SkipLevelButton", "Skip level", Vec2(215.0f, 255.0f),
                                    Vec2(410.0f, 120.0f), ui::kAdBlue);
    ui::AdBadge(_scene, *r.adPlayButton);
    ui::AdBadge(_scene, *r.skipLevelButton);
    r.loadLevelButton = &MakeButton(*r.gameOverPanel, "LoadLevelButton", "Try again", Vec2(0.0f, 330.0f),
                                    Vec2(560.0f, 150.0f), ui::kMain);
    r.gameOverTitle = &MakeTitle(*r.gameOverPanel, "Game Over", Color(1.0f, 0.45f, 0.4f, 1.0f));
    r.levelWonTitle = &MakeTitle(*r.levelWonPanel, "Level Won!", Color(1.0f, 0.85f, 0.25f, 1.0f));
    // The home and game panels have a label each, and both go in one list so the level manager can
    // keep them alike.
    r.levelNumberTexts.push_back(&MakeLevelLabel(*r.homePanel));
    r.levelNumberTexts.push_back(&MakeLevelLabel(*r.gamePanel));
    // Needs r.gamePanel, and fills the leaderboard fields of the same refs.
    BuildLeaderboard(*r.gamePanel, r);

    // On an object of its own, outside the canvas, so hiding a panel does not deactivate the
    // manager that has to show the next one.
    SceneObject& panels = _scene.CreateObject("PanelManager");
    PanelManager& pm = panels.AddComponent<PanelManager>();
    pm.homePanel = r.homePanel;
    pm.gamePanel = r.gamePanel;
    pm.gameOverPanel = r.gameOverPanel;
    pm.levelWonPanel = r.levelWonPanel;
    // The pairs hold pointers, so the loop writes into the manager's own clip fields; with copies
    // of the fields the sounds would be lost. A new sound needs a pair here and a lookup in
    // FlowConfig::From.
    for (auto [clip, name] : {std::pair{&pm.levelWonSound, &_config.levelWonSound},
                              std::pair{&pm.levelWonPanelSound, &_config.levelWonPanelSound},
                              std::pair{&pm.gameOverSound, &_config.gameOverSound}})
        *clip = ConfigSound(_sounds, "flow.json", *name);
    r.panelManager = &pm;
    return r;
}

// Static because it uses nothing but its arguments. Run it after Build, with the refs Build
// returned; fields left null there are passed on as null.
void FlowBuilder::Wire(LevelManager& lm, const FlowRefs& r) {
    lm.levelParent = r.levelParent;
    lm.navMeshSurface = r.navMeshSurface;
    lm.leaderboardManager = r.leaderboardManager;
    lm.playButton = r.playButton;
    lm.adPlayButton = r.adPlayButton;
    lm.skipLevelButton = r.skipLevelButton;
    lm.loadLevelButton = r.loadLevelButton;
    lm.levelNumberTexts = r.levelNumberTexts;
}

}   // namespace br
