/*
 * Plays zooms and shakes on a camera through its provider and reads the outcome from the camera's
 * field of view and position. Each test begins with the fixture's camera at field of view 45,
 * placed at (0, 8, -10), and steps the scene by hand at 60 frames a second, so the timed
 * expectations follow from a frame count. The last test asks the same provider where the edges of
 * the picture lie.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/camera/CameraAction.h"
#include "game/presentation/camera/CameraFunction.h"
#include "game/presentation/camera/CameraProvider.h"
#include "tests/support/SceneFixture.h"

using Korvane::CameraFunctionType;

namespace {

class CameraActions : public testing_support::SceneTest {
 protected:
  CameraActions() {
    auto* go = engine::GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    camera = go->AddComponent<engine::Camera>();
    camera->setFieldOfView(45.0f);
    go->transform()->setPosition({0.0f, 8.0f, -10.0f});
    provider = go->AddComponent<Korvane::CameraProvider>();
  }
  engine::Camera* camera = nullptr;
  Korvane::CameraProvider* provider = nullptr;
};

TEST_F(CameraActions, ZoomRunsToTheAskedFieldOfViewInUnscaledTimeAndStopsWhereItIs) {
  engine::Time::setTimeScale(0.0f);  // a frozen game still zooms
  provider->PlayAction(CameraFunctionType::ZOOM_IN, {0.5f, 55.0f});
  Frames(15);  // 0.25 s
  // Half of the 0.5 s has passed, so the view is half the way from 45 to 55. One frame is worth 10
  // / 30 = 0.33 degrees, which the tolerance covers.
  EXPECT_NEAR(camera->fieldOfView(), 50.0f, 0.4f);
  Frames(20);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 55.0f);

  provider->PlayAction(CameraFunctionType::ZOOM_OUT, {1.0f, 45.0f});
  Frames(30);
  provider->StopAction(CameraFunctionType::ZOOM_OUT);
  const float stopped = camera->fieldOfView();
  EXPECT_NEAR(stopped, 50.0f, 0.4f);
  Frames(30);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), stopped);
}

TEST_F(CameraActions, ZoomToTheCurrentFieldOfViewLeavesARunningZoomGoing) {
  provider->PlayAction(CameraFunctionType::ZOOM_IN, {1.0f, 65.0f});
  Frames(30);
  const float mid = camera->fieldOfView();
  // Had this call replaced the running zoom, the view would rest at mid, about 55; reaching 65
  // after 70 frames in all shows that the one-second zoom ran on.
  provider->PlayAction(CameraFunctionType::ZOOM_IN, {0.2f, mid});  // already there: ignored
  Frames(40);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 65.0f);
}

TEST_F(CameraActions, ShakeDecaysAndLeavesTheCameraWhereItWas) {
  const engine::Vector3 rest = camera->transform()->position();
  // A shake takes its size first and its length in seconds second, while a zoom takes the seconds
  // first.
  provider->PlayAction(CameraFunctionType::SHAKE, {1.0f, 0.5f});
  Frames(1);
  const float early = glm::distance(camera->transform()->position(), rest);
  EXPECT_GT(early, 0.5f);
  EXPECT_LE(early, 1.0f + 1e-4f);
  Frames(20);  // 0.35 s in: at most 0.3 of the size left
  EXPECT_LE(glm::distance(camera->transform()->position(), rest), 0.32f);
  // That makes 36 frames or 0.6 s, past the shake's 0.5 s, so no offset may remain.
  Frames(15);
  EXPECT_NEAR(glm::distance(camera->transform()->position(), rest), 0.0f, 1e-5f);
}

TEST_F(CameraActions, WrongConditionsAndUnknownTypesAreReportedAndChangeNothing) {
  engine::LogCapture log;
  const engine::Vector3 rest = camera->transform()->position();
  provider->PlayAction(CameraFunctionType::SHAKE, {1.0f, 0.5f, 2.0f});
  Frames(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error. wrong the amount of this parameter"));
  EXPECT_EQ(camera->transform()->position(), rest);

  provider->PlayAction(static_cast<CameraFunctionType>(7), {1.0f, 2.0f});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error. camera hasn't 7 function."));
  // count looks without adding an entry, which [] on a standard map would do.
  EXPECT_EQ(provider->action->functionDict.count(static_cast<CameraFunctionType>(7)), 0u);
}

TEST_F(CameraActions, EachKindIsAddedOnceAndRegisteredUnderItsType) {
  provider->PlayAction(CameraFunctionType::SHAKE, {0.1f, 0.1f});
  provider->PlayAction(CameraFunctionType::SHAKE, {0.1f, 0.1f});
  // No zoom was played here, so this stop alone has to leave a zoom entry beside the shake's.
  provider->StopAction(CameraFunctionType::ZOOM_IN);
  EXPECT_EQ(camera->gameObject()->GetComponents<Korvane::Shake>().size(), 1u);
  ASSERT_EQ(provider->action->functionDict.size(), 2u);
  EXPECT_EQ(provider->action->functionDict[CameraFunctionType::ZOOM_IN]->functionType, CameraFunctionType::ZOOM_IN);
  EXPECT_EQ(provider->action->functionDict[CameraFunctionType::SHAKE]->functionType, CameraFunctionType::SHAKE);
}

TEST_F(CameraActions, FrameEdgesComeFromTheViewportCorners) {
  camera->setOrthographic(true);
  camera->setOrthographicSize(5.0f);
  const float top = provider->GetTopFramePos();
  const float bottom = provider->GetBottomFramePos();
  // The camera looks level from y 8, and an orthographic size is half the picture's height: 8 - 5
  // = 3 and 8 + 5 = 13.
  EXPECT_NEAR(bottom, 3.0f, 1e-4f);
  EXPECT_NEAR(top, 13.0f, 1e-4f);
  EXPECT_LT(provider->GetLeftFramePos(), provider->GetRightFramePos());
  EXPECT_NEAR(provider->GetCenterPos().x, 0.0f, 1e-4f);
  EXPECT_TRUE(provider->CheckUpFrameOut(top + 1.0f, 0.5f));
  EXPECT_FALSE(provider->CheckUpFrameOut(top + 0.4f, 0.5f));
  const engine::Vector3 ahead{0.0f, 0.0f, 10.0f};
  const engine::Vector3 vp = provider->GetViewportPos(ahead);
  EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
  EXPECT_NEAR(provider->GetScreenPos(ahead).x, 0.5f * camera->pixelWidth(), 0.01f);
}

}  // namespace
