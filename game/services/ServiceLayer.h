#pragma once
// The frame of a local layer standing in for an outside service: one layer a world, a component
// on a canvas of its own that is kept through scene loads, answering later through queued steps.

#include <functional>
#include <string_view>
#include <utility>

#include "engine/scene/GameObject.h"
#include "game/services/DelayedSteps.h"

namespace service_layer {
/// The canvas `name`, found or made at `depth`, kept through scene loads.
engine::GameObject* KeptCanvas(const char* name, float depth);
}  // namespace service_layer

/// The switches every local service reads from the settings as `<prefix>.enabled` ("false": the
/// service never initialises) and `<prefix>.unavailable` ("true": it cannot be reached).
struct ServiceSwitches {
  bool enabled = true;
  bool unavailable = false;

  void Read(std::string_view prefix);
};

/// Layer names its canvas (kCanvasName, kCanvasDepth) and has public `options` read by the
/// options type's FromSettings.
template <class Layer>
class ServiceLayer {
 public:
  /// The layer of this world, made on first use with the options of the settings.
  static Layer* Instance() {
    if (Layer* held = instance_.get()) return held;
    engine::GameObject* canvas = service_layer::KeptCanvas(Layer::kCanvasName, Layer::kCanvasDepth);
    Layer* layer = canvas->template GetComponent<Layer>();
    if (!layer) {
      layer = canvas->template AddComponent<Layer>();
      layer->options = decltype(layer->options)::FromSettings();
    }
    instance_ = layer;
    return layer;
  }
  static Layer* Peek() { return instance_.get(); }

 protected:
  void After(double seconds, std::function<void()> run) { steps_.After(seconds, std::move(run)); }
  /// From the layer's OnDestroy: the next use makes a new layer.
  static void Forget(const Layer* layer) {
    if (instance_.get() == layer) instance_ = nullptr;
  }

  bool initialised_ = false;
  DelayedSteps steps_;

 private:
  static inline engine::Ref<Layer> instance_;
};
