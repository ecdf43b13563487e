/*
 * Tests the object pools of a stage and the models inside pooled objects. SpawnerManager finds or
 * creates one Spawner per kind, using pools placed beneath it or else the spawner table, and the
 * Spawner hands out a free instance before cloning its template. An instance counts as free when
 * it is inactive, so whoever takes one returns it by deactivating it. Pool sizes carry over to the
 * registry of a later scene, where PrepareKnownPools fills the pools in advance. MapModel gathers
 * the renderers and collider below it and switches them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/MapModel.h"
#include "game/stage/MapObject.h"
#include "game/stage/SpawnerManager.h"
#include "tests/stage/StageFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Transform;
using Korvane::MapModel;
using Korvane::MapObject;
using Korvane::Spawner;
using Korvane::SpawnerManager;
using Korvane::SpawnerType;
using stage_testing::StageTest;

namespace {

class Pools : public StageTest {};

TEST_F(Pools, TableEntriesWithUnknownKindsOrMissingTemplatesAreReportedAndLeftOut) {
  LogCapture log;
  auto table = Korvane::SpawnerTable::Load();
  ASSERT_NE(table, nullptr);
  std::vector<std::string> got;
  for (const auto& l : log.lines()) got.push_back(l.text);
  // The kind is shown in brackets once it has been recognised. Entry 3 has an unknown kind, so its
  // line carries the index alone.
  const std::string file = "assets/Settings/SpawnerTable.json: ";
  EXPECT_EQ(got, (std::vector<std::string>{file + "infoList[2] (Goal): missing template 'Pool/Missing'",
                                           file + "infoList[3]: unknown pool kind 'Warp'",
                                           file + "infoList[4] (Tree): expected a template path"}));
  // Entries 2, 3 and 4 are left out, and the two that remain are those at 0 and 1. A kind that was
  // dropped, such as Goal, is then simply not found.
  ASSERT_EQ(table->infoList.size(), 2u);
  EXPECT_EQ(table->Find(SpawnerType::Road)->templatePath, "Pool/Plain");
  EXPECT_EQ(table->Find(SpawnerType::Goal), nullptr);
}

TEST_F(Pools, InstancesAreReusedOnlyOnceInactive) {
  auto* registry = SpawnerManager::Instance();
  Transform* a = registry->Spawn(SpawnerType::Road);
  Transform* b = registry->Spawn(SpawnerType::Road);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "two requests without a return give two objects";
  EXPECT_TRUE(a->gameObject()->activeInHierarchy());

  Spawner* pool = registry->GetSpawner(SpawnerType::Road);
  ASSERT_NE(pool, nullptr);
  // The pool object is named after its template, Pool/Plain, and not after the kind Road.
  EXPECT_EQ(pool->gameObject()->name(), "PlainSpawner");
  EXPECT_EQ(pool->transform()->parent(), registry->transform());
  EXPECT_EQ(a->parent(), pool->transform());

  a->GetComponent<MapObject>()->Deactivate();
  EXPECT_EQ(registry->Spawn(SpawnerType::Road), a) << "a returned object is handed out again";
  // b is freed before a, yet a comes out first below, so the search follows pool order and not the
  // order of return. It also shows that switching the object off is enough to free it.
  b->gameObject()->SetActive(false);  // not through Deactivate
  a->setLocalPosition({4, 5, 6});
  a->gameObject()->SetActive(false);
  EXPECT_EQ(registry->Spawn(SpawnerType::Road), a) << "the first free one in pool order";
  // Spawn without a position does not reset the transform, so a caller that needs a certain place
  // has to set it.
  EXPECT_EQ(a->localPosition(), engine::Vector3(4, 5, 6)) << "a reused object keeps its place";
  EXPECT_EQ(registry->Spawn(SpawnerType::Road), b);
  // Five requests were met with two objects.
  EXPECT_EQ(pool->Count(), 2u);
  EXPECT_EQ(a->GetComponent<MapObject>()->MySpawnerType(), SpawnerType::Road);

  EXPECT_EQ(pool->GetCurrentActiveObjList(), (std::vector<Transform*>{a, b}));
  // Remove returns the instance to the pool by deactivating it. It leaves the active list but
  // still counts as part of the pool.
  pool->Remove(a);
  EXPECT_EQ(pool->GetCurrentActiveObjList(), (std::vector<Transform*>{b}));
  pool->RemoveAll();
  EXPECT_TRUE(pool->GetCurrentActiveObjList().empty());
  EXPECT_EQ(pool->Count(), 2u) << "returning never shrinks a pool";
  pool->DeleteAll();
  EXPECT_EQ(pool->Count(), 0u);
  // DeleteAll empties the pool's list at once, but the objects themselves leave the scene only
  // when the frame is run.
  Frames(1);
  EXPECT_EQ(pool->transform()->childCount(), 0);
}

// A level reloads into a fresh scene; the pools it needed come back filled when the next stage is
// built, so play hands out instead of cloning.
TEST_F(Pools, APoolMadeInALaterSceneStartsFilledToWhatTheLastOneHeld) {
  auto* registry = SpawnerManager::Instance();
  // None of the five is returned, so five instances are in use at once. That is the figure the
  // next pool has to cover.
  for (int i = 0; i < 5; ++i) ASSERT_NE(registry->Spawn(SpawnerType::Road), nullptr);
  const engine::GameObject* tmpl = registry->GetSpawner(SpawnerType::Road)->Template();
  // Immediate destruction takes the registry and its pools away within the call, so the next
  // Instance() has to build a new one.
  engine::Object::DestroyImmediate(registry->gameObject());

  registry = SpawnerManager::Instance();
  // A new registry starts without the pool. What was learned about it lives outside the registry
  // object and is applied by PrepareKnownPools.
  ASSERT_EQ(registry->GetSpawner(SpawnerType::Road), nullptr);
  registry->PrepareKnownPools();
  Spawner* pool = registry->GetSpawner(SpawnerType::Road);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Template(), tmpl);
  const size_t filled = pool->Count();
  // A lower bound, because the pool may add a reserve to the five that were in use.
  EXPECT_GE(filled, 5u);
  std::vector<Transform*> active;
  pool->GetCurrentActiveObjList(active);
  EXPECT_TRUE(active.empty()) << "filled pools wait inactive";
  for (size_t i = 0; i < 5; ++i) ASSERT_NE(registry->Spawn(SpawnerType::Road), nullptr);
  EXPECT_EQ(pool->Count(), filled) << "the filled instances are handed out before any clone";

  // Sized from what was in use, not from the reserve: scene after scene of the same play stays put.
  for (int scene = 0; scene < 3; ++scene) {
    // Each round uses five again, so the size must settle. Were the whole pool counted instead, a
    // reserve of 2, say, would be added every time and give 7, 9, 11.
    engine::Object::DestroyImmediate(registry->gameObject());
    registry = SpawnerManager::Instance();
    registry->PrepareKnownPools();
    pool = registry->GetSpawner(SpawnerType::Road);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count(), filled) << "scene " << scene;
    for (int i = 0; i < 5; ++i) ASSERT_NE(registry->Spawn(SpawnerType::Road), nullptr);
  }
}

TEST_F(Pools, PlacedSpawnsSetLocalPositionAndRotation) {
  // A Spawner also works alone: Init supplies the kind and the template, and no registry or table
  // is involved.
  auto* pool = engine::GameObject::Create("pool")->AddComponent<Spawner>();
  pool->Init(SpawnerType::Coin, engine::Assets::LoadTemplate("Pool/Bare"));
  Transform* t = pool->Spawn({1, 2, 3}, {0, 90, 0});
  EXPECT_EQ(t->localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_NEAR(t->forward().x, 1.0f, 1e-5f);
  // The only instance is still active, so the next request would have to clone, and without a
  // template it gives null. Once t is inactive it can be handed out again, as reuse needs no
  // template.
  pool->UpdateTemplate(nullptr);
  EXPECT_EQ(pool->Spawn(), nullptr) << "no free instance and no template";
  t->gameObject()->SetActive(false);
  EXPECT_EQ(pool->Spawn(), t) << "existing instances outlive a template change";
}

TEST_F(Pools, KindsWithoutAnEntryReportEachRequest) {
  auto* registry = SpawnerManager::Instance();
  // Capturing starts after the registry exists, and the exact comparison below leaves no room for
  // the complaints that loading the table produces.
  LogCapture log;
  // Goal is asked for twice because the failure is reported for every request, unlike a missing
  // level table, which is reported once.
  for (auto kind : {SpawnerType::Goal, SpawnerType::Goal, SpawnerType::Null}) EXPECT_EQ(registry->Spawn(kind), nullptr);
  std::vector<std::string> got;
  for (const auto& l : log.lines()) got.push_back(l.text);
  EXPECT_EQ(got, (std::vector<std::string>{"error. has't Goal in spawner table", "error. has't Goal in spawner table",
                                           "error. has't Null in spawner table"}));
  EXPECT_FALSE(registry->HasSpawner(SpawnerType::Goal));
}

TEST_F(Pools, ComponentSpawnsGiveNoneWithoutTheComponentButKeepTheObject) {
  auto* registry = SpawnerManager::Instance();
  // The Car template has no MapObject. The instance has already been taken from the pool when the
  // component is looked up, so it stays active despite the null result, and the caller can reach
  // it only through the pool.
  EXPECT_EQ(registry->Spawn<MapObject>(SpawnerType::Car), nullptr);
  auto active = registry->GetSpawner(SpawnerType::Car)->GetCurrentActiveObjList();
  ASSERT_EQ(active.size(), 1u);
  EXPECT_TRUE(active[0]->gameObject()->activeSelf());
  auto* road = registry->Spawn<MapObject>(SpawnerType::Road);
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->MySpawnerType(), SpawnerType::Road);
}

TEST_F(Pools, PoolsPlacedUnderTheRegistryWinOverTheTable) {
  auto* root = engine::GameObject::Create("Spawners");
  auto* child = engine::GameObject::Create("HandMadeRoads");
  child->transform()->SetParent(root->transform());
  auto* own = child->AddComponent<Spawner>();
  own->Init(SpawnerType::Road, engine::Assets::LoadTemplate("Pool/Bare"));
  auto* later = engine::GameObject::Create("SecondRoads");
  later->transform()->SetParent(root->transform());
  later->AddComponent<Spawner>()->Init(SpawnerType::Road, engine::Assets::LoadTemplate("Pool/Bare"));
  auto* off = engine::GameObject::Create("InactiveCars");
  off->transform()->SetParent(root->transform());
  off->AddComponent<Spawner>()->Init(SpawnerType::Car, engine::Assets::LoadTemplate("Pool/Bare"));
  // Has to come before the registry is added, since the registry looks for active pools below it
  // at that point.
  off->SetActive(false);

  // Added last so that the pools already sit beneath it. Instance() then finds this registry and
  // does not create another.
  auto* registry = root->AddComponent<SpawnerManager>();
  ASSERT_EQ(SpawnerManager::Instance(), registry);
  EXPECT_EQ(registry->GetSpawner(SpawnerType::Road)->gameObject(), later)
      << "a later pool of a kind replaces an earlier";
  EXPECT_FALSE(registry->HasSpawner(SpawnerType::Car)) << "inactive children are not registered";
  Transform* t = registry->Spawn(SpawnerType::Road);
  EXPECT_EQ(t->parent(), later->transform()) << "the table's Road entry is never consulted";
  // Pool/Bare has no MapObject while the table's Road template does, so this confirms which pool
  // made the instance.
  EXPECT_EQ(t->GetComponent<MapObject>(), nullptr);
}

TEST_F(Pools, ModelsSwitchRenderersAndFindTheirMapObject) {
  auto* registry = SpawnerManager::Instance();
  auto* road = registry->Spawn<MapObject>(SpawnerType::Road);
  auto* model = road->GetComponentInChildren<MapModel>();
  ASSERT_NE(model, nullptr);
  // The model sits below the object, so MapObj has to search up through the parents.
  EXPECT_EQ(model->MapObj(), road);
  EXPECT_EQ(model->ModelSize(), engine::Vector3(3, 1, 40));
  // This template has neither renderers nor a collider, and the model must cope with an empty list
  // and a null collider.
  EXPECT_TRUE(model->MyRendererList().empty());
  EXPECT_EQ(model->MyCollider(), nullptr);
  model->Hide();  // nothing to switch is fine
  model->UpdateScale({2, 2, 2});
  EXPECT_EQ(model->transform()->localScale(), engine::Vector3(2, 2, 2));
}

TEST_F(Pools, ModelsShowAndHideRenderersAndColliderTogether) {
  auto* obj = engine::GameObject::Create("house");
  obj->AddComponent<MapObject>();
  auto* modelObject = engine::GameObject::Create("Model");
  modelObject->transform()->SetParent(obj->transform());
  auto* roof = engine::GameObject::Create("Roof");
  roof->transform()->SetParent(modelObject->transform());
  // One renderer is on the model's own object and the other on a child, so the search has to cover
  // both levels.
  auto* wall = modelObject->AddComponent<engine::MeshRenderer>();
  auto* top = roof->AddComponent<engine::MeshRenderer>();
  auto* box = roof->AddComponent<engine::BoxCollider>();
  // Added once the renderers and the collider exist, so they are there whenever the model looks
  // for them.
  auto* model = modelObject->AddComponent<MapModel>();
  EXPECT_EQ(model->MyRendererList().size(), 2u);
  EXPECT_EQ(model->MyCollider(), box);
  model->Hide();
  EXPECT_FALSE(wall->enabled());
  EXPECT_FALSE(top->enabled());
  EXPECT_FALSE(box->enabled());
  // Collision is switched apart from the visuals: a hidden model can still be hit, and a visible
  // one can be passed through.
  model->UpdateCollisionEnable(true);
  EXPECT_TRUE(box->enabled());
  EXPECT_FALSE(top->enabled()) << "collision alone";
  model->Show();
  EXPECT_TRUE(wall->enabled());
  EXPECT_TRUE(top->enabled());
  model->UpdateCollisionEnable(false);
  EXPECT_FALSE(box->enabled());
  EXPECT_TRUE(wall->enabled());
}

}  // namespace
