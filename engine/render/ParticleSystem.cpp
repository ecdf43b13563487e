/*
 * Emits, moves and retires particles. Update scales the frame time and passes it to Step, which
 * ages the living particles, drops the expired ones and then emits from the rate and the bursts
 * through Emit and EmitOne. Play starts a run by resetting its clock, carry and burst index; Stop
 * and the end of a run only end emission, and Step keeps moving what is left. All random values
 * come from rng_ in call order, so adding, removing or reordering draws changes what a given seed
 * produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};
}

void ParticleSystem::setRandomSeed(uint32_t s) {
  seed_ = s;
  // Xorshift never leaves a state of zero, so seed 0 takes a fixed non-zero state instead.
  rng_ = s ? s : 0x9E3779B9u;
}

/// Three draws in a fixed order (z, y, x: the order runs were first recorded in). The order of a
/// constructor's arguments is the compiler's choice, so draws never sit side by side in one call.
Vector3 ParticleSystem::Random3() {
  const float z = Random01();
  const float y = Random01();
  const float x = Random01();
  return {x, y, z};
}

float ParticleSystem::Random01() {
  // xorshift32: small, fast, the same everywhere.
  uint32_t x = rng_ ? rng_ : 0x9E3779B9u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rng_ = x;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

// Resumes a paused run where it stood, does nothing during a running one, and otherwise starts
// from time 0. The random state is not reset, so a second run differs from the first.
void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = emitting_ = true;
  time_ = 0.0f;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
  // Step walks the bursts with a single index, so they must be in time order.
  std::stable_sort(emission.bursts.begin(), emission.bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
  delay_ = RandomRange(main.startDelay);
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  playing_ = emitting_ = paused_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works without Play too, since Step moves particles whether or not the system is playing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // A particle over the limit is dropped before any random draw, so it does not advance the
  // sequence.
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  // Room for a typical burst at once rather than doubling up to it; kept while the system is reused.
  constexpr int kFirstRoom = 32;
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::min(main.maxParticles, kFirstRoom)));
  Vector3 pos{0.0f}, dir{0.0f, 0.0f, 1.0f};
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        Vector3 d;
        do {
          // Points outside the unit ball are drawn again, which keeps directions even instead of
          // crowding toward the cube's corners. Points near zero are refused because they cannot
          // be normalised.
          d = Random3() * 2.0f - 1.0f;
        } while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
        dir = glm::normalize(d);
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
        pos = dir * shape.radius * Random01();
        break;
      }
      case ParticleSystemShapeType::Cone: {
        // The square root spreads points evenly over the disc: a draw of 0.25 gives r = 0.5, the
        // circle that holds a quarter of the area.
        float a = Random01() * 2.0f * Mathf::PI, r = std::sqrt(Random01());
        Vector2 p{std::cos(a) * r, std::sin(a) * r};
        pos = {p.x * shape.radius, p.y * shape.radius, 0.0f};
        // The clamp keeps the tangent finite. A particle at the centre flies straight along z, one
        // at the rim tilts by the full angle: at 45 degrees, p = (1, 0) gives the direction (1, 0,
        // 1) before normalising.
        float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        dir = glm::normalize(Vector3(p.x * spread, p.y * spread, 1.0f));
        break;
      }
      case ParticleSystemShapeType::Circle: {
        float a = Random01() * 2.0f * Mathf::PI;
        dir = {std::cos(a), std::sin(a), 0.0f};
        pos = dir * shape.radius * std::sqrt(Random01());
        break;
      }
      case ParticleSystemShapeType::Box:
        // The direction stays +z, so the whole box emits one way.
        pos = (Random3() - 0.5f) * shape.boxSize;
        break;
    }
  }
  Particle p;
  float speed = RandomRange(main.startSpeed);
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    // World particles are placed once and stay behind when the object moves. Velocity takes only
    // the rotation, so the object's scale does not change the speed.
    p.position = Vector3(transform()->localToWorldMatrix() * Vector4(pos, 1.0f));
    p.velocity = transform()->rotation() * dir * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  Vector3 axis = Random3() * 2.0f - 1.0f;
  p.axis = glm::dot(axis, axis) > 1e-6f ? glm::normalize(axis) : V3::up;
  p.rotation = RandomRange(main.startRotation);
  p.angularVelocity = RandomRange(main.angularVelocity);
  p.size = RandomRange(main.startSize);
  // Drawn in every colour mode, so switching the mode leaves the other random values of a seed as
  // they were.
  float pick = Random01();
  switch (main.startColor.mode) {
    case ParticleSystemGradientMode::Color: p.color = main.startColor.colorMax; break;
    case ParticleSystemGradientMode::TwoColors:
      p.color = Color::Lerp(main.startColor.colorMin, main.startColor.colorMax, pick);
      break;
    case ParticleSystemGradientMode::Gradient:
      // The colour follows the system's time at emission, not the particle's age.
      p.color = main.startColor.gradient.Evaluate(main.duration > 0.0f ? time_ / main.duration : 0.0f);
      break;
    case ParticleSystemGradientMode::RandomColor: p.color = main.startColor.gradient.Evaluate(pick); break;
  }
  p.lifetime = std::max(1e-4f, RandomRange(main.startLifetime));
  p.age = 0.0f;
  particles_.push_back(p);
}

// Expired particles go before new ones are emitted, which frees room under maxParticles. New
// particles start at age 0 and first move in the next step.
void ParticleSystem::Step(float dt) {
  if (dt <= 0.0f) return;
  const Vector3 g = kGravity * main.gravityModifier;
  // Local particles move with the object; gravity still pulls toward the world's down.
  const Vector3 gLocal = main.simulationSpace == ParticleSystemSimulationSpace::Local
                             ? glm::inverse(transform()->rotation()) * g
                             : g;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gLocal * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && emitting_) {
    float step = dt;
    if (delay_ > 0.0f) {
      delay_ -= step;
      if (delay_ > 0.0f) return;
      // The part of the step past the delay still emits: a delay of 0.03 and a step of 0.05 leave
      // 0.02.
      step = -delay_;
      delay_ = 0.0f;
    }
    // A step that crosses the end of a loop is split there: with duration 1, time 0.9 and step
    // 0.3, one pass covers 0.1 and the next covers 0.2 from time 0.
    while (step > 0.0f && emitting_) {
      float prev = time_;
      float span = std::min(step, main.duration - prev);
      // Without a positive duration the whole step is one pass, after which emission ends.
      if (main.duration <= 0.0f) span = step;
      time_ = prev + span;
      step -= span;
      if (emission.enabled) {
        // The carry keeps fractions of a particle between passes: a rate of 10 over 0.05 adds 0.5,
        // so every second pass emits one.
        emitCarry_ += emission.rateOverTime * span;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        // A burst fires once time has passed it, so one at exactly time_ waits for the next pass.
        // The last pass has none after it, so it also takes bursts at exactly the duration.
        const bool runEnds = time_ >= main.duration;
        while (nextBurst_ < emission.bursts.size() &&
               (emission.bursts[nextBurst_].time < time_ || (runEnds && emission.bursts[nextBurst_].time <= main.duration))) {
          Emit(emission.bursts[nextBurst_].count);
          ++nextBurst_;
        }
      }
      if (time_ >= main.duration) {
        if (main.loop && main.duration > 0.0f) {
          time_ = 0.0f;
          nextBurst_ = 0;
        } else {
          emitting_ = false;
          time_ = main.duration;
        }
      }
    }
  }
  // A run counts as playing until its last particle is gone; from then on Play can start a new
  // one.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Advances in one single step, ignoring pause and simulationSpeed.
void ParticleSystem::Simulate(float seconds) { Step(seconds); }

void ParticleSystem::Update() {
  if (paused_) return;
  float dt = (main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * main.simulationSpeed;
  Step(dt);
}

// World particles already hold world positions. Local ones follow the object's position and
// rotation but not its scale.
Matrix4x4 ParticleSystem::particleToWorld() const {
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) return Matrix4x4(1.0f);
  return TRS(transform()->position(), transform()->rotation(), V3::one);
}

Bounds ParticleSystem::bounds() const {
  Bounds b;
  b.center = transform()->position();
  return b;
}

void ParticleSystem::Awake() { rng_ = seed_ ? seed_ : 0x9E3779B9u; }
void ParticleSystem::Start() {}

void ParticleSystem::OnEnable() {
  RenderList<ParticleSystem>::Add(this);
  if (main.playOnAwake) Play();
}
// Clearing here means a system enabled again starts without old particles.
void ParticleSystem::OnDisable() {
  RenderList<ParticleSystem>::Remove(this);
  Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
}
void ParticleSystem::OnDestroy() { RenderList<ParticleSystem>::Remove(this); }

void ParticleSystem::Reflect(FieldVisitor& v) {
  // Templates describe the common cases; only what the visitor changed is written back, so
  // copying a system set up in code keeps its gradients and bursts.
  const Vector2 lifetime0{main.startLifetime.constantMin, main.startLifetime.constantMax};
  const Vector2 speed0{main.startSpeed.constantMin, main.startSpeed.constantMax};
  const Vector2 size0{main.startSize.constantMin, main.startSize.constantMax};
  const Color colorA0 = main.startColor.colorMin, colorB0 = main.startColor.colorMax;
  const int seed0 = static_cast<int>(seed_);
  const bool world0 = main.simulationSpace == ParticleSystemSimulationSpace::World;
  const bool meshes0 = renderer.renderMode == ParticleSystemRenderMode::Mesh;
  const int burst0 = emission.bursts.empty() ? 0 : emission.bursts.front().count;
  Vector2 lifetime = lifetime0, speed = speed0, size = size0;
  Color colorA = colorA0, colorB = colorB0;
  int seed = seed0, burst = burst0;
  bool worldSpace = world0, meshes = meshes0;
  v.Field("duration", main.duration);
  v.Field("loop", main.loop);
  v.Field("startLifetime", lifetime);
  v.Field("startSpeed", speed);
  v.Field("startSize", size);
  v.Field("startColor", colorA);
  v.Field("startColor2", colorB);
  v.Field("gravityModifier", main.gravityModifier);
  v.Field("maxParticles", main.maxParticles);
  v.Field("playOnAwake", main.playOnAwake);
  v.Field("worldSpace", worldSpace);
  v.Field("rateOverTime", emission.rateOverTime);
  v.Field("burst", burst);
  v.Field("shapeRadius", shape.radius);
  v.Field("shapeAngle", shape.angle);
  v.Field("meshParticles", meshes);
  v.Field("seed", seed);
  if (lifetime != lifetime0) main.startLifetime = {lifetime.x, lifetime.y};
  if (speed != speed0) main.startSpeed = {speed.x, speed.y};
  if (size != size0) main.startSize = {size.x, size.y};
  // This must come before the test below, which then sees two equal colours and builds a constant.
  if (colorA != colorA0 && colorB == colorB0) colorB = colorA;  // one colour given: a constant
  if (colorA != colorA0 || colorB != colorB0) {
    main.startColor = colorA == colorB ? MinMaxGradient(colorA) : MinMaxGradient(colorA, colorB);
  }
  if (seed != seed0) setRandomSeed(static_cast<uint32_t>(seed));
  if (worldSpace != world0)
    main.simulationSpace = worldSpace ? ParticleSystemSimulationSpace::World : ParticleSystemSimulationSpace::Local;
  if (meshes != meshes0) renderer.renderMode = meshes ? ParticleSystemRenderMode::Mesh : ParticleSystemRenderMode::Billboard;
  // Only the first burst's count is compared. A change replaces the whole list with one burst at
  // time 0, or empties it for a count of 0 or less.
  if (burst != burst0) {
    if (burst > 0) emission.bursts = {{0.0f, burst}};
    else emission.bursts.clear();
  }
}

}  // namespace engine
