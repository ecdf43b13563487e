/*
 * Exercises the event bus, which keeps a list of target and handler-name pairs for an event
 * number, and the direct call by name in Utility. Listener and Echo register handlers under names
 * and append a line to g_log when called, so a test reads from one vector which handlers ran and
 * in what order. The log and the listener table are both static, so the fixture empties them
 * before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/core/Utility.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;
constexpr int kEvent = 777;

// RemoveSelf and AddOther change the listener list from inside a handler, while Emit is still
// working through it.
class Listener : public Script<Listener> {
 public:
  static void DeclareHandlers(Handlers<Listener>& h) {
    h.Add("OnA", &Listener::OnA);
    h.Add("OnB", &Listener::OnB);
    h.Add("OnData", &Listener::OnData);
    h.Add("RemoveSelf", &Listener::RemoveSelf);
    h.Add("AddOther", &Listener::AddOther);
    h.Add("Hidden", &Listener::Hidden);
  }
  void OnA() { g_log.push_back(name() + ".A"); }
  void OnB() { g_log.push_back(name() + ".B"); }
  void OnData(int v) { g_log.push_back(name() + ".data=" + std::to_string(v)); }
  void RemoveSelf() {
    g_log.push_back(name() + ".remove");
    Emitter()->RemoveListener(kEvent, this);
  }
  void AddOther() {
    g_log.push_back(name() + ".add");
    if (other) Emitter()->AddListener(kEvent, other, "OnA");
  }
  void Hidden(int v) { g_log.push_back("hidden " + std::to_string(v)); }
  Listener* other = nullptr;
  static EventEmitter* Emitter() { return Korvane::Singleton<EventEmitter>::Instance(); }
};

/// A second component on the same object with one of the same handler names.
class Echo : public Script<Echo> {
 public:
  static void DeclareHandlers(Handlers<Echo>& h) { h.Add("OnA", &Echo::OnA); }
  void OnA() { g_log.push_back("echo.A"); }
};

class EventEmitterTest : public testing_support::SceneTest {
 protected:
  EventEmitterTest() {
    g_log.clear();
    EventEmitter::s_EventItems().clear();
  }
  EventEmitter* bus = Korvane::Singleton<EventEmitter>::Instance();
  Listener* Make(const char* name) { return GameObject::Create(name)->AddComponent<Listener>(); }
};

TEST_F(EventEmitterTest, SameTargetAndNameIsListedOnceOtherNamesInOrder) {
  Listener* x = Make("x");
  bus->AddListener(kEvent, x, "OnA");
  bus->AddListener(kEvent, x, "OnA");
  bus->AddListener(kEvent, x, "OnB");
  EXPECT_EQ(EventEmitter::s_EventItems()[kEvent].size(), 2u);
  bus->Emit(kEvent);
  EXPECT_EQ(g_log, (std::vector<std::string>{"x.A", "x.B"}));
}

TEST_F(EventEmitterTest, HandlersAddedOrRemovedDuringEmitWaitForTheNextOne) {
  Listener* x = Make("x");
  Listener* y = Make("y");
  Listener* z = Make("z");
  x->other = z;
  bus->AddListener(kEvent, x, "AddOther");
  bus->AddListener(kEvent, y, "RemoveSelf");
  bus->AddListener(kEvent, y, "OnB");  // removed by y's first handler, still called this time
  bus->Emit(kEvent);
  // The list at the start was x.AddOther, y.RemoveSelf, y.OnB. All three run, and the z.OnA entry
  // added by the first does not run yet.
  EXPECT_EQ(g_log, (std::vector<std::string>{"x.add", "y.remove", "y.B"}));
  g_log.clear();
  bus->Emit(kEvent);
  // Both y entries are gone and z.OnA is in. AddOther asks for z.OnA again, but that pair is
  // already listed, so z is called once.
  EXPECT_EQ(g_log, (std::vector<std::string>{"x.add", "z.A"}));
}

TEST_F(EventEmitterTest, RemoveByTargetRemovesAllItsNames) {
  Listener* x = Make("x");
  Listener* y = Make("y");
  bus->AddListener(kEvent, x, "OnA");
  bus->AddListener(kEvent, y, "OnA");
  bus->AddListener(kEvent, x, "OnB");
  // Without a name both entries of x go, although the entry of y stands between them.
  bus->RemoveListener(kEvent, x);
  bus->Emit(kEvent);
  EXPECT_EQ(g_log, (std::vector<std::string>{"y.A"}));
  bus->RemoveListener(kEvent, y, "OnA");
  bus->RemoveListener(12345, y);  // an event with no list
  EXPECT_TRUE(EventEmitter::s_EventItems()[kEvent].empty());
}

TEST_F(EventEmitterTest, DataReachesEveryComponentOfTheTargetObject) {
  Listener* x = Make("x");
  x->gameObject()->AddComponent<Echo>();
  bus->AddListener(kEvent, x, "OnA");
  bus->AddListener(kEvent, x, "OnData");
  bus->Emit(kEvent, std::any(42));
  // OnA takes no argument and is still called when data is sent. It runs on both components of the
  // object, while OnData is declared by Listener alone and gets the int out of the std::any.
  EXPECT_EQ(g_log, (std::vector<std::string>{"x.A", "echo.A", "x.data=42"}));
}

TEST_F(EventEmitterTest, DestroyedTargetsAndUnknownEventsAreSilent) {
  Listener* x = Make("x");
  Listener* y = Make("y");
  bus->AddListener(kEvent, x, "OnA");
  bus->AddListener(kEvent, y, "NoSuchHandler");
  Object::Destroy(x->gameObject());
  // A frame passes after Destroy, so the event meets a target that is already gone.
  Frames(1);
  LogCapture capture;
  bus->Emit(kEvent);
  // The fixture emptied the table, so this event has no list at all.
  bus->Emit(GMessage::GAME_START);
  EXPECT_TRUE(g_log.empty());
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(EventEmitter::s_EventItems()[kEvent].size(), 2u) << "dead entries stay until removed";
}

TEST_F(EventEmitterTest, InvokeMethodReachesOneComponentOnly) {
  Listener* x = Make("x");
  Echo* echo = x->gameObject()->AddComponent<Echo>();
  // The Listener on the same object also declares OnA, but only the component passed in is called,
  // unlike with Emit.
  Utility::InvokeMethod(echo, "OnA");
  Utility::InvokeMethod(x, "Hidden", std::any(3));
  // An unknown handler name and a null component are both ignored, so neither adds to the log.
  Utility::InvokeMethod(x, "Missing");
  Utility::InvokeMethod(nullptr, "OnA");
  EXPECT_EQ(g_log, (std::vector<std::string>{"echo.A", "hidden 3"}));
}

}  // namespace
