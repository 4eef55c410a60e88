// Stored preferences survive the game being killed at any moment: the file always holds a whole old or new
// state, an unlock written earlier is never lost, and a write that returned is on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string_view>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace fs = std::filesystem;
using Values = std::map<std::string, int, std::less<>>;

namespace {

constexpr int kKeys = 8;

struct KillFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("sweet_prefs_kill_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string file = (dir / "prefs.txt").string();
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("SWEET_KILL_FILE", file.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
};

// Write number w stores K<w % kKeys> = w, so the whole file is known from the last write that landed.
Values stateAfter(int lastWrite) {
  Values v{{"Unlock", 1}};
  for (int w = std::max(0, lastWrite - kKeys + 1); w <= lastWrite; ++w) v["K" + std::to_string(w % kKeys)] = w;
  return v;
}

int lastWriteIn(const Values& v) {
  int last = -1;
  for (auto& [key, value] : v)
    if (key != "Unlock") last = std::max(last, value);
  return last;
}

// Runs in the child: carries on from the file and acknowledges every write after it returns.
[[noreturn]] void writeForever(const std::string& file, int ackFd) {
  eng::PrefStore store(file);
  for (int w = lastWriteIn(store.all()) + 1;; ++w) {
    if (!store.setInt("K" + std::to_string(w % kKeys), w)) ::_exit(3);
    int32_t ack = w;
    if (::write(ackFd, &ack, sizeof ack) != sizeof ack) ::_exit(4);
  }
}

// Starts `body` in a child with a pipe back to us; returns the child's pid and our end of the pipe.
template <class Body>
std::pair<pid_t, int> spawn(Body body) {
  int fds[2];
  if (::pipe(fds) != 0) return {-1, -1};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    body(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

void killAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, exit code " << WEXITSTATUS(status);
}

TEST_F(KillFixture, KilledAtRandomMomentsLeavesAWholeOldOrNewState) {
  ASSERT_TRUE(eng::PrefStore(file).setInt("Unlock", 1));
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(0, 15000);
  int known = -1;  // last write found in the file so far
  int totalWrites = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto [pid, ackFd] = spawn([&](int fd) { writeForever(file, fd); });
    ASSERT_GT(pid, 0);
    // Most kills land after the writer's first write, however slow a loaded machine makes it: wait for
    // its first acknowledgement (one round in four is killed at once, during start-up or the first write).
    int acked = known;
    int32_t ack;
    if (round % 4 != 0 && ::read(ackFd, &ack, sizeof ack) == sizeof ack) acked = ack;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    killAndReap(pid);

    while (::read(ackFd, &ack, sizeof ack) == sizeof ack) acked = ack;
    ::close(ackFd);

    eng::LogCapture log;
    eng::PrefStore store(file);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0) << log.lines.front().text;
    int found = lastWriteIn(store.all());
    // The acknowledged write is there; at most the one in flight went further.
    EXPECT_TRUE(found == acked || found == acked + 1) << "found " << found << ", acknowledged " << acked;
    EXPECT_EQ(store.all(), stateAfter(found));
    totalWrites += found - known;
    known = found;
  }
  EXPECT_FALSE(fs::exists(file + ".damaged"));
  EXPECT_GT(totalWrites, 50);  // the kills did land among writes, not only before the first
}

TEST_F(KillFixture, KilledRightAfterAWriteReturnsKeepsTheValue) {
  for (int value = 1; value <= 10; ++value) {
    auto [pid, ackFd] = spawn([&](int fd) {
      eng::PrefStore store(file);
      char ok = store.setInt("LockCake1", value) ? 1 : 0;
      (void)::write(fd, &ok, 1);
      for (;;) ::pause();
    });
    ASSERT_GT(pid, 0);
    char ok = 0;
    ASSERT_EQ(::read(ackFd, &ok, 1), 1);
    killAndReap(pid);
    ::close(ackFd);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(eng::PrefStore(file).getInt("LockCake1"), value);
  }
}

// Runs in the child: reads the file over and over, as a third copy starting up would, and reports every
// read that is not a whole file holding the unlock ('x'), and every 256th good one ('.').
[[noreturn]] void readForever(const std::string& file, int reportFd) {
  char buf[4096];
  for (long n = 1;; ++n) {
    int f = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t len = f < 0 ? -1 : ::read(f, buf, sizeof buf);
    if (f >= 0) ::close(f);
    std::string_view text(buf, len > 0 ? static_cast<size_t>(len) : 0);
    bool whole = !text.empty() && text.back() == '\n' && text.find("\nUnlock=1\n") != std::string_view::npos;
    char report = whole ? '.' : 'x';
    if ((!whole || n % 256 == 0) && ::write(reportFd, &report, 1) != 1) ::_exit(4);
    ::usleep(20);  // leaves the writers most of a small machine
  }
}

// Two copies of the game on one folder, each toggling its own key, killed at random moments 300 times
// while a third process reads the file: no read ever finds it empty or cut short, it never loads damaged,
// and the stored unlock is never lost, because each write is made under the lock from the file as it is.
TEST_F(KillFixture, TwoCopiesOnOneFolderLoseNothing) {
  ASSERT_TRUE(eng::PrefStore(file).setInt("Unlock", 1));
  auto [readerPid, readerFd] = spawn([&](int fd) { readForever(file, fd); });
  ASSERT_GT(readerPid, 0);
  std::mt19937 rng(77);
  // Short delays keep the suite quick: a write takes about half a millisecond, so the kills still fall
  // at every stage of start-up, locking and writing.
  std::uniform_int_distribution<int> delayUs(0, 1500);
  int refused = 0, written = 0;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t pids[2];
    int fds[2];
    for (int copy = 0; copy < 2; ++copy) {
      auto [pid, fd] = spawn([copy](int ackFd) {
        eng::PrefStore store((fs::path(::getenv("SWEET_KILL_FILE"))).string());
        for (int w = 0;; ++w) {
          char ok = store.setInt(copy ? "B" : "A", w % 2) ? 1 : 0;
          if (::write(ackFd, &ok, 1) != 1) ::_exit(4);
          if (!ok) ::usleep(50);  // turned away: tries again soon, without taking a core from the writer
        }
      });
      ASSERT_GT(pid, 0);
      pids[copy] = pid;
      fds[copy] = fd;
    }
    // Three rounds in four, both copies have tried a write before the kills (the fourth is killed while
    // starting up); both are killed one right after the other.
    char ok;
    auto count = [&](char c) { c ? ++written : ++refused; };
    if (round % 4 != 0)
      for (int fd : fds)
        if (::read(fd, &ok, 1) == 1) count(ok);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    for (int copy = 0; copy < 2; ++copy) killAndReap(pids[copy]);
    for (int fd : fds) {
      while (::read(fd, &ok, 1) == 1) count(ok);
      ::close(fd);
    }
    eng::LogCapture log;
    eng::PrefStore store(file);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0) << log.lines.front().text;
    EXPECT_EQ(store.getInt("Unlock"), 1);
  }
  killAndReap(readerPid);
  int reads = 0, badReads = 0;
  for (char report; ::read(readerFd, &report, 1) == 1;) report == 'x' ? ++badReads : ++reads;
  ::close(readerFd);
  EXPECT_EQ(badReads, 0) << "reads that found the file empty, cut short or without the unlock";
  EXPECT_GT(reads, 0) << "the reader never read the file";
  EXPECT_GT(refused, 0) << "the second copy was never turned away";
  EXPECT_GT(written, 120) << "the kills did not land among writes";  // 112 rounds wait for one each
  EXPECT_FALSE(fs::exists(file + ".damaged"));
}

