// WindowEntry is what the window module hands the program: the window stack (SDL video, the text
// renderer, pictures, sound) is built as a module of its own, loaded only when a window opens, so
// a headless run loads none of its libraries. The program calls the entries on the main thread;
// the module owns nothing the program keeps.
#pragma once

#include <string>

namespace engine {

class Engine;
struct WindowOptions;

struct WindowEntry {
  int (*run)(Engine& engine, const WindowOptions& options);  // Window(engine, options).Run()
  void (*openUrl)(const std::string& url);                   // Window::OpenUrl
};

}  // namespace engine

// The module's one exported symbol.
extern "C" const engine::WindowEntry* vantora_window_entry();
