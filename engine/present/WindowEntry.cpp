/*
 * Fills a constant table of two function pointers through which the program runs a window or opens
 * a web address.
 */
#include "engine/present/WindowEntry.h"

#include "engine/present/Window.h"

namespace {

int RunWindow(engine::Engine& engine, const engine::WindowOptions& options) {
  return engine::Window(engine, options).Run();
}

const engine::WindowEntry kEntry{&RunWindow, &engine::Window::OpenUrl};

}  // namespace

extern "C" const engine::WindowEntry* vantora_window_entry() { return &kEntry; }
