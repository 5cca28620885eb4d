#pragma once
// A skinned mesh by name (a soldier's body, a hero): drawn by the front end from its mesh and
// materials, in its colour. It is a Renderer, so "the renderer" of an object finds it too; its
// shape is only the stand-in the front end draws while it has no mesh of that name.
#include <string>

#include "platform/render/Renderer.h"

namespace eng {

class SkinnedRenderer : public Renderer {
 public:
  SkinnedRenderer() { shape = PrimitiveShape::Capsule; }

  std::string mesh;
};

}  // namespace eng
