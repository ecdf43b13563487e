/*
 * Tests what is laid beside the road: ground strips and side streets from GroundManager, and the
 * trees, stones and grass that line them. PutGround takes a piece from the pool of its side kind
 * and fits it to the floor, while Put walks outward from the road, right side first, and at each
 * step draws a number that decides between a tree and a gap. Passing in the draws makes a walk
 * repeatable. Pooled trees stay active through a test, so rounds use separate places along z and
 * pick out their own trees by position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/geometry/ground/FloorBelowProbe.h"
#include "game/geometry/ground/Ground.h"
#include "game/geometry/ground/GroundManager.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/scenery/Tree.h"
#include "game/stage/sides/SideRoad.h"
#include "tests/stage/StageFixture.h"

using engine::Vector3;
using Korvane::MapObject;
using Korvane::SpawnerType;

namespace {

// Three levels up from the test data lies the folder that holds assets, so the tests run on the
// shipped tables and models.
std::filesystem::path Shipped() {
  return std::filesystem::path(CROSSWAY_TEST_DATA).parent_path().parent_path().parent_path() / "assets";
}

class Strips : public stage_testing::StageTest {
 protected:
  Strips() : StageTest(Shipped()) {}

  // A bare floor piece with a position and a pitch around x, which is what PutGround reads the
  // slope from.
  MapObject* Floor(const Vector3& pos, float pitch) {
    auto* go = engine::GameObject::Create("Floor");
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles({pitch, 0, 0});
    return go->AddComponent<MapObject>();
  }
};

TEST_F(Strips, ConsecutiveGroundStripsAlternateShadeAndDepth) {
  auto* gm = GroundManager::Instance();
  auto* env = EnvironmentManager::Instance();
  MapObject* floor = Floor({0, 0, 0}, 0);
  std::vector<BaseSide*> strips;
  // The strips are laid one after another through the same manager, because the alternation
  // depends on what was laid before and not on the position.
  for (int i = 0; i < 3; ++i) strips.push_back(gm->PutGround(floor, 3, {0, 0, 3.0f * i}, SideType::Ground, false));
  for (auto* s : strips) ASSERT_NE(s, nullptr);
  // The pattern has a period of two, so the third strip repeats the first.
  const float depth[] = {-1.9f, -1.95f, -1.9f};
  // The table keeps the addresses of the environment's own materials, so the comparison is for the
  // same shared material and not just an equal colour.
  const std::shared_ptr<engine::Material>* mats[] = {&env->GroundColorMat2(), &env->GroundColorMat(),
                                                     &env->GroundColorMat2()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(strips[i]->MyWorldPos().y, depth[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(strips[i]->MyWorldPos().z, 3.0f * i);
    auto* r = dynamic_cast<engine::MeshRenderer*>(static_cast<Ground*>(strips[i])->TargetRenderer());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), *mats[i]) << i;
  }
  EXPECT_NE(env->GroundColorMat()->color(), env->GroundColorMat2()->color());

  // On a pitched floor the strip takes the pitch and sinks along its own up.
  MapObject* sloped = Floor({0, 0, 20}, 10);
  BaseSide* s = gm->PutGround(sloped, 3, {0, 1, 20}, SideType::Ground, false);
  Vector3 up = s->MyTrans()->up();
  EXPECT_NEAR(s->MyWorldRotation().x, 10.0f, 1e-3f);
  Vector3 moved = s->MyWorldPos() - Vector3(0, 1, 20);
  // This is the fourth strip in a row, so it gets the deeper 1.95. On the slope that depth is a
  // distance along the strip's own up and not a change in y.
  EXPECT_NEAR(glm::length(moved), 1.95f, 1e-4f);
  EXPECT_NEAR(glm::dot(glm::normalize(moved), -up), 1.0f, 1e-4f);
}

TEST_F(Strips, EachSideKindDrawsFromItsPoolAndUnknownKindsLayNothing) {
  struct Case {
    int side;
    SpawnerType pool;
  };
  // Kinds 0 and 1 share the ground pool. 7 lies past the last kind and maps to the Null pool, from
  // which nothing is laid.
  for (Case c : {Case{0, SpawnerType::Ground}, Case{1, SpawnerType::Ground}, Case{2, SpawnerType::Waterway},
                 Case{3, SpawnerType::SideRoad}, Case{4, SpawnerType::RailRoad}, Case{5, SpawnerType::HighwayRoad},
                 Case{6, SpawnerType::HighRoundabout}, Case{7, SpawnerType::Null}})
    EXPECT_EQ(GroundManager::PoolOf(static_cast<SideType>(c.side)), c.pool) << c.side;

  engine::LogCapture log;
  MapObject* floor = Floor({0, 0, 0}, 0);
  // An unknown kind gives null without a log line, so callers have to expect null here.
  EXPECT_EQ(GroundManager::Instance()->PutGround(floor, 3, {0, 0, 0}, static_cast<SideType>(7), false), nullptr);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(GroundManager::Instance()->StripedPattern()) << "nothing laid, the alternation stays";

  // A street piece keeps the floor's pitch but is not sunk.
  MapObject* sloped = Floor({0, 0, 0}, -8);
  BaseSide* street = GroundManager::Instance()->PutGround(sloped, 3, {0, 2, 6}, SideType::Road, false);
  ASSERT_NE(dynamic_cast<SideRoad*>(street), nullptr);
  EXPECT_EQ(street->MyWorldPos(), Vector3(0, 2, 6));
  // Angles are read back in the range from 0 to 360, so a pitch of -8 comes out as 352.
  EXPECT_NEAR(street->MyWorldRotation().x, 352.0f, 1e-3f);
}

class TreeLines : public Strips {
 protected:
  // Gathers the trees that are out of their pool. Without a tree pool the list is empty. The order
  // is the pool's and says nothing about position, so tests sort or filter by it.
  std::vector<Tree*> ActiveTrees() {
    std::vector<Tree*> out;
    if (auto* pool = Korvane::SpawnerManager::Instance()->GetSpawner(SpawnerType::Tree))
      for (auto* t : pool->GetCurrentActiveObjList()) out.push_back(t->GetComponent<Tree>());
    return out;
  }
};

TEST_F(Strips, TheFloorProbeAnswersAsTheBoxDropAlongTheWholeLine) {
  // Floors and road beds of both layers, flat, pitched and turned, beside and below a line of spots;
  // a floor on another layer counts for nothing.
  struct Piece {
    const char* layer;
    Vector3 at, size, euler;
  };
  // The last box lies on the line of spots, from x = -16 to -12, but on the Default layer, so it
  // must not block a spot.
  const Piece pieces[] = {
      {"Floor", {0, -0.1f, 0}, {3.2f, 0.2f, 3}, {0, 0, 0}},
      {"PlayerRoad", {9, -0.05f, 0.8f}, {3, 0.1f, 3}, {0, 30, 0}},
      {"Floor", {-7.5f, -4, 0.5f}, {2, 0.2f, 2}, {10, 0, 0}},
      {"Floor", {15, 1.4f, -0.9f}, {1, 1, 1}, {0, 0, 25}},
      {"Default", {-14, 0, 0}, {4, 2, 4}, {0, 0, 0}},
  };
  for (const Piece& p : pieces) {
    auto* go = engine::GameObject::Create("Piece");
    go->setLayer(engine::LayerMask::NameToLayer(p.layer));
    go->transform()->setPosition(p.at);
    go->transform()->setEulerAngles(p.euler);
    go->AddComponent<engine::BoxCollider>()->setSize(p.size);
  }
  // A frame passes so that physics knows the new boxes before they are queried.
  Frames(1);
  const Vector3 start{2, -0.21f, 0};
  const FloorBelowProbe probe(start, 16);
  int blocked = 0, clear = 0;
  // The step of 0.25 is exact in binary, so the 177 spots do not drift. They run past the pieces
  // at both ends.
  for (float x = -22; x <= 22; x += 0.25f) {
    const Vector3 spot{x, start.y, start.z};
    // DropHits does the full box drop for a single spot and serves as the reference; the probe,
    // prepared once for the whole line, must agree with it at each spot.
    const bool expected = FloorBelowProbe::DropHits(spot);
    EXPECT_EQ(probe.HasFloorBelow(spot), expected) << "x " << x;
    (expected ? blocked : clear) += 1;
  }
  // Both answers have to occur often, or a probe that always gave the same one could pass.
  EXPECT_GT(blocked, 10);
  EXPECT_GT(clear, 10);
}

TEST_F(TreeLines, TreesLineBothSidesOutwardWithGaps) {
  std::deque<int> draws = {8, 0, 1, 0, 9, 2};  // right: gap, tree, tree; left: tree, gap, tree
  // Hands out the prepared numbers in order. It must not be called more often than there are
  // numbers, since an empty deque has no front.
  auto act = [&] {
    int n = draws.front();
    draws.pop_front();
    return n;
  };
  const Vector3 centre{1000, 0.21f, 30};
  GroundManager::Instance()->Put(3.0f, centre, 3, false, act);
  // Three steps on each of two sides use up exactly the six draws.
  EXPECT_TRUE(draws.empty());

  std::vector<Tree*> trees = ActiveTrees();
  ASSERT_EQ(trees.size(), 4u);
  // Sorted by x, trees 0 and 1 are on the left with the outermost first, and trees 2 and 3 on the
  // right with the innermost first.
  std::sort(trees.begin(), trees.end(), [](Tree* a, Tree* b) { return a->MyWorldPos().x < b->MyWorldPos().x; });
  auto half = [&](int i) { return trees[i]->CurrentSize().x / 2.0f; };
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(half(i), 0.1f);
    EXPECT_NEAR(trees[i]->MyWorldPos().y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(trees[i]->MyWorldPos().z, 30.0f);
  }
  // The walk starts 1.65 + 0.3 = 1.95 from the centre, and trees stand edge to edge from there,
  // which is why half sizes are added on both sides of each step.
  const float inner = 3.3f / 2.0f + 0.3f;
  // Left, outermost first: model 2 beyond a gap of 1.25, then model 0 at the inner edge.
  EXPECT_EQ(trees[0]->CurrentNum(), 2);
  EXPECT_EQ(trees[1]->CurrentNum(), 0);
  float x = 1000 - inner - half(1);
  EXPECT_NEAR(trees[1]->MyWorldPos().x, x, 1e-3f);
  // From the middle of the inner tree outward: its other half, the gap of 1.25, then half of the
  // outer tree. A gap is 1.25 wide on the left and 1 on the right.
  x -= half(1) + 1.25f + half(0);
  EXPECT_NEAR(trees[0]->MyWorldPos().x, x, 1e-3f);
  // Right: a gap of 1, then model 0 and model 1 side by side.
  EXPECT_EQ(trees[2]->CurrentNum(), 0);
  EXPECT_EQ(trees[3]->CurrentNum(), 1);
  x = 1000 + inner + 1.0f + half(2);
  EXPECT_NEAR(trees[2]->MyWorldPos().x, x, 1e-3f);
  x += half(2) + half(3);
  EXPECT_NEAR(trees[3]->MyWorldPos().x, x, 1e-3f);
}

TEST_F(TreeLines, SomeGapsHoldAStoneOrGrassThatMovesNoTreeAndTakesTheSchemesColours) {
  auto* env = EnvironmentManager::Instance();
  // Right: a stone gap, a tree, a plain gap; left: a grass gap, a plain gap, a tree. A piece over a floor is
  // left out, as a tree would be.
  struct Case {
    const char* name;
    bool blocked;
  };
  for (Case k : {Case{"open ground", false}, Case{"over a street", true}}) {
    SCOPED_TRACE(k.name);
    // The two cases lie 30 units apart along z, because the trees of the first are still active
    // during the second.
    const float z = k.blocked ? 150.0f : 120.0f;
    const float inner = 3.3f / 2.0f + 0.3f;
    if (k.blocked) {
      auto* street = engine::GameObject::Create("Street");
      street->setLayer(engine::LayerMask::NameToLayer("Floor"));
      // A stone stands in the middle of a right gap of width 1, so 0.5 beyond the inner edge. The
      // box is 0.4 wide and covers 0.3 to 0.7, just where the stone would go.
      street->transform()->setPosition({1000 + inner + 0.5f, -0.5f, z});
      street->AddComponent<engine::BoxCollider>()->setSize({0.4f, 1, 3});
      Frames(1);
    }
    // One step a side over the street: a stone on the right, grass on the left.
    std::deque<int> draws = k.blocked ? std::deque<int>{6, 7} : std::deque<int>{6, 0, 9, 7, 8, 1};
    GroundManager::Instance()->Put(3.0f, {1000, 0.21f, z}, k.blocked ? 1 : 3, false, [&] {
      int n = draws.front();
      draws.pop_front();
      return n;
    });
    std::vector<Tree*> trees, pieces;
    // Stones and grass come from the tree pool too and are told apart by model number: 6 and above
    // are pieces, lower ones trees.
    for (Tree* t : ActiveTrees())
      if (std::abs(t->MyWorldPos().z - z) < 1e-3f) (t->CurrentNum() >= 6 ? pieces : trees).push_back(t);
    for (Tree* p : pieces) {
      for (auto* r : p->TreeList()[static_cast<size_t>(p->CurrentNum())]->MyRendererList()) {
        auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
        ASSERT_NE(mr, nullptr);
        const auto& m = mr->sharedMaterial();
        EXPECT_TRUE(m == env->StoneMat() || m == env->GrassMat() || m == env->TreeMat())
            << p->CurrentNum() << " " << mr->gameObject()->name();
      }
    }
    if (k.blocked) {
      ASSERT_EQ(pieces.size(), 1u) << "the stone over the street is left out, the grass stands";
      EXPECT_LT(pieces[0]->MyWorldPos().x, 1000.0f);
      // With a single step on each side there are no trees or neighbouring gaps to measure.
      continue;
    }
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(trees.size(), 2u);
    std::sort(pieces.begin(), pieces.end(), [](Tree* a, Tree* b) { return a->MyWorldPos().x < b->MyWorldPos().x; });
    std::sort(trees.begin(), trees.end(), [](Tree* a, Tree* b) { return a->MyWorldPos().x < b->MyWorldPos().x; });
    // Each piece stands in the middle of its gap; the trees stand where they would beyond empty gaps.
    EXPECT_NEAR(pieces[0]->MyWorldPos().x, 1000 - inner - 0.625f, 1e-3f);
    EXPECT_NEAR(pieces[1]->MyWorldPos().x, 1000 + inner + 0.5f, 1e-3f);
    EXPECT_NEAR(trees[1]->MyWorldPos().x, 1000 + inner + 1.0f + trees[1]->CurrentSize().x / 2, 1e-3f);
    // Two gaps, one with grass and one bare, come before the left tree: 2 * 1.25 = 2.5. The piece
    // takes no width of its own.
    EXPECT_NEAR(trees[0]->MyWorldPos().x, 1000 - inner - 2.5f - trees[0]->CurrentSize().x / 2, 1e-3f);
    EXPECT_NE(pieces[0]->CurrentNum(), pieces[1]->CurrentNum());
  }
}

TEST_F(TreeLines, ASpotOverAFloorGetsNoTreeAndTheWalkStaysThere) {
  const Vector3 centre{1000, 0.21f, 60};
  auto* blocker = engine::GameObject::Create("Road");
  blocker->setLayer(engine::LayerMask::NameToLayer("PlayerRoad"));
  // The box is centred on the inner edge of the right side, where the first tree would start.
  blocker->transform()->setPosition({1000 + 3.3f / 2 + 0.3f, -0.5f, 60});
  blocker->AddComponent<engine::BoxCollider>()->setSize({0.5f, 1, 3});
  Frames(1);

  int drawn = 0;
  GroundManager::Instance()->Put(3.0f, centre, 3, false, [&] {
    ++drawn;
    return 0;
  });
  // A blocked spot still uses up its draw, so the floor does not shift the numbers that the left
  // side gets.
  EXPECT_EQ(drawn, 6);
  std::vector<Tree*> trees = ActiveTrees();
  // After a refusal the walk does not move outward, so all three tries on the right meet the same
  // floor.
  ASSERT_EQ(trees.size(), 3u) << "the right side never gets past the floor";
  for (Tree* t : trees) EXPECT_LT(t->MyWorldPos().x, 1000.0f);
}

TEST_F(TreeLines, ASignalShiftsTheRightSideOutward) {
  engine::LogCapture log;
  GroundManager::Instance()->Put(3.0f, {1000, 0.21f, 90}, 1, true, [] { return 0; });
  // The shipped table has the signal's pool; the tree right of it starts at w - 0.6.
  std::vector<Tree*> trees = ActiveTrees();
  ASSERT_EQ(trees.size(), 2u);
  // The pool's order does not tell the sides apart, so the right tree is picked by its x.
  Tree* right = trees[0]->MyWorldPos().x > 1000 ? trees[0] : trees[1];
  // The signal stands at 1000 + 3.3 - 0.6 = 1002.7, and the right tree starts from there and not
  // from the usual 1001.95.
  EXPECT_NEAR(right->MyWorldPos().x, 1000 + 3.3f - 0.6f + right->CurrentSize().x / 2, 1e-3f);
  auto* signals = Korvane::SpawnerManager::Instance()->GetSpawner(SpawnerType::TrafficSignal);
  ASSERT_NE(signals, nullptr);
  auto list = signals->GetCurrentActiveObjList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(list[0]->position().x, 1000 + 3.3f - 0.6f, 1e-4f);
  EXPECT_NEAR(list[0]->position().y, 0.0f, 1e-5f);
}

TEST_F(TreeLines, ATreeShowsOneClampedModelTurnsOnActivationAndLeavesAFloor) {
  Tree* tree = Korvane::SpawnerManager::Instance()->Spawn<Tree>(SpawnerType::Tree);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->TreeList().size(), 11u) << "six trees, then stones and grass";
  struct Case {
    int asked, shown;
  };
  // Numbers outside the list are held to its ends: -4 shows model 0 and 42 shows model 10, the
  // last of the eleven.
  for (Case c : {Case{3, 3}, Case{-4, 0}, Case{42, 10}}) {
    tree->ShowTree(c.asked);
    EXPECT_EQ(tree->CurrentNum(), c.shown);
    ASSERT_NE(tree->TreeList()[c.shown].get(), nullptr) << "the model shown is built";
    // Models are built when first shown, so entries not yet asked for are null and are skipped.
    for (int i = 0; i < 11; ++i)
      if (Korvane::MapModel* m = tree->TreeList()[i].get()) {
        for (auto* r : m->MyRendererList()) EXPECT_EQ(r->enabled(), i == c.shown) << c.asked << " " << i;
      }
  }
  std::set<int> headings;
  // The heading is drawn anew on each activation. If the five headings are equally likely, 60
  // rounds miss one of them about once in 130,000 runs.
  for (int i = 0; i < 60; ++i) {
    tree->Deactivate();
    tree->Activate(SpawnerType::Tree);
    headings.insert(static_cast<int>(std::lround(tree->MyWorldRotation().y)));
  }
  EXPECT_EQ(headings, (std::set<int>{0, 25, 50, 75, 100}));

  tree->MoveWorldPos({500, 0, 500});
  auto* floor = engine::GameObject::Create("Floor");
  floor->setTag("Floor");
  floor->setLayer(engine::LayerMask::NameToLayer("Floor"));
  floor->transform()->setPosition({500, 0.5f, 500});
  floor->AddComponent<engine::BoxCollider>()->setSize({3, 1, 3});
  // The tree has to notice the floor through physics, which takes some frames.
  Frames(5);
  EXPECT_FALSE(tree->gameObject()->activeSelf()) << "a tree on a floor goes back to its pool";
}

TEST_F(TreeLines, CrownsTakeTheSchemesTreeColourTheTwoToneLowerCrownInShadeAndTrunksKeepTheirs) {
  auto* env = EnvironmentManager::Instance();
  Tree* tree = Korvane::SpawnerManager::Instance()->Spawn<Tree>(SpawnerType::Tree);
  ASSERT_NE(tree, nullptr);
  tree->ShowTree(4);  // the two-tone tree
  std::map<std::string, std::shared_ptr<engine::Material>> byPart;
  for (auto* r : tree->TreeList()[4]->MyRendererList())
    if (auto* mr = dynamic_cast<engine::MeshRenderer*>(r)) byPart[mr->gameObject()->name()] = mr->sharedMaterial();
  // Looking up a missing name with [] would add a null material to the map, so the names are
  // checked first.
  ASSERT_TRUE(byPart.count("Leaves") && byPart.count("LeavesDark") && byPart.count("Trunk"));
  EXPECT_EQ(byPart["Leaves"], env->TreeMat());
  EXPECT_EQ(byPart["LeavesDark"], env->TreeShadeMat());
  EXPECT_NE(byPart["Trunk"], env->TreeMat());
  EXPECT_NE(byPart["Trunk"], env->TreeShadeMat());
  const engine::Color lit = env->TreeMat()->color(), shade = env->TreeShadeMat()->color();
  EXPECT_LT(shade.g, lit.g);
  // Comparing r / g of both colours by cross products avoids a division: equal products mean that
  // red and green keep their ratio in the shade.
  EXPECT_NEAR(shade.r * lit.g, shade.g * lit.r, 1e-4f) << "the same hue, darker";
}

TEST_F(TreeLines, PacedStripsLineTheirTreesOneStripAFrameAndAStripAtATimeWaitsOneFrame) {
  auto* gm = GroundManager::Instance();
  MapObject* floor = Floor({0, 0, 0}, 0);
  // Trees per strip, told apart by the strip's z.
  auto linedStrips = [&](float firstZ) {
    std::set<int> lined;
    // Strips lie 40 apart along z, so a tree at firstZ + 40 rounds to strip 1. A strip counts once
    // however many trees it has, and one whose draws were all gaps does not count.
    for (Tree* t : ActiveTrees())
      if (t->MyWorldPos().z >= firstZ)
        lined.insert(static_cast<int>(std::lround((t->MyWorldPos().z - firstZ) / 40.0f)));
    return static_cast<int>(lined.size());
  };
  struct Case {
    bool paced;
    float z;
    std::vector<int> linedAfterFrames;  // strips lined after 1, 2, 3 frames
  };
  // The unpaced case comes first at the lower z. The helper takes all trees from firstZ on, so
  // trees of the second case would be counted in the first if the order were reversed.
  for (const Case& c : {Case{false, 1000, {3, 3, 3}}, Case{true, 2000, {1, 2, 3}}}) {
    // The fixed seed gives both cases the same draws, so a strip without trees cannot be mistaken
    // for one still waiting.
    engine::Random::InitState(11);
    gm->SetSceneryPaced(c.paced);
    for (int i = 0; i < 3; ++i) gm->PutGround(floor, 3, {0, 0.21f, c.z + 40.0f * i}, SideType::MapObjGround, false);
    // Pacing is on only while the strips are laid; they must keep their one-per-frame order even
    // though it is off again when the frames run.
    gm->SetSceneryPaced(false);
    EXPECT_EQ(linedStrips(c.z), 0) << "trees wait at least one frame";
    for (size_t f = 0; f < c.linedAfterFrames.size(); ++f) {
      Frames(1);
      EXPECT_EQ(linedStrips(c.z), c.linedAfterFrames[f]) << "paced " << c.paced << " frame " << f + 1;
    }
  }
}

// A level built when its scene starts: what that first frame draws already has its trees.
class LaysAtStart : public engine::Script<LaysAtStart> {
 public:
  // Must be set after the component is added and before the first frame runs Start, which passes
  // it to PutGround.
  MapObject* floor = nullptr;
  void Start() override {
    for (int i = 0; i < 3; ++i)
      GroundManager::Instance()->PutGround(floor, 3, {0, 0.21f, 3000.0f + 40.0f * i}, SideType::MapObjGround, false);
  }
};

TEST_F(TreeLines, AStageBuiltAtSceneStartIsLinedBeforeItsFirstFrameIsDrawn) {
  engine::Random::InitState(11);
  engine::GameObject::Create("Builder")->AddComponent<LaysAtStart>()->floor = Floor({0, 0, 0}, 0);
  Frames(1);
  // Counts trees that have something to draw. An active tree whose model is not built yet has no
  // renderer, so being out of the pool is not enough.
  int shown = 0;
  for (Tree* t : ActiveTrees())
    if (t->MyWorldPos().z >= 3000.0f) {
      std::vector<engine::Renderer*> renderers;
      t->gameObject()->GetComponentsInChildren<engine::Renderer>(renderers, false);
      shown += renderers.empty() ? 0 : 1;
    }
  EXPECT_GT(shown, 0) << "the first frame shows bare ground";
}

TEST_F(TreeLines, ASideStreetOrHighwayLaidAcrossATreeSendsItBack) {
  auto* pool = Korvane::SpawnerManager::Instance();
  for (SpawnerType kind : {SpawnerType::SideRoad, SpawnerType::HighwayRoad}) {
    Tree* tree = pool->Spawn<Tree>(SpawnerType::Tree);
    ASSERT_NE(tree, nullptr);
    tree->ShowTree(1);
    tree->MoveWorldPos({300, -0.21f, 300});  // where the tree walk stands trees, just under the road
    // The tree must first survive on its own, so that its return to the pool afterwards can be put
    // down to the street.
    Frames(2);
    ASSERT_TRUE(tree->gameObject()->activeSelf());
    engine::Transform* street = pool->Spawn(kind);
    ASSERT_NE(street, nullptr) << static_cast<int>(kind);
    // The street's position is 10 units to the side of the tree, so it is the street's width that
    // has to reach the tree, not its centre.
    street->setPosition({310, 0, 300.8f});
    Frames(3);
    EXPECT_FALSE(tree->gameObject()->activeSelf()) << "cars would drive through it; kind " << static_cast<int>(kind);
    // The street is put away so that it cannot send back the tree of the next round, which stands
    // in the same place.
    street->gameObject()->SetActive(false);
  }
}

TEST_F(TreeLines, ATreeBuildsOnlyTheModelsItShowsAndMeasuresThemAsAtTheOrigin) {
  auto* pool = Korvane::SpawnerManager::Instance();
  Tree* atOrigin = pool->Spawn<Tree>(SpawnerType::Tree);
  ASSERT_NE(atOrigin, nullptr);
  Tree* placed = pool->Spawn<Tree>(SpawnerType::Tree);
  ASSERT_NE(placed, nullptr);
  ASSERT_NE(atOrigin, placed);
  // Counts the models that exist so far; an entry stays empty until ShowTree asks for it.
  const auto built = [](Tree* t) {
    int n = 0;
    for (const auto& m : t->TreeList()) n += m.get() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(built(placed), 0) << "a fresh tree builds nothing before it is told which model to show";
  EXPECT_TRUE(placed->GetComponentsInChildren<engine::BoxCollider>(true).empty());

  // A model first shown on a tree far away and turned measures as one built at the origin.
  atOrigin->setMyWorldRotation({0, 0, 0});
  placed->MoveWorldPos({700, 3, -400});
  placed->setMyWorldRotation({0, 75, 0});
  // Both trees build each model here for the first time, one at the origin and one far away and
  // turned by 75 degrees. A size taken from the turned box along the world's axes would differ
  // between them.
  for (int n : {4, 2}) {
    atOrigin->ShowTree(n);
    placed->ShowTree(n);
    ASSERT_NE(placed->TreeList()[n].get(), nullptr);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(placed->CurrentSize()[axis], atOrigin->CurrentSize()[axis], 1e-4f) << n << " " << axis;
    auto* box = placed->TreeList()[n]->MyCollider();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_TRUE(box->enabled());
  }
  EXPECT_EQ(built(placed), 2);
  EXPECT_FALSE(placed->TreeList()[0].get()) << "never shown, never built";
  // Hiding a model must also switch off its trigger, or the tree would still react to floors with
  // the shape of a model no longer seen.
  EXPECT_FALSE(placed->TreeList()[4]->MyCollider()->enabled()) << "an earlier model is hidden with its trigger";
}

}  // namespace
