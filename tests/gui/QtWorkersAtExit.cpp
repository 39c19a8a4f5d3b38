// Linked into every Qt test program. The application object stops Qt's image thread pool before
// main returns, but on a busy machine a pool thread may still be on its way out when the program
// exits (2 runs of 40 of the window tests under load), and the leak checker, which runs during
// exit, once reported that thread's data as leaked. Exit waits for Qt's worker threads to be gone.
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool qtWorkerRunning() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return false;
    bool running = false;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        // The names Qt gives its pool's threads and the test runner's watchdog.
        if (name == "Thread (pooled)" || name == "QtTest Watchdog") {
            running = true;
            break;
        }
    }
    closedir(tasks);
    return running;
}

void waitForQtWorkers() {
    // Bounded, so a worker that never ends cannot hang a test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (qtWorkerRunning() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

[[maybe_unused]] const int registered = std::atexit(waitForQtWorkers);

} // namespace
