#pragma once

namespace br {

// Whether a path reaches its goal: all the way, to the nearest reachable point, or not at
// all (no mesh, or an end too far from it).
enum class NavPathStatus { Complete, Partial, Invalid };

}   // namespace br
