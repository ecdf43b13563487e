// Every shipped level built whole: streets keep clear of one another, nothing beside the road
// pokes through the player's road, and the road's edges run on across every join, through the
// lanes, swerves and circles too.

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/AirSpace.h"
#include "game/geometry/MeshMaker.h"
#include "game/stage/BuildingFloor.h"
#include "game/stage/roundabout/CircleModel.h"
#include "game/stage/roundabout/Roundabout.h"
#include "game/stage/sides/SideRoad.h"
#include "tests/lanes/LaneFixture.h"

namespace lane_testing {
namespace {

using Korvane::SpawnerType;

// Joins meet within this; vertices are floats placed through a few rotations.
constexpr float kJoinTolerance = 0.03f;
// A side part may stand this far above the road's surface without showing through it.
constexpr float kSurfaceTolerance = 0.003f;

struct Faults {
  std::vector<std::string> overlaps, crossings, intrusions, joins;
  bool Empty() const { return overlaps.empty() && crossings.empty() && intrusions.empty() && joins.empty(); }
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size() && i < 5; ++i) out += "\n  " + lines[i];
  if (lines.size() > 5) out += "\n  ... " + std::to_string(lines.size() - 5) + " more";
  return out;
}

/// A rectangle on the ground plan: centre, unit axes and half extents along them.
struct PlanRect {
  float cx, cz;
  float ux, uz, vx, vz;
  float hu, hv;
};

PlanRect Plan(const Vector3& centre, Vector3 u, Vector3 v, float hu, float hv) {
  const float lu = std::hypot(u.x, u.z), lv = std::hypot(v.x, v.z);
  return {centre.x, centre.z, u.x / lu, u.z / lu, v.x / lv, v.z / lv, hu * lu, hv * lv};
}

/// Separating axes: the rectangles overlap by more than `margin` along every axis of either.
bool Overlap(const PlanRect& a, const PlanRect& b, float margin) {
  const float dx = b.cx - a.cx, dz = b.cz - a.cz;
  const float axes[4][2] = {{a.ux, a.uz}, {a.vx, a.vz}, {b.ux, b.uz}, {b.vx, b.vz}};
  for (const auto& ax : axes) {
    auto extent = [&](const PlanRect& r) {
      return r.hu * std::abs(r.ux * ax[0] + r.uz * ax[1]) + r.hv * std::abs(r.vx * ax[0] + r.vz * ax[1]);
    };
    if (std::abs(dx * ax[0] + dz * ax[1]) > extent(a) + extent(b) - margin) return false;
  }
  return true;
}

bool PlainFloor(const BaseFloor* f) {
  switch (f->MySpawnerType()) {
    case SpawnerType::AirSpace:
    case SpawnerType::BuildingSpace:
    case SpawnerType::Road:
    case SpawnerType::Highway:
    case SpawnerType::UpRoundabout: return true;
    default: return false;
  }
}

/// The slab the car drives on: a unit cube scaled to the floor's surface.
engine::Transform* Slab(const BaseFloor* f) {
  engine::Transform* model = f->MyTrans()->Find("Model");
  return model && model->GetComponent<engine::MeshFilter>() ? model : nullptr;
}

std::string Where(const BaseFloor* f) {
  std::ostringstream os;
  os << "floor " << f->FloorId() << " (" << static_cast<int>(f->MySpawnerType()) << ")";
  return os.str();
}

class RoadGeometry : public LaneTest {
 protected:
  /// `alter` may change the built chain before it is looked at.
  Faults Survey(std::vector<LevelTable::Floor> records,
                const std::function<void(const std::vector<BaseFloor*>&)>& alter = {}) {
    world = std::make_unique<engine::World>();
    StageCreater* creater = Build(std::move(records), false);
    Frames(2);
    std::vector<BaseFloor*> floors;
    for (BaseFloor* f = creater->CurrentEndFloor(); f; f = f->NextFloor) floors.push_back(f);
    if (alter) alter(floors);
    Faults out;
    Streets(floors, out);
    Intrusions(floors, out);
    Joins(floors, out);
    RoadThrough(floors, out);
    return out;
  }

