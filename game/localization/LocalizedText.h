#pragma once
// Puts the localized text of `languageID` into the text view on the same object when the scene
// starts (0: leaves the text as authored).

#include "engine/scene/Script.h"

class LocalizedText : public engine::Script<LocalizedText> {
 public:
  void Start() override;
  void Reflect(engine::FieldVisitor& v) override { v.Field("languageID", languageID); }

  int languageID = 0;
};

/// Shows the picture "LocalizedImage/<text of spriteID>" in the sprite view on the same object
/// when the scene starts (0: leaves the picture as authored).
class LocalizedImage : public engine::Script<LocalizedImage> {
 public:
  void Start() override;
  void Reflect(engine::FieldVisitor& v) override { v.Field("spriteID", spriteID); }

  static constexpr const char* kSpriteFolder = "LocalizedImage/";
  int spriteID = 0;
};
