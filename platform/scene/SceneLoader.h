#pragma once
#include <memory>
#include <string_view>

namespace br {

// How far a scene load has come: progress runs from 0 to 1, where 0.9 means loaded and about
// to take over from the scene that asked (as loading screens expect), and done means it has.
struct SceneLoadProgress {
    float progress = 0.0f;
    bool done = false;
};

// Loads another scene over several frames for a loading screen. The app installs the loader
// that knows the game's scenes; without one a request is done at once (and logged), so a
// loading screen never waits forever.
class SceneLoader {
public:
    virtual ~SceneLoader();
    // Starts loading the scene called `name`; the loader updates the returned progress as it
    // goes.
    virtual std::shared_ptr<const SceneLoadProgress> LoadAsync(std::string_view name) = 0;

    // Through the installed loader. Set does not take ownership; Set(nullptr) uninstalls, and
    // so does destroying the installed loader.
    static std::shared_ptr<const SceneLoadProgress> Load(std::string_view name);
    static void Set(SceneLoader* loader);
    static SceneLoader* Current();
};

}   // namespace br