  static void Streets(const std::vector<BaseFloor*>& floors, Faults& out) {
    struct Street {
      const BaseFloor* floor;
      PlanRect plan;
      Vector3 right;
    };
    std::vector<Street> streets;
    for (BaseFloor* f : floors) {
      auto* air = dynamic_cast<AirSpace*>(f);
      auto* street = air ? dynamic_cast<SideRoad*>(air->MySide()) : nullptr;
      if (!street) continue;
      engine::Transform* t = street->MyTrans();
      // The street as far as its traffic runs, as deep as its floor.
      streets.push_back(
          {f, Plan(t->position(), t->right(), t->forward(), f->RoadLength() / 2, f->RoadWidth() / 2), t->right()});
    }
    // A house standing on a street is an overlap too.
    for (BaseFloor* f : floors)
      if (auto* building = dynamic_cast<BuildingFloor*>(f))
        for (Korvane::MapObject* house : building->Houses()) {
          auto* box = house->GetComponentInChildren<engine::BoxCollider>();
          if (!box) continue;
          engine::Transform* t = box->transform();
          const Vector3 size = box->size() * t->lossyScale();
          const PlanRect plan =
              Plan(t->TransformPoint(box->center()), t->right(), t->forward(), size.x / 2, size.z / 2);
          for (const Street& s : streets)
            if (Overlap(plan, s.plan, 0.02f)) out.overlaps.push_back("house of " + Where(f) + " on " + Where(s.floor));
        }
    for (size_t i = 0; i < streets.size(); ++i)
      for (size_t j = i + 1; j < streets.size(); ++j) {
        if (!Overlap(streets[i].plan, streets[j].plan, 0.02f)) continue;
        const Vector3 a = streets[i].right, b = streets[j].right;
        const bool parallel = std::abs(a.x * b.z - a.z * b.x) < 0.02f;
        (parallel ? out.overlaps : out.crossings)
            .push_back(Where(streets[i].floor) + " and " + Where(streets[j].floor));
      }
  }

  // Points across the top of every plain floor's slab; any side part whose volume reaches above
  // one of them shows through the player's road there.
  static void Intrusions(const std::vector<BaseFloor*>& floors, Faults& out) {
    std::vector<engine::MeshRenderer*> parts;
    std::vector<const BaseFloor*> owners;
    auto add = [&](engine::GameObject* go, const BaseFloor* f) {
      std::vector<engine::MeshRenderer*> found;
      go->GetComponentsInChildren<engine::MeshRenderer>(found, false);
      for (auto* r : found) {
        parts.push_back(r);
        owners.push_back(f);
      }
    };
    for (BaseFloor* f : floors) {
      if (auto* air = dynamic_cast<AirSpace*>(f); air && air->MySide()) add(air->MySide()->gameObject(), f);
      if (auto* building = dynamic_cast<BuildingFloor*>(f))
        for (Korvane::MapObject* house : building->Houses()) add(house->gameObject(), f);
    }
    for (BaseFloor* f : floors) {
      engine::Transform* slab = PlainFloor(f) ? Slab(f) : nullptr;
      if (!slab) continue;
      for (float a : {-0.48f, -0.24f, 0.0f, 0.24f, 0.48f})
        for (float b : {-0.48f, -0.24f, 0.0f, 0.24f, 0.48f}) {
          const Vector3 p = slab->TransformPoint({a, 0.5f, b});
          for (size_t k = 0; k < parts.size(); ++k) {
            auto* filter = parts[k]->GetComponent<engine::MeshFilter>();
            if (!filter || !filter->sharedMesh()) continue;
            const engine::Bounds& local = filter->sharedMesh()->bounds();
            engine::Transform* t = parts[k]->transform();
            const Vector3 q = t->InverseTransformPoint(p);
            if (q.x < local.min().x || q.x > local.max().x || q.z < local.min().z || q.z > local.max().z) continue;
            const float top = t->TransformPoint({q.x, local.max().y, q.z}).y;
            const float bottom = t->TransformPoint({q.x, local.min().y, q.z}).y;
            if (top > p.y + kSurfaceTolerance && bottom < p.y + 0.5f) {
              out.intrusions.push_back(parts[k]->gameObject()->name() + " of " + Where(owners[k]) + " on " + Where(f));
              break;
            }
          }
        }
    }
  }

  static bool Meet(const Vector3& a1, const Vector3& a2, const Vector3& b1, const Vector3& b2) {
    auto near = [](const Vector3& p, const Vector3& q) { return engine::V3::Distance(p, q) < kJoinTolerance; };
    return (near(a1, b1) && near(a2, b2)) || (near(a1, b2) && near(a2, b1));
  }

