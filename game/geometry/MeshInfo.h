/*
 * Carries one cross-section from the code that lays out a strip to the mesh builders, which read
 * its centre and edge points. Whatever a constructor is not given stays zero, so a section made
 * from a centre alone has no usable edges yet.
 */
#pragma once
// One cross-section of a generated strip: its centre, direction and two edge points.

#include "engine/core/Math.h"

class MeshInfo {
 public:
  MeshInfo() = default;
  explicit MeshInfo(const engine::Vector3& pos) : Pos(pos) {}
  MeshInfo(const engine::Vector3& pos, const engine::Vector3& normalizedVec) : Pos(pos), DirectVec(normalizedVec) {}
  MeshInfo(const engine::Vector3& pos, const engine::Vector3& right, const engine::Vector3& left)
      : Pos(pos), Right(right), Left(left) {}

  engine::Vector3 Pos{0.0f};
  engine::Vector3 DirectVec{0.0f};
  engine::Vector3 Right{0.0f};
  engine::Vector3 Left{0.0f};

  /// Half the strip width.
  float Width() const { return engine::V3::Distance(Pos, Right); }
  engine::Vector3 HorizontalVec() const { return engine::V3::Normalize(Right - Pos); }

  // Leaves DirectVec as it was; a section that also turns needs SetDirect.
  void UpdateInfo(const engine::Vector3& center, const engine::Vector3& right, const engine::Vector3& left) {
    Pos = center;
    Right = right;
    Left = left;
  }
  void SetMeshWidth(const engine::Vector3& right, const engine::Vector3& left) {
    Right = right;
    Left = left;
  }
  void SetDirect(const engine::Vector3& direct) { DirectVec = direct; }
};
