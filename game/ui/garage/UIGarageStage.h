#pragma once
// The garage's 3D corner, far from the road ("GarageStage"): a camera orbiting the model
// container, rendering into a texture while the garage window is shown. A car not owned is
// drawn as a black silhouette.

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Script.h"
#include "engine/ui/Image.h"
#include "game/presentation/camera/OrbitController.h"

class UIGarageStage : public engine::Script<UIGarageStage> {
 public:
  static constexpr const char* kName = "GarageStage";
  /// The largest texture; a smaller screen gets the power of two that covers the image's pixels.
  static constexpr int kTextureSize = 1024;
  static constexpr int kSmallestTexture = 256;
  static constexpr const char* kModelLayer = "Obstacle";

  engine::Ref<engine::Camera> targetCamera;
  engine::Ref<OrbitController> orbit;
  engine::Ref<engine::Transform> container;
  bool isBlack = false;

  /// The stage of the scene, or none.
  static UIGarageStage* Find();

  /// Starts rendering into a new texture shown by the image.
  void Show(engine::ui::RawImage* image);
  /// The texture side for an image this many screen pixels across.
  static int TextureSizeFor(float pixels);
  /// Releases the texture and stops the camera.
  void Hide();
  /// Replaces the model, keeping the way it was turned.
  void UpdateCar(int carID, int skinID, bool black);
  /// Turns the camera around the car by a horizontal drag.
  void Turn(float deltaX);
  /// The view changed: the camera draws it once more.
  void MarkDirty() { dirty_ = true; }
  bool drawing() const { return targetCamera && targetCamera->enabled(); }

  engine::GameObject* model() const { return model_.get(); }
  const std::shared_ptr<engine::RenderTexture>& texture() const { return texture_; }
  int shownCar() const { return carID_; }
  int shownSkin() const { return skinID_; }

  void Awake() override;
  /// The camera draws only while its picture is out of date.
  void LateUpdate() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Paint();
  int FramesDrawn() const;

  engine::Ref<engine::GameObject> model_;
  std::shared_ptr<engine::RenderTexture> texture_;
  engine::Ref<engine::ui::RawImage> image_;
  bool dirty_ = false;
  int enabledAt_ = 0;
  int carID_ = 0;
  int skinID_ = 0;
};
