// The settings file on any bytes: it is taken or refused whole, and a number setting read from
// it is finite and in its range or its fallback.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/FaultInjectingFileSystem.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetStderr(false);
  engine::FaultInjectingFileSystem files;
  files.WriteFileAtomically("settings.json",
                            std::string(reinterpret_cast<const char*>(data), size));
  engine::Settings settings;
  settings.Define("wait_seconds", "1", engine::SecondsRange(), "");
  settings.Define("name", "default", "");
  settings.LoadFile(files, "settings.json");
  const double wait = settings.GetDouble("wait_seconds", 1);
  if (!std::isfinite(wait) || wait < 0 || wait > engine::SecondsRange().max) std::abort();
  settings.Problems();
  settings.Get("name");
  settings.GetBool("name");
  return 0;
}
