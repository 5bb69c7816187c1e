/*
 * Checks the vibration slot of the service registry: the desktop service answers by default, an
 * installed recorder gets the calls in its place, and the desktop one returns when the recorder is
 * uninstalled or destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/services/DesktopVibration.h"
#include "platform/services/Services.h"
#include "tests/support/services/RecordingVibration.h"

namespace br {
namespace {

TEST(Services, VibrationDefaultsToDesktopAndReachesAnInstalledRecorder) {
    EXPECT_NE(dynamic_cast<DesktopVibration*>(&Services::Vibration()), nullptr);

    RecordingVibration recorder;
    Services::SetVibration(&recorder);
    Services::Vibration().Init();
    Services::Vibration().Vibrate(40);
    Services::Vibration().Vibrate(20);
    EXPECT_EQ(recorder.InitCount(), 1);
    // Both the durations and their order must arrive unchanged.
    EXPECT_EQ(recorder.Vibrations(), (std::vector<long>{40, 20}));

    Services::SetVibration(nullptr);
    EXPECT_NE(dynamic_cast<DesktopVibration*>(&Services::Vibration()), nullptr);
}

TEST(Services, DestroyedRecorderIsNotReachedAnyMore) {
    auto recorder = std::make_unique<RecordingVibration>();
    Services::SetVibration(recorder.get());
    // Destroyed while still installed, with no SetVibration(nullptr) before it.
    recorder.reset();
    // Would touch freed memory if the registry kept the pointer.
    Services::Vibration().Vibrate(25);
    EXPECT_NE(dynamic_cast<DesktopVibration*>(&Services::Vibration()), nullptr);
}

}   // namespace
}   // namespace br
