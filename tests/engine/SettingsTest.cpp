/*
 * Checks how a setting gets its value and what happens to values it cannot use. Each setting is
 * defined with a default, and a file, the environment and a flag can each override the one before.
 * Reading as a number or a truth value converts the winning text, and a text that does not fit
 * gives the caller's fallback instead.
 */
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
  // The number and the truth value are not quoted, so loading must also take plain JSON values,
  // not just strings.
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
  // Set after the file was loaded and seen at once: the environment is looked up when the setting
  // is read.
  setenv("SETTINGSTEST_BACKEND_HOST", "env-host", 1);
  EXPECT_EQ(s.Get("backend_host"), "env-host");
  s.SetFlag("backend_host", "flag-host");
  EXPECT_EQ(s.Get("backend_host"), "flag-host");
  // The environment belongs to the whole process, so the variable is removed before other tests
  // run.
  unsetenv("SETTINGSTEST_BACKEND_HOST");
  EXPECT_EQ(s.Get("only_default"), "d");
  EXPECT_FALSE(s.Find("unknown"));
  s.SetFlag("retries", "many");
  // The flag still wins though it is no number; the result is the caller's 9, not the file's 4 or
  // the default 2.
  EXPECT_EQ(s.GetInt("retries", 9), 9);
  EXPECT_TRUE(log.Has("retries is not a whole number"));
}

TEST(SettingsTest, ANumberSettingTakesOnlyFiniteValuesInItsRange) {
  engine::Settings s;
  s.Define("wait_seconds", "0.2", engine::SecondsRange(), "how long");
  s.Define("asks", "0", {0, 10}, "how many");
  struct Case {
    const char* value;
    bool taken;
  };
  // Both ends of the range are allowed: 0 and 3600 pass, -0.1 and 3600.01 do not.
  const Case cases[] = {{"0", true},        {"0.5", true},   {"3600", true},   {"nan", false},
                        {"inf", false},     {"-inf", false}, {"1e300", false}, {"-0.1", false},
                        {"3600.01", false}, {"soon", false}, {"", false}};
  for (const Case& c : cases) {
    // A new catcher for each case, so a message from an earlier value cannot count for this one.
    LogCatcher log;
    s.SetFlag("wait_seconds", c.value);
    // A refused value gives the 7 passed here, not the defined default of 0.2.
    EXPECT_EQ(s.GetDouble("wait_seconds", 7), c.taken ? std::strtod(c.value, nullptr) : 7)
        << c.value;
    EXPECT_EQ(log.Has("wait_seconds must be a number from 0 to 3600"), !c.taken) << c.value;
    EXPECT_EQ(s.Problems().size(), c.taken ? 0u : 1u) << c.value;
  }
  // A good value clears the problem left by the last case, so the list below can hold only the one
  // about asks.
  s.SetFlag("wait_seconds", "1");
  s.SetFlag("asks", "11");
  LogCatcher log;
  EXPECT_EQ(s.GetInt("asks", 3), 3);
  ASSERT_EQ(s.Problems().size(), 1u);
  EXPECT_EQ(s.Problems()[0], "Setting asks must be a number from 0 to 10, not \"11\"");
}

TEST(SettingsTest, WithoutAPrefixTheEnvironmentIsNotRead) {
  engine::Settings s;
  s.Define("backend_host", "default-host", "where");
  setenv("BACKEND_HOST", "env-host", 1);
  // Without a prefix a setting has no variable name, so a variable that happens to match is not
  // picked up.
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
  // A list instead of an object, a value that is itself an object, and broken syntax: each logs
  // one line and leaves the default in place.
  for (const char* text : {"[1, 2]", "{\"name\": {\"nested\": 1}}", "{oops"}) {
    fs.WriteFileAtomically("settings.json", text);
    s.LoadFile(fs, "settings.json");
    EXPECT_EQ(s.Get("name"), "default") << text;
  }
  EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
}  // namespace enginetest
