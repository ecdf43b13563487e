#pragma once
// Particle systems for bursts, smoke and confetti, simulated on the CPU in Update and drawn as
// camera-facing quads or as small meshes (cubes), all particles of a system in one draw.
//
// A system plays for `duration` seconds (again and again when looping), emitting at a rate and in
// bursts; it counts as playing until it was stopped, or until a non-looping run has ended and its
// last particle died. Each system has its own seeded generator, so runs repeat exactly.

#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

/// A value: a constant, or uniform at random between two constants.
struct MinMaxCurve {
  float constantMin = 0.0f;
  float constantMax = 0.0f;
  MinMaxCurve() = default;
  MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
  MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}
  float constant() const { return constantMax; }
};

enum class ParticleSystemGradientMode { Color, TwoColors, Gradient, RandomColor };

/// A colour: constant, random between two, a gradient over the system's run, or a random point of a gradient.
struct MinMaxGradient {
  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color colorMin = Color::white();
  Color colorMax = Color::white();
  Gradient gradient;
  MinMaxGradient() = default;
  MinMaxGradient(const Color& c) : colorMin(c), colorMax(c) {}
  MinMaxGradient(const Color& a, const Color& b) : mode(ParticleSystemGradientMode::TwoColors), colorMin(a), colorMax(b) {}
  MinMaxGradient(const Gradient& g) : mode(ParticleSystemGradientMode::Gradient), gradient(g) {}
  Color color() const { return colorMax; }
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Circle = 10, Box = 5 };
enum class ParticleSystemRenderMode { Billboard = 0, Mesh = 4 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

class ParticleSystem : public Script<ParticleSystem, Renderer> {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMaxCurve startDelay{0.0f};
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    /// Degrees about the view axis (billboards) or a random axis (meshes).
    MinMaxCurve startRotation{0.0f};
    MinMaxCurve angularVelocity{0.0f};
    MinMaxGradient startColor;
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    /// Cone half-angle in degrees; particles leave along +z spread by it.
    float angle = 25.0f;
    Vector3 boxSize{1.0f};
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  };
  struct RendererModule {
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    std::shared_ptr<MeshData> mesh;  // for Mesh mode; a cube when none
    std::shared_ptr<Material> material;  // "Particles" when none
  };

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Vector3 axis;
    float rotation;
    float angularVelocity;
    float size;
    Color color;
    float lifetime;
    float age;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  RendererModule renderer;

  void Play();
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause();
  void Clear();
  /// Emits at once, whether playing or not.
  void Emit(int count);
  /// Advances by `seconds` (tests and previews).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isPaused() const { return paused_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current run.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  uint32_t randomSeed() const { return seed_; }
  void setRandomSeed(uint32_t s);

  /// Particle positions are in world space for World simulation, else local to the object.
  Matrix4x4 particleToWorld() const;
  Bounds bounds() const override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 private:
  float Random01();
  Vector3 Random3();
  float RandomRange(const MinMaxCurve& c) { return c.constantMin + (c.constantMax - c.constantMin) * Random01(); }
  void EmitOne();
  void Step(float dt);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float delay_ = 0.0f;
  float emitCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  uint32_t seed_ = 12345;
  uint32_t rng_ = 12345;
};

}  // namespace engine
