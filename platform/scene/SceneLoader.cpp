/*
 * Requests go through one shared loader pointer; with none installed, the caller gets a progress
 * object that is already complete.
 */
#include "platform/scene/SceneLoader.h"

#include <string>

#include "platform/core/Log.h"

namespace br {
namespace {
SceneLoader* g_loader = nullptr;
}   // namespace

SceneLoader::~SceneLoader() {
    // Only the installed loader clears the pointer, so destroying a replaced one leaves its
    // successor in place.
    if (g_loader == this) g_loader = nullptr;
}

void SceneLoader::Set(SceneLoader* loader) { g_loader = loader; }
SceneLoader* SceneLoader::Current() { return g_loader; }

std::shared_ptr<const SceneLoadProgress> SceneLoader::Load(std::string_view name) {
    if (g_loader) return g_loader->LoadAsync(name);
    Log::Warning("Scene loading: no loader for \"" + std::string(name) + "\"; nothing to wait for");
    auto done = std::make_shared<SceneLoadProgress>();
    done->progress = 1.0f;
    done->done = true;
    return done;
}

}   // namespace br
