#include <cstdlib>

#include "engine/FaultInjectingFileSystem.h"
#include "engine/Settings.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using testsupport::LogCatcher;

TEST(SettingsTest, FlagBeatsEnvironmentBeatsFileBeatsDefault) {
  LogCatcher log;
  engine::FaultInjectingFileSystem fs;
  fs.WriteFileAtomically("settings.json",
                         R"({"backend_host": "file-host", "retries": 4, "verbose": true})");
  engine::Settings s;
  s.Define("backend_host", "default-host", "where");
  s.Define("retries", "2", "how often");
  s.Define("verbose", "false", "talk");
  s.Define("only_default", "d", "");
  s.SetEnvironmentPrefix("SETTINGSTEST_");
  EXPECT_EQ(s.Get("backend_host"), "default-host");
  s.LoadFile(fs, "settings.json");
  EXPECT_EQ(s.Get("backend_host"), "file-host");
  EXPECT_EQ(s.GetInt("retries"), 4);
  EXPECT_TRUE(s.GetBool("verbose"));
  setenv("SETTINGSTEST_BACKEND_HOST", "env-host", 1);
  EXPECT_EQ(s.Get("backend_host"), "env-host");
  s.SetFlag("backend_host", "flag-host");
  EXPECT_EQ(s.Get("backend_host"), "flag-host");
  unsetenv("SETTINGSTEST_BACKEND_HOST");
  EXPECT_EQ(s.Get("only_default"), "d");
  EXPECT_FALSE(s.Find("unknown"));
  s.SetFlag("retries", "many");
  EXPECT_EQ(s.GetInt("retries", 9), 9);
  EXPECT_TRUE(log.Has("retries is not a whole number"));
}

TEST(SettingsTest, WithoutAPrefixTheEnvironmentIsNotRead) {
  engine::Settings s;
  s.Define("backend_host", "default-host", "where");
  setenv("BACKEND_HOST", "env-host", 1);
  EXPECT_EQ(s.EnvironmentName("backend_host"), "");
  EXPECT_EQ(s.Get("backend_host"), "default-host");
  s.SetEnvironmentPrefix("SETTINGSTEST_");
  EXPECT_EQ(s.EnvironmentName("backend_host"), "SETTINGSTEST_BACKEND_HOST");
  unsetenv("BACKEND_HOST");
}

TEST(SettingsTest, AMalformedFileIsLoggedAndIgnored) {
  LogCatcher log;
  engine::FaultInjectingFileSystem fs;
  engine::Settings s;
  s.Define("name", "default", "");
  s.LoadFile(fs, "missing.json");
  EXPECT_TRUE(log.Lines().empty()) << "a missing file is fine";
  for (const char* text : {"[1, 2]", "{\"name\": {\"nested\": 1}}", "{oops"}) {
    fs.WriteFileAtomically("settings.json", text);
    s.LoadFile(fs, "settings.json");
    EXPECT_EQ(s.Get("name"), "default") << text;
  }
  EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
}  // namespace enginetest
