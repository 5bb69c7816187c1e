# The libraries for the WebAssembly build: built from Debian's source packages by
# scripts/setup-web into build/web-deps/install, given here the target names the host
# build's packages give (so the layers link the same names on both).
set(BR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/install" CACHE PATH "Libraries built for WebAssembly")
if(NOT EXISTS "${BR_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No web libraries in ${BR_WEB_DEPS}: run scripts/setup-web first")
endif()
set(_inc "${BR_WEB_DEPS}/include")

function(_br_web_lib name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${BR_WEB_DEPS}/lib/${file}")
  if(ARGN)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
  endif()
endfunction()

add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}")

_br_web_lib(LinearMath libLinearMath.a)
_br_web_lib(BulletCollision libBulletCollision.a)
_br_web_lib(BulletDynamics libBulletDynamics.a)
set_target_properties(BulletDynamics PROPERTIES INTERFACE_LINK_LIBRARIES "BulletCollision;LinearMath")
set_target_properties(BulletCollision PROPERTIES INTERFACE_LINK_LIBRARIES "LinearMath")
set(BULLET_ROOT_DIR "${BR_WEB_DEPS}")
set(BULLET_INCLUDE_DIR "include/bullet")

set(RECAST_LIB "${BR_WEB_DEPS}/lib/libRecast.a")
set(DETOUR_LIB "${BR_WEB_DEPS}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${BR_WEB_DEPS}/lib/libDetourCrowd.a")
set(RECAST_INCLUDE_DIR "${_inc}/recastnavigation")

_br_web_lib(SDL2::SDL2 libSDL2.a "${_inc}/SDL2")
_br_web_lib(PkgConfig::IMGUI libimgui.a "${_inc}/imgui;${_inc}/stb")
set_target_properties(PkgConfig::IMGUI PROPERTIES INTERFACE_LINK_LIBRARIES "SDL2::SDL2")

# WebGL comes with Emscripten's runtime (the link options choose version 2).
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)

# libc++ 13 has only the experimental coroutine names (see platform/scene/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The sources silence GCC-only warnings by name, which clang does not know.
add_compile_options(-Wno-unknown-warning-option)
# The game catches exceptions (an unreadable save, a bad layout): WebAssembly's own handling.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# clang 14 crashes splitting some routines (coroutines) when it may inline any function with
# WebAssembly's exceptions; the web preset inlines only functions marked inline, and glm's
# small vector functions are made to inline always, as they are the hot path of a step.
add_compile_definitions(GLM_FORCE_INLINE)
# No threads on the web without cross-origin isolation: the navigation build takes one.
add_compile_definitions(BR_SINGLE_THREAD=1)
