#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Script<Recorder> {
 public:
  std::string label = "r";
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public testing_support::SceneTest {
 protected:
  LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, OrderOfTheFirstFrames) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  Frames(1);  // 1/60 s: no fixed step yet (0.02 s)
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  Frames(1);  // 2/60 s passes 0.02
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Object::Destroy(go);
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_calls.back(), "r.OnDestroy");
  EXPECT_EQ(g_calls[g_calls.size() - 2], "r.OnDisable");
}

}  // namespace
