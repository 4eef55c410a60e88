/*
 * Spawns the bench's measuring processes, reads their results and ranks the cores they can be
 * given. startChild() returns at once with the child's stdout on a pipe, so several can run side
 * by side. Each needs one collect(), which drains the pipe, reaps the process and parses its
 * result; runChild() does both in turn.
 */
#include "tools/bench/child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

extern char** environ;

namespace bench {

using nlohmann::json;

namespace {

// Idle time of every core, from /proc/stat.
std::map<int, long long> idleTicks() {
  std::map<int, long long> out;
  std::ifstream in("/proc/stat");
  for (std::string line; std::getline(in, line);) {
    int cpu = -1;
    long long v[8] = {};
    if (std::sscanf(line.c_str(), "cpu%d %lld %lld %lld %lld %lld %lld %lld %lld", &cpu, &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7]) == 9)
      out[cpu] = v[3] + v[4];  // idle + waiting for input or output
  }
  return out;
}

}  // namespace

std::vector<std::pair<int, double>> idlestCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  auto a = idleTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto b = idleTicks();
  long hz = ::sysconf(_SC_CLK_TCK);
  std::vector<std::pair<int, double>> out;
  // At 100 ticks a second the half second holds 50, so 45 idle ticks give 0.9; min() caps a sleep
  // that ran over. A core absent from the first reading is skipped, as a[cpu] would insert a zero
  // and count its whole idle total.
  for (auto& [cpu, ticks] : b)
    if (cpu < CPU_SETSIZE && CPU_ISSET(cpu, &set) && a.count(cpu))
      out.push_back({cpu, hz > 0 ? std::min(1.0, static_cast<double>(ticks - a[cpu]) / (0.5 * hz)) : 0});
  std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.second > y.second; });
  return out;
}

std::string besideThisProgram(const std::string& name) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? name : (self.parent_path() / name).string();
}

RunningChild startChild(const ChildSetup& setup, std::vector<std::string> childArgs, int core) {
  RunningChild c;
  const std::string& exe = setup.exe;
  childArgs.insert(childArgs.begin(), exe);
  childArgs.push_back("--bench-content=" + setup.content);
  childArgs.push_back("--bench-core=" + std::to_string(core));
  std::vector<char*> argv;
  // Pointers are taken only once childArgs is complete: a later push_back could move the strings.
  for (auto& a : childArgs) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("LD_PRELOAD=", 0) != 0)
      env.push_back(v);
  }
  env.push_back("SDL_VIDEODRIVER=dummy");
  env.push_back("SDL_AUDIODRIVER=dummy");
  if (!setup.preload.empty()) env.push_back("LD_PRELOAD=" + setup.preload);
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return c;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  c.started = Clock::now();
  int rc = posix_spawn(&c.pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
  // The parent's write end is closed next, or collect() would never reach end of file.
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    c.pid = -1;
    return c;
  }
  c.fd = fds[0];
  return c;
}

ChildResult collect(RunningChild& c) {
  ChildResult r;
  if (c.pid < 0) return r;
  std::string buf;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(c.fd, chunk, sizeof chunk);
    if (n <= 0) break;
    buf.append(chunk, static_cast<size_t>(n));
    // Searches the whole buffer, as a line may be split between reads. The clock is read when the
    // parent sees the line, so the figure holds only if collect() follows the start directly, as
    // in runChild().
    if (r.msToDrawn < 0 && buf.find("DRAWN\n") != std::string::npos) r.msToDrawn = msBetween(c.started, Clock::now());
  }
  ::close(c.fd);
  // Waiting comes after the drain: a child blocked on a full pipe would never exit.
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  size_t at = buf.find("BENCH ");
  // Parsing without exceptions turns malformed text into a discarded value, which fails
  // is_object() below and leaves ok false.
  if (at != std::string::npos) r.data = json::parse(buf.substr(at + 6, buf.find('\n', at) - at - 6), nullptr, false);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r.data.is_object();
  return r;
}

ChildResult runChild(const ChildSetup& setup, std::vector<std::string> childArgs) {
  RunningChild c = startChild(setup, std::move(childArgs), setup.core);
  return collect(c);
}

}  // namespace bench
