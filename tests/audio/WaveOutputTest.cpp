// OpenAL's file-writing output: a child process (OpenAL reads its configuration once per process)
// plays a clip through the default device with the wave backend; the parent reads the file back.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/SceneFixture.h"

extern char** environ;

namespace {

using namespace engine;

class AudioWaveChild : public testing_support::SceneTest {};

TEST_F(AudioWaveChild, PlaysThroughTheDefaultDevice) {
  // Only the parent test sets this variable, so an ordinary run of the whole suite skips the
  // child.
  if (!std::getenv("CROSSWAY_WAVE_CHILD")) GTEST_SKIP() << "runs inside AudioWaveOutput only";
  AudioSystem::SetDefaultOptions({AudioSystem::Output::Device, 44100, false});
  auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
  s->setClip(audio_test::Sine(440, 0.3f, 0.5f));
  ASSERT_TRUE(world->system<AudioSystem>().hasOutput());
  s->Play();
  // The device consumes sound in real time, so the frames are paced to match: 30 * 16 ms is at
  // least 0.48 s, longer than the 0.3 s clip.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  world.reset();  // closes the device, which finishes the file
}

TEST(AudioWaveOutput, HeadlessPlayWritesNonSilentSamples) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs from sharing a folder.
  fs::path dir = fs::temp_directory_path() / ("crossway-wave-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path wav = dir / "out.wav";
  fs::path conf = dir / "alsoft.conf";
  std::ofstream(conf) << "drivers = wave\n[wave]\nfile = " << wav.string() << "\n";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    // Inherited OpenAL Soft settings are dropped, so they cannot compete with the ones added
    // below.
    if (kv.rfind("ALSOFT_", 0) != 0) env.push_back(kv);
  }
  env.push_back("ALSOFT_CONF=" + conf.string());
  env.push_back("ALSOFT_DRIVERS=wave");
  env.push_back("CROSSWAY_WAVE_CHILD=1");
  std::vector<char*> envp;
  // These pointers refer into the strings of env, which must not change until the spawn. The list
  // ends with a null pointer.
  for (auto& kv : env) envp.push_back(kv.data());
  envp.push_back(nullptr);
  // The child is this same test binary, filtered to one test.
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=AudioWaveChild.PlaysThroughTheDefaultDevice";
  char* argv[] = {self.data(), filter.data(), nullptr};

  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A skipped test also exits with 0, so the file checks below are what prove that sound was
  // played.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto out = AudioClip::LoadFile(wav);
  ASSERT_NE(out, nullptr);
  ASSERT_GT(out->samples(), out->frequency() / 10);
  int peak = 0;
  for (int16_t v : out->data()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // The bound is 8191, half the sine's peak of about 16384, which leaves room for gain lost in
  // mixing.
  EXPECT_GT(peak, 32767 / 4);  // the 0.5 sine really came out
  AudioClip::ClearCache();
  fs::remove_all(dir);
}

}  // namespace