  // Consecutive plain floors meet edge to edge, or through the corner piece laid between them.
  // A drop is a step the car flies off and is left out.
  static void Joins(const std::vector<BaseFloor*>& floors, Faults& out) {
    for (size_t i = 0; i + 1 < floors.size(); ++i) {
      BaseFloor* a = floors[i];
      BaseFloor* b = floors[i + 1];
      if (!PlainFloor(a) || !PlainFloor(b) || b->MyFloorInfo().step != 0) continue;
      engine::Transform* sa = Slab(a);
      engine::Transform* sb = Slab(b);
      if (!sa || !sb) continue;
      const Vector3 farL = sa->TransformPoint({-0.5f, 0.5f, 0.5f}), farR = sa->TransformPoint({0.5f, 0.5f, 0.5f});
      const Vector3 nearL = sb->TransformPoint({-0.5f, 0.5f, -0.5f}), nearR = sb->TransformPoint({0.5f, 0.5f, -0.5f});
      bool met = false;
      if (Korvane::MapObject* filler = b->Filler()) {
        auto* mf = filler->GetComponentInChildren<engine::MeshFilter>();
        const auto* mesh = mf ? mf->sharedMesh().get() : nullptr;
        if (mesh && mesh->vertices.size() >= 4) {
          engine::Transform* ft = mf->transform();
          const auto& v = mesh->vertices;
          const size_t n = v.size();
          // The piece lies on the road's surface, a little above the slabs' tops.
          const Vector3 lift = engine::V3::up * (ft->position().y - filler->MyWorldPos().y);
          met = Meet(ft->TransformPoint(v[0]) - lift, ft->TransformPoint(v[1]) - lift, farL, farR) &&
                Meet(ft->TransformPoint(v[n - 2]) - lift, ft->TransformPoint(v[n - 1]) - lift, nearL, nearR);
        }
      } else {
        met = Meet(farL, farR, nearL, nearR);
      }
      if (!met) out.joins.push_back(Where(a) + " to " + Where(b));
    }
  }

  /// The side edges at the end `partEnd` (-0.5 near, 0.5 far) of the unit-cube slab `part` run
  /// on from those at the end `slabEnd` of `slab`, with no gap along the road between them.
  static bool EdgesRunOn(const engine::Transform* slab, float slabEnd, const engine::Transform* part, float partEnd) {
    const Vector3 right = engine::V3::Normalize(slab->right());
    const Vector3 ahead = engine::V3::Normalize(slab->forward()) * (slabEnd > 0.0f ? 1.0f : -1.0f);
    for (float side : {-0.5f, 0.5f}) {
      const Vector3 d = part->TransformPoint({side, 0.5f, partEnd}) - slab->TransformPoint({side, 0.5f, slabEnd});
      if (std::abs(engine::V3::Dot(d, right)) > kJoinTolerance || engine::V3::Dot(d, ahead) > kJoinTolerance)
        return false;
    }
    return true;
  }

  static void WidthOf(const BaseFloor* f, const char* path, float width, Faults& out) {
    engine::Transform* part = f->MyTrans()->Find(path);
    if (!part) {
      out.joins.push_back(std::string("no ") + path + " in " + Where(f));
    } else if (std::abs(part->lossyScale().x - width) > kJoinTolerance) {
      out.joins.push_back(std::string(path) + " of " + Where(f) + " is " + std::to_string(part->lossyScale().x) +
                          " wide");
    }
  }

