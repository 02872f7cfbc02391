// The stand-ins' records: one line added per call, a line cut off by a crash skipped, and the
// lines made durable when the game pauses.
#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsSdk.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::analytics::AnalyticsSdk;

class RecordFileTest : public testsupport::EngineTest {
 protected:
  static constexpr const char* kRecord = "data/analytics.jsonl";

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& line : AnalyticsSdk::Events()) {
      names.emplace_back(line.at("name").as_string());
    }
    return names;
  }
};

TEST_F(RecordFileTest, EachEventAddsOneLineAfterTheOldOnes) {
  files_.WriteFileAtomically(kRecord, "{\"name\":\"earlier\"}\n");
  AnalyticsSdk::LogEvent("first", {{"value", "1"}});
  AnalyticsSdk::LogEvent("second");
  EXPECT_EQ(Names(), (testsupport::Strings{"earlier", "first", "second"}));
  const std::string text = *files_.ReadFileIfExists(kRecord);
  EXPECT_TRUE(text.starts_with("{\"name\":\"earlier\"}\n{\"name\":\"first\""));
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(RecordFileTest, ALineCutOffByACrashIsSkippedAndDoesNotSwallowTheNext) {
  // The seed ends inside a record, without a line break. The next event has to start on a fresh
  // line, or "after" would be glued to the fragment and lost with it.
  files_.WriteFileAtomically(kRecord, "{\"name\":\"whole\"}\n{\"name\":\"cu");
  AnalyticsSdk::LogEvent("after");
  AnalyticsSdk::LogEvent("later");
  EXPECT_EQ(Names(), (testsupport::Strings{"whole", "after", "later"}));
}

TEST_F(RecordFileTest, APauseMakesTheLinesDurable) {
  Frame();
  AnalyticsSdk::LogEvent("kept");
  // The pause must come before the simulated crash, which stands for losing whatever is not yet
  // durable.
  engine_.SetPaused(true);
  files_.Crash();
  EXPECT_EQ(Names(), (testsupport::Strings{"kept"}));
}

}  // namespace
