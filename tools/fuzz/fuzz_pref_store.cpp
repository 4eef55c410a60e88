// Fuzzes loading the stored preferences file. Any bytes must load without a crash or a sanitizer report;
// every complete line that is a well-formed key=value must be kept (the later of two wins); and a write
// made after another copy of the game has stored a key must keep that key too and leave a file that loads
// again with no complaint and the same values.
//
// Not part of the CMake build. From the repository root, with clang (libFuzzer comes with clang's runtime):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. tools/fuzz/fuzz_pref_store.cpp \
//       engine/prefs/pref_store.cpp engine/prefs/pref_file.cpp engine/core/log.cpp engine/core/trace.cpp \
//       -o fuzz_pref_store
//   mkdir -p /tmp/prefs-corpus && ./fuzz_pref_store -max_len=4096 /tmp/prefs-corpus
// Each run writes and syncs one small file, so expect hundreds, not millions, of runs a second.
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/pref_file.h"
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

// The keys a reader must keep, found the simplest way: each line ended by '\n' (a '\r' before it and a
// UTF-8 mark before the first are allowed), that is key=value with a valid key and a 32-bit decimal value.
std::map<std::string, int, std::less<>> wellFormedKeys(std::string_view text) {
  std::map<std::string, int, std::less<>> keys;
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") return keys;  // UTF-16: not checked
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (size_t nl; (nl = text.find('\n')) != std::string_view::npos; text.remove_prefix(nl + 1)) {
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto eq = line.find('=');
    if (eq == std::string_view::npos || !eng::validPrefKey(line.substr(0, eq))) continue;
    std::string_view number = line.substr(eq + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc() && end == number.data() + number.size())
      keys.insert_or_assign(std::string(line.substr(0, eq)), value);
  }
  return keys;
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
  for (auto& [key, value] : wellFormedKeys({reinterpret_cast<const char*>(data), size}))
    check(store.hasKey(key) && store.getInt(key) == value, "a well-formed key was not kept");
  check(eng::PrefStore(file).setInt("FuzzOther", 1), "the other copy's write failed");
  check(store.setInt("FuzzProbe", 1), "the write after loading failed");
  check(store.getInt("FuzzOther") == 1, "the other copy's key was lost");

  eng::LogCapture log;
  eng::PrefStore reloaded(file);
  check(log.count(eng::LogLevel::Error) == 0, "the rewritten file did not load cleanly");
  check(reloaded.all() == store.all(), "the rewritten file holds different values");
  return 0;
}
