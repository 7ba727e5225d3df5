// How much of a core the game in its window takes while nothing happens, under a
// virtual display of its own (Xvfb, xdotool and xmessage as the tests use them):
//   - idle on the title with the focus, its picture put straight on the window;
//   - the same through SDL's GL frame buffer (a software GL without a graphics driver),
//     the path the window no longer takes, for comparison;
//   - suspended, another window holding the focus: it should be next to nothing.
// The counter "cores" is the game's CPU seconds per second of wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Starts a private X server, runs the game in it as a child process and samples the game's
// processor time over ten seconds of wall time. The game's log file is the signal between the
// steps: the run goes on only once an expected line appears there. Windows are found and focused
// through shell commands, which reach the private server through DISPLAY. All children and the
// temporary folder are released by one shared clean-up once the server is up.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Returns the child's pid, or -1 if it could not be started. The child gets this process's
// environment followed by the extra entries. The string vectors must outlive the spawn call, since
// argv and envp only point into them.
pid_t spawn(const std::vector<std::string>& args, const std::string& outFile, const std::vector<std::string>& env = {}) {
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  envText.insert(envText.end(), env.begin(), env.end());
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the opening of descriptor 1, so that errors land in the same file as normal
  // output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void stop(pid_t pid) {
  // The guard matters because kill treats 0 as the caller's process group and -1 as every process
  // it may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // Waiting reaps the child and makes sure it is gone before the caller goes on.
  waitpid(pid, nullptr, 0);
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rereads the whole file every 100 ms until the text appears or the limit passes. A file that does
// not exist yet reads as empty, so waiting may begin before it is created.
bool waitFor(const std::string& path, const std::string& text, std::chrono::seconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (readAll(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// User and system time of a process, in seconds.
double cpuSeconds(pid_t pid) {
  std::string stat = readAll("/proc/" + std::to_string(pid) + "/stat");
  // The program name in parentheses may itself hold spaces or brackets, so parsing starts after
  // the last ')'. Skipping two characters lands on field 3, which is why the count begins there.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  // Fields 14 and 15 are user and system time in clock ticks. At 100 ticks per second, 250 ticks
  // give 2.5 seconds.
  return ticks / sysconf(_SC_CLK_TCK);
}

std::string output(const std::string& command) {
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) text += buf;
    pclose(p);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

enum class Idle { Title, TitleThroughGl, Suspended };

void windowIdle(benchmark::State& state, Idle idle) {
  const fs::path dir = fs::temp_directory_path() / ("pipo-window-idle-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int fds[2];
  if (pipe(fds) != 0) return state.SkipWithError("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The server reports its chosen display number on descriptor 5, which must match the -displayfd
  // argument below.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 5);
  std::string fd = "5";
  const char* xvfbArgs[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1200x24", "-nolisten", "tcp", nullptr};
  pid_t xvfb = -1;
  if (posix_spawnp(&xvfb, "Xvfb", &actions, nullptr, const_cast<char**>(xvfbArgs), environ) != 0) xvfb = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up its write end, so that it does not itself hold the pipe open if the server
  // exits without writing.
  close(fds[1]);
  char number[16] = {};
  // Blocks until the server has written its number, which also shows that it is up.
  ssize_t got = xvfb > 0 ? read(fds[0], number, sizeof number - 1) : -1;
  close(fds[0]);
  if (got <= 0) {
    stop(xvfb);
    return state.SkipWithError("Xvfb could not be started");
  }
  std::string display = ":" + std::string(number);
  // Drops the line break after the number, so "7\n" becomes ":7".
  display = display.substr(0, display.find('\n'));
  setenv("DISPLAY", display.c_str(), 1);
  std::vector<std::string> env = {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
  if (idle == Idle::TitleThroughGl) env.push_back("SDL_FRAMEBUFFER_ACCELERATION=1");
  const std::string log = (dir / "game.log").string();
  pid_t game = spawn({PIPO_EXE, "--data-dir", (dir / "data").string()}, log, env);
  pid_t other = -1;
  // The clients are stopped before the server they are connected to. A pid still at -1 is skipped
  // by stop, so this also serves the early exits.
  auto end = [&] {
    stop(other);
    stop(game);
    stop(xvfb);
    fs::remove_all(dir);
  };
  if (game <= 0 || !waitFor(log, "appStartCallback()", 60s)) {
    end();
    return state.SkipWithError("the game did not start in its window");
  }
  const std::string window = output("xdotool search --sync --onlyvisible --pid " + std::to_string(game) + " | head -1");
  output("xdotool windowfocus --sync " + window);
  if (idle == Idle::Suspended) {
    other = spawn({"xmessage", "-geometry", "200x200+0+0", "another window"}, (dir / "other.log").string());
    const std::string otherWindow =
        output("timeout 30 xdotool search --sync --onlyvisible --class Xmessage | head -1");
    output("xdotool windowfocus --sync " + otherWindow);
    // Measuring starts only after the game has logged its deactivation, so a failed focus change
    // is not counted as a suspended run.
    if (!waitFor(log, "deactivateCallback()", 10s)) {
      end();
      return state.SkipWithError("the game did not suspend");
    }
  }
  std::this_thread::sleep_for(3s);  // the title's opening is over
  for (auto _ : state) {
    const double cpuBefore = cpuSeconds(game);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(10s);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The benchmarks use manual time, so the measured wall time has to be handed over here.
    state.SetIterationTime(wall);
    // For example, 0.5 CPU seconds over 10 seconds of wall time gives 0.05 cores.
    state.counters["cores"] = (cpuSeconds(game) - cpuBefore) / wall;
  }
  end();
}

}  // namespace

// One iteration is enough, as it already averages over a ten second sample.
BENCHMARK_CAPTURE(windowIdle, title, Idle::Title)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(windowIdle, title_through_gl, Idle::TitleThroughGl)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(windowIdle, suspended, Idle::Suspended)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
