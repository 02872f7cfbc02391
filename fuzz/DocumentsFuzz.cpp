// The scene and template loader on any text, with the engine's own component types: a document
// is built or refused with DocumentError and leaves nothing behind, and what is built lives a few
// frames and is destroyed without failing. Each input gets a fresh headless engine whose files
// are in memory.
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FaultInjectingFileSystem.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/document/DocumentError.h"
#include "engine/document/Documents.h"
#include "engine/document/EngineComponents.h"
#include "engine/document/Template.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Play(engine::Engine& engine) {
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    engine::Log::SetStderr(false);
    engine::EngineComponents::Register(engine::ComponentRegistry::Global());
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::FaultInjectingFileSystem files;
  files.CreateDirs("res/Templates");
  files.CreateDirs("res/Scenes");
  files.WriteFileAtomically("res/Templates/Fuzz.json", text);
  files.WriteFileAtomically("res/Scenes/Fuzz.json", text);
  engine::EngineOptions options;
  options.virtualTime = true;
  options.files = &files;
  options.resourceRoot = "res";
  engine::Engine engine(options);

  engine::SceneObject& parent = engine::SceneObject::Create("Parent");
  try {
    engine::SceneObject& root = engine::Template<engine::SceneObject>("Fuzz").Instantiate(&parent);
    Play(engine);
    engine.Destroy(root);
  } catch (const engine::DocumentError&) {
    if (parent.ChildCount() != 0) std::abort();
  }
  const std::size_t roots = engine.Roots().size();
  try {
    for (engine::SceneObject* top :
         engine::Documents::Current().Instantiate("Scenes/Fuzz", nullptr, false))
      engine.Destroy(*top);
  } catch (const engine::DocumentError&) {
    if (engine.Roots().size() != roots) std::abort();
  }
  Play(engine);
  return 0;
}
