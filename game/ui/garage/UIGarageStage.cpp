/*
 * Renders the displayed car into a texture shown by a UI image, drawing only when something
 * changed. Show sizes the texture and starts the camera; Hide takes both away. UpdateCar and Turn
 * set a dirty flag, and LateUpdate turns that into at least one more drawn frame and then switches
 * the camera off. The render system's frame counter tells when that frame is done, and the texture
 * holds the picture in between.
 */
#include "game/ui/garage/UIGarageStage.h"

#include <algorithm>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CarManager.h"

CROSSWAY_REGISTER_COMPONENT(UIGarageStage);

UIGarageStage* UIGarageStage::Find() {
  engine::GameObject* go = engine::GameObject::Find(kName);
  return go ? go->GetComponent<UIGarageStage>() : nullptr;
}

void UIGarageStage::Awake() {
  if (targetCamera) targetCamera->gameObject()->SetActive(false);
}

// Doubles from 256 until the side covers the pixels or reaches 1024: 300 gives 512, 700 gives
// 1024, and 2000 also stays at 1024.
int UIGarageStage::TextureSizeFor(float pixels) {
  int size = kSmallestTexture;
  while (size < kTextureSize && static_cast<float>(size) < pixels) size *= 2;
  return size;
}

void UIGarageStage::Show(engine::ui::RawImage* image) {
  if (!targetCamera) return;
  // Drawing more pixels than the screen shows costs the software renderer for nothing.
  float pixels = static_cast<float>(kTextureSize);
  // The longer side counts, in screen pixels: a 300 by 200 rect at canvas scale 2 needs 600 and so
  // gets a 1024 texture. Without an image the largest size is used.
  if (auto* rt = image ? image->GetComponent<engine::ui::RectTransform>() : nullptr) {
    auto* canvas = image->GetComponentInParent<engine::ui::Canvas>();
    pixels = std::max(rt->rect().width, rt->rect().height) * (canvas ? canvas->scaleFactor() : 1.0f);
  }
  const int size = TextureSizeFor(pixels);
  if (!texture_ || texture_->width() != size) texture_ = std::make_shared<engine::RenderTexture>(size, size, 24);
  targetCamera->setTargetTexture(texture_);
  targetCamera->gameObject()->SetActive(true);
  targetCamera->setEnabled(true);
  enabledAt_ = FramesDrawn();
  dirty_ = true;
  image_ = image;
  if (image) image->setTexture(texture_);
}

void UIGarageStage::Hide() {
  if (image_) image_->setTexture(nullptr);
  image_ = nullptr;
  if (targetCamera) {
    targetCamera->setTargetTexture(nullptr);
    targetCamera->gameObject()->SetActive(false);
  }
  texture_.reset();
}

int UIGarageStage::FramesDrawn() const {
  engine::World* w = gameObject()->world();
  return w ? w->system<engine::RenderSystem>().framesDrawn() : 0;
}

void UIGarageStage::LateUpdate() {
  if (!targetCamera || !texture_) return;
  // A still car needs no new picture: the texture keeps the last one drawn.
  const int drawn = FramesDrawn();
  // If 100 frames were drawn at the change, the camera stays on until the counter passes 100. A
  // change in the meantime starts the wait again.
  if (dirty_) {
    enabledAt_ = drawn;  // off again once a frame after this change is drawn
    targetCamera->setEnabled(true);
    dirty_ = false;
  } else if (targetCamera->enabled() && drawn > enabledAt_) {
    targetCamera->setEnabled(false);
  }
}

void UIGarageStage::Turn(float deltaX) {
  if (!orbit) return;
  orbit->Rotate(deltaX);
  MarkDirty();
}

void UIGarageStage::UpdateCar(int carID, int skinID, bool black) {
  dirty_ = true;
  engine::Quaternion kept = engine::Quat::identity;
  // The rotation is read before the old model is destroyed and given to the next one. With no
  // model to read from, the new car starts unturned.
  if (model_) {
    kept = model_->transform()->localRotation();
    engine::Object::Destroy(model_.get());
    model_ = nullptr;
  }
  isBlack = black;
  carID_ = carID;
  skinID_ = skinID;
  engine::GameObject* car = CarManager::Instance()->GetCurCarObject(carID, skinID);
  if (!car) return;
  model_ = car;
  car->transform()->SetParent(container ? container.get() : transform(), false);
  car->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
  car->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  car->transform()->setLocalRotation(kept);
  const int layer = engine::LayerMask::NameToLayer(kModelLayer);
  // Walks the whole model tree with a stack, since the layer is set object by object.
  std::vector<engine::Transform*> open{car->transform()};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    t->gameObject()->setLayer(layer);
    for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
  }
  Paint();
}

// Nothing here takes the paint off again; going back to colours needs UpdateCar, which replaces
// the model.
void UIGarageStage::Paint() {
  if (!model_ || !isBlack) return;
  // The silhouette: every part painted black, so that only the outline tells the car.
  std::vector<engine::MeshRenderer*> renderers;
  model_->GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers)
    for (const auto& m : r->materials()) {
      m->setColor(engine::Color(0.05f, 0.06f, 0.1f, 1.0f));
      m->SetTexture("_MainTex", nullptr);
    }
}

void UIGarageStage::Reflect(engine::FieldVisitor& v) {
  v.Field("targetCamera", targetCamera);
  v.Field("orbit", orbit);
  v.Field("container", container);
}
