// The trace: one JSON object per line with t, frame and event; sounds and stored keys appear in it.
#include "engine/core/trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_device.h"
#include "engine/components/audio_source.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"

using namespace eng;

TEST(Trace, EveryLineIsAnObjectWithTimeFrameAndEvent) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("sweet-trace-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "trace.jsonl").string();
  ASSERT_TRUE(Trace::global().open(path));
  {
    // The engine and the store live in this block, so they are destroyed while the trace is still
    // open and a line written as they go would be counted too.
    Engine e;
    auto& rec = static_cast<RecordingAudioDevice&>(e.audioDevice());
    (void)rec;
    Trace::global().setTime(1.5, 90);
    // The quotes and the line break must be escaped in the file: a raw break would split the
    // object over two lines and the parse below would fail.
    Trace::global().event("scene", {{"index", 3}, {"name", "Kitchen \"A\"\n"}});
    PrefStore prefs((dir / "prefs.txt").string());
    prefs.setInt("Sound", 2);
    SceneObject& o = e.create("Radio");
    auto& src = o.add<AudioSource>();
    src.clip = "none";  // a missing clip plays nothing and writes no sound line
    src.play();
  }
  Trace::global().close();
  std::ifstream in(path);
  std::string line;
  std::vector<nlohmann::json> events;
  while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line));
  // One line from the event call and one from setInt. Asserted, since the checks below index both.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "scene");
  EXPECT_EQ(events[0]["t"], 1.5);
  EXPECT_EQ(events[0]["frame"], 90);
  EXPECT_EQ(events[0]["name"], "Kitchen \"A\"\n");
  EXPECT_EQ(events[1]["event"], "pref");
  EXPECT_EQ(events[1]["key"], "Sound");
  EXPECT_EQ(events[1]["value"], 2);
  std::filesystem::remove_all(dir);
}