  // The player's road runs on through a lane, a swerve, a crossing or a circle as wide as on the plain floors,
  // so its edges meet theirs at both ends; the circle's own roads are as wide too.
  static void RoadThrough(const std::vector<BaseFloor*>& floors, Faults& out) {
    for (size_t i = 0; i < floors.size(); ++i) {
      const BaseFloor* f = floors[i];
      const float w = f->RoadWidth();
      switch (f->MySpawnerType()) {
        case SpawnerType::BilliardsRoad:
        case SpawnerType::BilliardsTrainRoad:
        case SpawnerType::HorizontalRoad: WidthOf(f, "Street", w, out); break;
        case SpawnerType::TrainRoad: WidthOf(f, "Model", w, out); break;
        case SpawnerType::Roundabout: {
          const BaseFloor* prev = i > 0 ? floors[i - 1] : nullptr;
          const BaseFloor* next = i + 1 < floors.size() ? floors[i + 1] : nullptr;
          const engine::Transform* in = f->MyTrans()->Find("StartRoad");
          const engine::Transform* on = f->MyTrans()->Find("EndRoad");
          if (prev && PlainFloor(prev) && Slab(prev) && (!in || !EdgesRunOn(Slab(prev), 0.5f, in, -0.5f)))
            out.joins.push_back(Where(prev) + " to the circle of " + Where(f));
          if (next && PlainFloor(next) && Slab(next) && (!on || !EdgesRunOn(Slab(next), -0.5f, on, 0.5f)))
            out.joins.push_back("the circle of " + Where(f) + " to " + Where(next));
          WidthOf(f, "EntryPivot/EntryRoad/Slab", w, out);
          WidthOf(f, "ExitPivot/ExitRoad/Slab", w, out);
          RingWidth(static_cast<const Roundabout*>(f), w, out);
          break;
        }
        default: break;
      }
    }
  }

