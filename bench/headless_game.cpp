// The game as `glimmerfold --headless --seconds 5` runs it (every frame drawn on the headless GL
// renderer at 1242 x 2208), in a child process: the CPU it used (its own and Mesa's rasteriser
// threads) per frame drawn.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// build/<preset>/bench/bench_headless_game -> build/<preset>/game/glimmerfold
std::string GameBinary() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "glimmerfold";
    return (self.parent_path().parent_path() / "game" / "glimmerfold").string();
}

void BM_HeadlessGameRun5s(benchmark::State& state) {
    std::string game = GameBinary();
    char dir[] = "/tmp/glimmer-bench-XXXXXX";
    if (!mkdtemp(dir)) return state.SkipWithError("no temp folder");
    for (auto _ : state) {
        std::string command = "'" + game + "' --headless --seconds 5 --data-dir '" + dir + "' 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        if (!out) return state.SkipWithError("cannot start glimmerfold");
        std::string last;
        char line[512];
        while (std::fgets(line, sizeof line, out)) last = line;
        if (pclose(out) != 0) return state.SkipWithError(("glimmerfold failed: " + last).c_str());
        long long frames = 0;
        if (std::sscanf(last.c_str(), "glimmerfold: stopped after %lld frames", &frames) != 1 || frames <= 0)
            return state.SkipWithError(("no frame count in: " + last).c_str());
        rusage use{};
        getrusage(RUSAGE_CHILDREN, &use);
        double cpu = use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec / 1e6;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["cpuMsPerFrame"] = cpu * 1000 / static_cast<double>(frames);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessGameRun5s)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
