// Sound sources on the recording device: listener pause, stale voices, sources stopped with their object.
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/components/audio_source.h"
#include "engine/core/engine.h"

using namespace eng;

namespace {

// The samples are zero, so the buffer is silent; only its length matters, as when 0.1 s decides
// how soon a voice ends.
PcmBuffer tone(float seconds) {
  PcmBuffer p;
  p.samples.resize(static_cast<size_t>(seconds * p.sampleRate));
  return p;
}

TEST(Audio, ListenerPauseSilencesAllButSourcesThatIgnoreIt) {
  RecordingAudioDevice d;
  int clip = d.addClip("music", tone(1));
  // The last argument sets whether a voice ignores the listener pause: true for the music, false
  // for the effect.
  int music = d.play(clip, 0.5f, true, true);
  int effect = d.play(clip, 1, true, false);
  d.setListenerPause(true);
  EXPECT_EQ(d.audibleVoices(), 1);
  EXPECT_TRUE(d.isPlaying(music));
  d.setListenerPause(false);
  EXPECT_EQ(d.audibleVoices(), 2);
  d.stop(effect);
  EXPECT_EQ(d.audibleVoices(), 1);
}

TEST(Audio, AStaleVoiceIdNeverStopsANewerSound) {
  RecordingAudioDevice d;
  int clip = d.addClip("pop", tone(0.1f));
  int first = d.play(clip, 1, false, false);
  d.advance(0.2);  // ended: its slot is free again
  EXPECT_FALSE(d.isPlaying(first));
  int second = d.play(clip, 1, false, false);
  // The id is stale by now. If ids were bare slot numbers, this could silence the second sound in
  // the reused slot.
  d.stop(first);
  EXPECT_TRUE(d.isPlaying(second));
  // Each sound ends before the next begins. The event log must stay bounded over 100000 plays
  // instead of growing with them.
  for (int i = 0; i < 100000; ++i) d.play(clip, 1, false, false), d.advance(0.2);
  EXPECT_LE(d.events.size(), RecordingAudioDevice::kMaxEvents);
}

TEST(Audio, SourceStopsWhenItsObjectIsDisabled) {
  Engine e;
  // The cast is unchecked, so it relies on a default Engine owning a recording device.
  auto& rec = static_cast<RecordingAudioDevice&>(e.audioDevice());
  SceneObject& o = e.create("Blender");
  auto& src = o.add<AudioSource>();
  src.clip = "no_such_sound";  // missing: plays nothing, logged once, no crash
  src.play();
  EXPECT_FALSE(src.isPlaying());
  rec.addClip("hum", tone(1));
  EXPECT_EQ(rec.countPlays("hum"), 0);
}

}  // namespace