  static void RingWidth(const Roundabout* f, float width, Faults& out) {
    engine::Transform* ring = f->MyTrans()->Find("Round/Ring");
    auto* mf = ring ? ring->GetComponent<engine::MeshFilter>() : nullptr;
    const auto* mesh = mf ? mf->sharedMesh().get() : nullptr;
    if (!mesh || mesh->vertices.empty()) {
      out.joins.push_back("no ring in " + Where(f));
      return;
    }
    float inner = 1e9f, outer = 0.0f;
    for (const Vector3& v : mesh->vertices) {
      const float r = std::hypot(v.x, v.z);
      inner = std::min(inner, r);
      outer = std::max(outer, r);
    }
    if (std::abs(outer - inner - width) > kJoinTolerance || std::abs((outer + inner) / 2 - f->Radius()) > kJoinTolerance)
      out.joins.push_back("the ring of " + Where(f) + " runs from " + std::to_string(inner) + " to " +
                          std::to_string(outer));
  }
};

class ShippedList : public RoadGeometry, public testing::WithParamInterface<const char*> {};

// One list per case: each builds a hundred levels or so.
TEST_P(ShippedList, EveryLevelIsLaidCleanly) {
  auto table = StageTable::Load(GetParam());
  ASSERT_NE(table, nullptr) << GetParam();
  for (const auto& info : table->levelList) {
    ASSERT_NE(info.levelTable, nullptr);
    SCOPED_TRACE(info.levelTable->name);
    const Faults f = Survey(*info.levelTable->floorList);
    EXPECT_TRUE(f.overlaps.empty()) << "overlapping streets:" << Lines(f.overlaps);
    EXPECT_TRUE(f.crossings.empty()) << "crossing streets:" << Lines(f.crossings);
    EXPECT_TRUE(f.intrusions.empty()) << "through the road:" << Lines(f.intrusions);
    EXPECT_TRUE(f.joins.empty()) << "open joins:" << Lines(f.joins);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ShippedList, testing::Values(StageManager::STAGE_TABLE_A, StageManager::STAGE_TABLE_B));

LevelTable::Floor Rec(LineType type, int slope = 0, int heading = 0) {
  LevelTable::Floor f(type, slope);
  f.horizontalAngle = heading;
  return f;
}

struct FixtureCase {
  const char* name;
  std::vector<LevelTable::Floor> floors;
  bool overlap, crossing, intrusion, openJoin;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class RoadGeometryFixtures : public RoadGeometry, public testing::WithParamInterface<FixtureCase> {};

TEST_P(RoadGeometryFixtures, FindsExactlyTheFaultsOfTheFixture) {
  const FixtureCase& c = GetParam();
  std::vector<LevelTable::Floor> floors(3, Rec(LineType::None));
  floors.insert(floors.end(), c.floors.begin(), c.floors.end());
  floors.insert(floors.end(), 3, Rec(LineType::None));
  const Faults f = Survey(floors);
  EXPECT_EQ(!f.overlaps.empty(), c.overlap) << Lines(f.overlaps);
  EXPECT_EQ(!f.crossings.empty(), c.crossing) << Lines(f.crossings);
  EXPECT_EQ(!f.intrusions.empty(), c.intrusion) << Lines(f.intrusions);
  EXPECT_EQ(!f.joins.empty(), c.openJoin) << Lines(f.joins);
}

const FixtureCase kFixtures[] = {
    // Streets on a turned stretch run square to it, side by side.
    {"consecutive turned streets",
     {Rec(LineType::None, 0, 45), Rec(LineType::Road, 0, 45), Rec(LineType::Road, 0, 45), Rec(LineType::None, 0, 45)},
     false,
     false,
     false,
     false},
    // Sloped streets and highways lie in their floor's plane.
    {"sloped streets",
     {Rec(LineType::Highway, -5), Rec(LineType::None, -5), Rec(LineType::Road, 14), Rec(LineType::Highway, 14)},
     false,
     false,
     false,
     false},
    // A corner on a slope still meets both floors' edges, but its grass, running along x, tilts
    // sideways and rises through the floor beside it where the slope turns.
    {"sloped corner",
     {Rec(LineType::None, -14, 0), Rec(LineType::None, -14, 45), Rec(LineType::None, 14, 45),
      Rec(LineType::None, 0, 0)},
     false,
     false,
     true,
     false},
    // A street beside a corner keeps its kerbs off the turned floor.
    {"street before a corner",
     {Rec(LineType::Road), Rec(LineType::None, 0, 45), Rec(LineType::None, 0, 45), Rec(LineType::Highway)},
     false,
     false,
     false,
     false},
    // A half turn puts the floor beside the last one: its street lies over the other.
    {"streets side by side", {Rec(LineType::Road), Rec(LineType::Road, 0, 180)}, true, false, true, false},
    // A street square to a turned floor meets the straight street before the corner.
    {"street across a corner",
     {Rec(LineType::Road), Rec(LineType::None, 0, 45), Rec(LineType::Road, 0, 45)},
     false,
     true,
     false,
     false},
    // A quarter turn: the street runs along the road it came from.
    {"street along the road",
     {Rec(LineType::None), Rec(LineType::None, 0, 90), Rec(LineType::Highway, 0, 90)},
     false,
     false,
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Levels, RoadGeometryFixtures, testing::ValuesIn(kFixtures));

// Each shipped special floor laid cleanly, and then with one of its road parts off by the margin
// a too-wide part would leave: the join check must see it.
struct OffsetCase {
  const char* name;
  LevelTable::Floor floor;
  std::function<void(BaseFloor*)> spoil;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

void Widen(BaseFloor* f, const char* path) {
  engine::Transform* t = f->MyTrans()->Find(path);
  ASSERT_NE(t, nullptr) << path;
  const Vector3 s = t->localScale();
  t->setLocalScale({s.x * 3.2f / 3.0f, s.y, s.z});
}

class RoadThroughSpecials : public RoadGeometry, public testing::WithParamInterface<OffsetCase> {};

TEST_P(RoadThroughSpecials, MeetsThePlainRoadAndIsCaughtWhenOff) {
  const OffsetCase& c = GetParam();
  std::vector<LevelTable::Floor> floors = Around(c.floor, 3, 3);
  const Faults clean = Survey(floors);
  EXPECT_TRUE(clean.joins.empty()) << Lines(clean.joins);
  const Faults spoilt = Survey(floors, [&](const std::vector<BaseFloor*>& chain) {
    auto special = std::find_if(chain.begin(), chain.end(), [](const BaseFloor* f) { return !PlainFloor(f); });
    ASSERT_NE(special, chain.end());
    c.spoil(*special);
  });
  EXPECT_FALSE(spoilt.joins.empty()) << c.name;
}

const OffsetCase kOffsets[] = {
    {"a car lane's street", F(LineType::Billiards, 30, 12), [](BaseFloor* f) { Widen(f, "Street"); }},
    {"a train lane's street", F(LineType::TrainBilliards, -30, 12), [](BaseFloor* f) { Widen(f, "Street"); }},
    {"a swerve's street", F(LineType::Horizontal, 25, 9), [](BaseFloor* f) { Widen(f, "Street"); }},
    {"a train crossing's road", F(LineType::Train), [](BaseFloor* f) { Widen(f, "Model"); }},
    {"the road into a circle", F(LineType::RoundAbout, 0, 0, 1.0f), [](BaseFloor* f) { Widen(f, "StartRoad"); }},
    {"the road out of a circle, off to one side", F(LineType::RoundAbout, 0, 0, 1.0f),
     [](BaseFloor* f) {
       engine::Transform* t = f->MyTrans()->Find("EndRoad");
       ASSERT_NE(t, nullptr);
       t->setLocalPosition(t->localPosition() + engine::V3::right * 0.1f);
     }},
    {"a circle's vehicle road", F(LineType::RoundAbout, 30, -40, 1.0f),
     [](BaseFloor* f) { Widen(f, "EntryPivot/EntryRoad/Slab"); }},
    {"a circle's ring", F(LineType::RoundAbout, 0, 0, 1.0f),
     [](BaseFloor* f) {
       auto* circle = static_cast<Roundabout*>(f);
       engine::Transform* ring = f->MyTrans()->Find("Round/Ring");
       ASSERT_NE(ring, nullptr);
       auto* maker = ring->GetComponent<Korvane::MeshMaker>();
       ASSERT_NE(maker, nullptr);
       CircleModel::BuildRing(*maker, circle->Radius() - 1.6f, circle->Radius() + 1.6f);
     }},
};

INSTANTIATE_TEST_SUITE_P(Floors, RoadThroughSpecials, testing::ValuesIn(kOffsets));

struct HouseCase {
  const char* name;
  std::vector<LevelTable::Floor> floors;
  // Per building floor in order: houses on the right and on the left.
  std::vector<std::pair<bool, bool>> houses;
};

void PrintTo(const HouseCase& c, std::ostream* os) { *os << c.name; }

class BuildingHouses : public RoadGeometry, public testing::WithParamInterface<HouseCase> {};

TEST_P(BuildingHouses, StandOnBothSidesClearOfStreetsAndSignals) {
  const HouseCase& c = GetParam();
  std::vector<LevelTable::Floor> floors(3, Rec(LineType::None));
  floors.insert(floors.end(), c.floors.begin(), c.floors.end());
  floors.insert(floors.end(), 3, Rec(LineType::None));
  const Faults f = Survey(floors);
  EXPECT_TRUE(f.Empty()) << Lines(f.overlaps) << Lines(f.intrusions);
  std::vector<std::pair<bool, bool>> seen;
  for (BaseFloor* b = StageManager::Instance()->GetStageCreater()->CurrentEndFloor(); b; b = b->NextFloor)
    if (auto* building = dynamic_cast<BuildingFloor*>(b)) {
      seen.emplace_back(building->HasHouse(true), building->HasHouse(false));
      for (Korvane::MapObject* house : building->Houses()) {
        // Beside the road, a little way off its edge, standing on the floor's ground.
        const float off = std::abs(house->MyWorldPos().x - b->MyWorldPos().x);
        EXPECT_GT(off, b->RoadWidth() / 2 + BuildingFloor::HOUSE_MARGIN) << c.name;
        EXPECT_LT(off, 8.0f) << c.name;
      }
    }
  EXPECT_EQ(seen, c.houses);
}

const HouseCase kHouses[] = {
    {"a building", {Rec(LineType::Building)}, {{true, true}}},
    {"a row alternates",
     {Rec(LineType::Building), Rec(LineType::Building), Rec(LineType::Building)},
     {{true, true}, {false, false}, {true, true}}},
    {"beside a signal and its street", {Rec(LineType::Signal), Rec(LineType::Road)}, {{false, false}}},
    {"between streets", {Rec(LineType::Road), Rec(LineType::Building), Rec(LineType::Highway)}, {{false, false}}},
};

INSTANTIATE_TEST_SUITE_P(Floors, BuildingHouses, testing::ValuesIn(kHouses));

TEST_F(RoadGeometry, AFloorTakesItsHousesWithItWhenRemoved) {
  Survey({Rec(LineType::None), Rec(LineType::Building), Rec(LineType::None)});
  BuildingFloor* building = Find<BuildingFloor>(StageManager::Instance()->GetStageCreater());
  ASSERT_NE(building, nullptr);
  const std::vector<Korvane::MapObject*> houses = building->Houses();
  ASSERT_EQ(houses.size(), 2u);
  building->Deactivate();
  for (Korvane::MapObject* house : houses) EXPECT_FALSE(house->gameObject()->activeSelf());
  EXPECT_TRUE(building->Houses().empty());
}

}  // namespace
}  // namespace lane_testing
