#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void Heard(int v) { log->push_back(name + std::to_string(v)); }
};

// A handler that adds many others while it runs, then still reads its own capture: the list it was
// called from must not move under it (a one-pointer capture lives inside the std::function itself).
TEST(EventRaise, HandlerAddingManyOthersKeepsRunningOnItsOwnCapture) {
  struct Scene {
    Event<int> e;
    std::vector<std::string> log;
    std::array<Listener, 40> late;
  } s;
  for (size_t i = 0; i < s.late.size(); ++i) s.late[i] = {&s.log, "late" + std::to_string(i) + ":"};
  s.e.Add([scene = &s](int v) {
    for (auto& l : scene->late) scene->e.Add(&l, &Listener::Heard);
    scene->log.push_back("first" + std::to_string(v));
  });
  s.e.Invoke(1);
  EXPECT_EQ(s.log, std::vector<std::string>({"first1"}));
  EXPECT_EQ(s.e.count(), 41);

  s.log.clear();
  s.e.Invoke(2);  // the first handler adds 40 more; the 40 added last time are heard now
  EXPECT_EQ(s.log.size(), 41u);
  EXPECT_EQ(s.log.back(), "late39:2");
  EXPECT_EQ(s.e.count(), 81);
}

TEST(EventRaise, HandlersAddedDuringARaiseCanBeRemovedBeforeTheyAreHeard) {
  Event<int> e;
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
  int byId = 0;
  e.Add([&](int) {
    e.Add(&a, &Listener::Heard);
    e.Add(&a, &Listener::Heard);
    e.Add(&b, &Listener::Heard);
    e.Add(&c, &Listener::Heard);
    const int id = e.Add([&](int) { ++byId; });
    e.Remove(&a, &Listener::Heard);  // one of the two, the newest
    e.RemoveAll(&b);
    e.Remove(id);
    e.Clear();
    e.Add(&c, &Listener::Heard);
  });
  e.Invoke(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(e.count(), 1);  // only the handler added after Clear
  e.Invoke(2);
  EXPECT_EQ(log, std::vector<std::string>({"c2"}));
  EXPECT_EQ(byId, 0);
}

TEST(EventRaise, NestedRaiseCallsTheListOnceMoreAndLaterAdditionsWait) {
  Event<int> e;
  std::vector<int> heard;
  int added = 0;
  e.Add([&](int v) {
    heard.push_back(v);
    if (v == 1) {
      e.Add([&](int) { ++added; });
      e.Invoke(2);
    }
  });
  e.Invoke(1);
  EXPECT_EQ(heard, std::vector<int>({1, 2}));
  EXPECT_EQ(added, 0);
  e.Invoke(3);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(e.count(), 2);
}

}  // namespace
