/*
 * Finds the shared library beside the executable, asks its entry function for the table of entries
 * and keeps that for later calls.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace app {

const engine::WindowEntry* WindowModule::Load(std::string& error) {
  static const engine::WindowEntry* entry = nullptr;
  // Only a success is remembered; after a failure the next call tries again.
  if (entry) return entry;
  std::error_code ec;
  // The link names the running executable, so the working directory does not matter.
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  const std::string file = (dir / "vantora-window.so").string();
  // Every symbol now, so a module that does not fit the program fails here, not mid-game.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = std::string("the window module cannot be loaded: ") + dlerror();
    return nullptr;
  }
  using EntryFn = const engine::WindowEntry* (*)();
  auto find = reinterpret_cast<EntryFn>(dlsym(handle, "vantora_window_entry"));
  const engine::WindowEntry* found = find ? find() : nullptr;
  if (!found) {
    error = file + " is not the window module";
    dlclose(handle);
    return nullptr;
  }
  // The handle stays open from here on, because the entry belongs to the loaded module.
  entry = found;
  return entry;
}

}  // namespace app
