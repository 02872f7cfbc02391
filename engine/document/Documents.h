// Documents loads the scenes and UI templates of the game, as an editor would have saved them:
// JSON under the resources, a scene by name ("Main" is assets/Scenes/Main.json) and a template
// by resource path ("Popups/X" is assets/Templates/Popups/X.json, or the document that
// assets/Templates/Aliases.json, an object of path -> path, names for it). One loader builds
// every document through the component registry; the format is described in assets/README.md:
//
//   {"objects": [{"name": "Demo", "components": [{"type": "Canvas"}], "children": [
//     {"name": "TapButton", "rect": {"position": [0, -100], "size": [240, 80]},
//      "components": [{"type": "Image", "color": "#3A7BD5"},
//                     {"type": "Button", "onClick": [{"target": "Demo", "type": "DemoScene",
//                                                     "call": "ButtonTap_Clicked"}]}],
//      "children": [{"name": "Caption", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
//                    "size": [0, 0]}, "components": [{"type": "Label", "text": "Tap me"}]}]}]}]}
//
// A whole document is built inside one Engine::BuildScope (creation steps run when it is done),
// fields are set after every object and component exists, and a document that cannot be built
// (see DocumentError) leaves nothing behind. Parsed documents, and what building them needs, are
// read once and kept for the engine's life.
// Main thread only; the engine owns it (Engine::Extension). A document may be read, parsed and
// prepared on a worker ahead of its first use (ReadAhead); the use then takes that result, errors
// included.
#pragma once

#include <boost/json/value.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "async/Task.h"

namespace engine {

class Engine;
class SceneManager;
class SceneObject;

class Documents {
 public:
  explicit Documents(Engine& engine) : engine_(engine) {}
  ~Documents();
  Documents(const Documents&) = delete;
  Documents& operator=(const Documents&) = delete;
  static Documents& Current();

  // The parsed document at a resource path ("Scenes/Demo"); raises DocumentError.
  std::shared_ptr<const boost::json::value> Load(const std::string& resourcePath);
  // Starts reading and parsing the document on a worker, for a Load to come; once the component
  // types are all registered (TypesRegistered), it is prepared there too.
  void ReadAhead(const std::string& resourcePath);
  // Before any engine exists (at the program's start, before its settings): starts reading and
  // parsing the document under the resource root `root` through the real files, on a worker. The
  // ReadAhead of an engine on the real files and that root takes it; any other leaves it unused.
  static void ReadAheadAtStart(const std::string& root, const std::string& resourcePath);
  // Every component type is registered and the registry stays as it is: the documents read ahead
  // are prepared on the workers from now on, each as soon as it is parsed.
  void TypesRegistered();
  // A template's path after the alias table.
  std::string Resolve(std::string_view templatePath);
  bool TemplateExists(std::string_view templatePath);

  // Builds every top object of the document under `parent` (roots when none) and gives them;
  // with `keepWorldPosition` the tops keep their positions as seen from the world.
  std::vector<SceneObject*> Instantiate(const std::string& resourcePath, SceneObject* parent,
                                        bool keepWorldPosition);
  // Registers a scene whose builder instantiates assets/Scenes/<name>.json.
  static void RegisterScene(SceneManager& scenes, std::string name);

  // A document read once for building its copies (defined in Documents.cpp).
  struct Prepared;
  // The prepared form of the document at a resource path, kept for the engine's life; a fault in
  // reading it is kept in it. Raises DocumentError when the document cannot be loaded.
  const Prepared& Prepare(const std::string& resourcePath);
  // Prepared, or read ahead and done on the workers (faults included): Prepare waits for no
  // worker and reads no file.
  bool IsReady(const std::string& resourcePath) const;

 private:
  Engine& engine_;
  using Parsed = std::shared_ptr<const boost::json::value>;
  std::map<std::string, Parsed, std::less<>> cache_;
  // A document read on the workers; `prepared` follows `parsed` once the types are registered.
  struct Ahead {
    async::Task<Parsed> parsed;
    async::Task<std::shared_ptr<const Prepared>> prepared;
    std::function<void()> help;  // prepares on the caller what the workers have not begun
  };
  void PrepareAhead(const std::string& resourcePath, Ahead& ahead);
  std::map<std::string, Ahead, std::less<>> ahead_;
  bool typesRegistered_ = false;
  std::map<std::string, std::shared_ptr<const Prepared>, std::less<>> prepared_;
  std::optional<std::map<std::string, std::string, std::less<>>> aliases_;
  std::set<std::string, std::less<>> foundTemplates_;
};

}  // namespace engine