// Two copies earning unlocks at the same time, each from its own start-time view of the file: every unlock
// of both is stored when they have ended (a write that met the other's lock goes with a later one, or
// with the store's end).
TEST_F(KillFixture, TwoCopiesEarningUnlocksAtOnceKeepEveryOne) {
  ASSERT_TRUE(eng::PrefStore(file).setInt("Sound", 1));
  constexpr int kUnlocks = 20;
  pid_t pids[2];
  int fds[2];
  for (int copy = 0; copy < 2; ++copy) {
    auto [pid, fd] = spawn([copy](int) {
      {
        eng::PrefStore store(::getenv("SWEET_KILL_FILE"));
        ::usleep(2000);  // most often both have read the file before either writes
        for (int i = 0; i < kUnlocks; ++i) store.setInt((copy ? "LockShake" : "LockCake") + std::to_string(i), 1);
      }
      ::_exit(0);
    });
    ASSERT_GT(pid, 0);
    pids[copy] = pid;
    fds[copy] = fd;
  }
  for (int copy = 0; copy < 2; ++copy) {
    int status = 0;
    ASSERT_EQ(::waitpid(pids[copy], &status, 0), pids[copy]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(fds[copy]);
  }
  Values want{{"Sound", 1}};
  for (int i = 0; i < kUnlocks; ++i) want["LockCake" + std::to_string(i)] = want["LockShake" + std::to_string(i)] = 1;
  eng::LogCapture log;
  EXPECT_EQ(eng::PrefStore(file).all(), want);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
