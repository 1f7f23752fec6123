// The main of the benchmarks that drive windows: they run on the offscreen
// platform unless another is set, and show no messages (those they expect would
// be measured too).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <memory>

#include "PlatformHooks.h"
#include "TargetApps.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Recovery copies of the measured databases go to a scratch folder.
    const QByteArray state = QDir::temp().filePath("vellix-bench-state").toUtf8();
    qputenv("XDG_STATE_HOME", state);
    QApplication application(argc, argv);
    InitTargetApps();
    InstallPlatformHooks(std::make_unique<QuietPlatformHooks>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
