// Fuzzes loading the stored preferences file. Any bytes must load without a crash or a sanitizer report,
// and one write afterwards must leave a file that loads again with no complaint and the same values.
//
// Not part of the CMake build. From the repository root, with clang (libFuzzer comes with clang's runtime):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. tools/fuzz/fuzz_pref_store.cpp \
//       engine/prefs/pref_store.cpp engine/prefs/pref_file.cpp engine/core/log.cpp engine/core/trace.cpp \
//       -o fuzz_pref_store
//   mkdir -p /tmp/prefs-corpus && ./fuzz_pref_store -max_len=4096 /tmp/prefs-corpus
// Each run writes and syncs one small file, so expect hundreds, not millions, of runs a second.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace {

// A plain array: it must outlive the clean-up that runs at exit.
char folderName[] = "/tmp/fuzz_prefs_XXXXXX";

std::string folder() {
  static const bool made = [] {
    if (!::mkdtemp(folderName)) std::abort();
    eng::Log::setConsole(false);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folderName, ec);
    });
    return true;
  }();
  (void)made;
  return folderName;
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_pref_store: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string file = folder() + "/prefs.txt";
  for (auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    check(f != nullptr, "cannot write the input file");
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }

  eng::PrefStore store(file);
  check(store.setInt("FuzzProbe", 1), "the write after loading failed");

  eng::LogCapture log;
  eng::PrefStore reloaded(file);
  check(log.count(eng::LogLevel::Error) == 0, "the rewritten file did not load cleanly");
  check(reloaded.all() == store.all(), "the rewritten file holds different values");
  return 0;
}
