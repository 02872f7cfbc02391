// The preference store's file on any bytes: loading keeps what it can read (or sets the file
// aside), and what it then holds saves and loads back the same.
#include <cstdlib>
#include <string>

#include "engine/FaultInjectingFileSystem.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetStderr(false);
  engine::FaultInjectingFileSystem files;
  files.WriteFileAtomically("prefs.json", std::string(reinterpret_cast<const char*>(data), size));
  engine::PreferenceStore store(files, "prefs.json");
  store.Load();
  store.SetInt("fuzz_marker", 1);
  if (!store.Save()) std::abort();
  engine::PreferenceStore again(files, "prefs.json");
  again.Load();
  if (again.GetInt("fuzz_marker") != 1) std::abort();
  return 0;
}
