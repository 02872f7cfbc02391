/*
 * Tests preferences stored as protected text and the play-time timer built on them.
 * PlayerPrefController maps enum keys to typed access, PlayerPrefsExtensions turns names and
 * values into protected text, and Prefs holds the resulting strings, where the tests look directly
 * to see what was really stored. TarvoTimer keeps its seconds in the same store, so its tests
 * follow both the count in memory and the stored one.
 */
#include "engine/Prefs.h"
#include "foundation/PlayerPrefController.h"
#include "foundation/PlayerPrefsExtensions.h"
#include "foundation/ProtectedTextErrors.h"
#include "foundation/TarvoTimer.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Prefs;
using testsupport::EngineTest;
using namespace Tarvo::TarvoLibs::Utils;

class PlayerPrefsTest : public EngineTest {};

TEST_F(PlayerPrefsTest, EntriesAreStoredUnderTheProtectedTextOfTheirName) {
  PlayerPrefController::SetSafeInt(PlayerPrefKey::Diamonds, 75);
  // The stored name is the same for each write, so the second value replaces the first.
  PlayerPrefController::SetSafeInt(PlayerPrefKey::Diamonds, 80);
  EXPECT_FALSE(Prefs::HasKey("Diamonds"));
  // The protected text of the JSON string "Diamonds", made with the command-line tools.
  const std::string stored = "LyLstSBixaybIMEGsv7Z02jzrEfKTZrWOqWfX1ecigUglESFnitKri2aNdP0wapu";
  EXPECT_EQ(PlayerPrefsExtensions::StoredKey("Diamonds"), stored);
  EXPECT_TRUE(Prefs::HasKey(stored));
  // The value is protected text as well, and reading it straight from Prefs shows the newer 80.
  EXPECT_EQ(SerializationExtensions::Deserialize<int>(Prefs::GetString(stored)), 80);
  EXPECT_EQ(PlayerPrefController::GetSafeInt(PlayerPrefKey::Diamonds, 50), 80);

  PlayerPrefsExtensions::SetToPlayerPrefs(std::string("town"), "LastPanel");
  EXPECT_EQ(PlayerPrefsExtensions::GetFromPlayerPrefs<std::string>("LastPanel"), "town");
}

TEST_F(PlayerPrefsTest, MissingOrEmptyEntriesAndKeysOfTheOtherKindGiveTheDefault) {
  EXPECT_EQ(PlayerPrefController::GetSafeInt(PlayerPrefKey::Diamonds, 50), 50);
  // Without a default argument a missing integer reads as -1.
  EXPECT_EQ(PlayerPrefController::GetSafeInt(PlayerPrefKey::LastSuccessFrameIndex), -1);
  EXPECT_FALSE(PlayerPrefController::GetSafeBool(PlayerPrefKey::AdsRemoved, false));
  // An entry that exists but is empty counts as missing and does not raise.
  Prefs::SetString(PlayerPrefsExtensions::StoredKey("LastSuccessFrameIndex"), "");
  EXPECT_EQ(PlayerPrefController::GetSafeInt(PlayerPrefKey::LastSuccessFrameIndex, -1), -1);

  PlayerPrefController::SetSafeBool(PlayerPrefKey::AdsRemoved, true);
  EXPECT_TRUE(PlayerPrefController::GetSafeBool(PlayerPrefKey::AdsRemoved, false));
  // AdsRemoved holds a boolean: reading it as an integer would fail, so it is not read.
  EXPECT_EQ(PlayerPrefController::GetSafeInt(PlayerPrefKey::AdsRemoved, 7), 7);
  // Writing with the wrong kind, or with a number outside the enum, is ignored: no Diamonds entry
  // appears and AdsRemoved stays true.
  PlayerPrefController::SetSafeBool(PlayerPrefKey::Diamonds, true);
  PlayerPrefController::SetSafeInt(PlayerPrefKey::AdsRemoved, 3);
  PlayerPrefController::SetSafeInt(static_cast<PlayerPrefKey>(-1), 3);
  EXPECT_FALSE(Prefs::HasKey(PlayerPrefsExtensions::StoredKey("Diamonds")));
  EXPECT_TRUE(PlayerPrefController::GetSafeBool(PlayerPrefKey::AdsRemoved, false));
  EXPECT_EQ(PlayerPrefController::GetSafeInt(static_cast<PlayerPrefKey>(-1), 4), 4);
}

TEST_F(PlayerPrefsTest, ADamagedEntryRaisesAndStaysAsItIs) {
  const std::string key = PlayerPrefsExtensions::StoredKey("Diamonds");
  Prefs::SetString(key, "not a protected text");
  // Damage is reported instead of being hidden behind the default of 50, and the entry is not
  // overwritten.
  EXPECT_THROW(PlayerPrefController::GetSafeInt(PlayerPrefKey::Diamonds, 50), ProtectedTextError);
  EXPECT_EQ(Prefs::GetString(key), "not a protected text");
  // Here the protection is intact but the JSON inside is a string, so the failure comes from the
  // later conversion to int, with another error type.
  Prefs::SetString(key, SerializationExtensions::Serialize(std::string("fifty")));
  EXPECT_THROW(PlayerPrefController::GetSafeInt(PlayerPrefKey::Diamonds, 50), json::Error);
}

class TarvoTimerTest : public EngineTest {
 protected:
  static int Stored() {
    // The default of -1 keeps "nothing stored" apart from a stored 0.
    return PlayerPrefsExtensions::GetFromPlayerPrefs(TarvoTimer::TIMER_SAVE_KEY, -1);
  }
  void Seconds(double seconds) {
    // Frames of a quarter second add up without rounding error, so four make exactly one second.
    for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) engine_.Frame(0.25);
  }
};

TEST_F(TarvoTimerTest, CountsRealSecondsStoringEveryFiveAndWritingEverySixty) {
  PlayerPrefsExtensions::SetToPlayerPrefs(50, TarvoTimer::TIMER_SAVE_KEY);
  // Writes the setup value out, so that unsaved changes seen later come from the timer alone.
  Prefs::Save();
  TarvoTimer& timer = TarvoTimer::Instance();
  EXPECT_EQ(&TarvoTimer::Instance(), &timer);
  timer.StartTimer();
  EXPECT_EQ(timer.SecondsPast(), 50);
  Seconds(4);
  EXPECT_EQ(timer.SecondsPast(), 54);
  // Four seconds in, the count in memory is ahead of the stored one; the fifth second brings them
  // together at 55.
  EXPECT_EQ(Stored(), 50);
  Seconds(1);
  EXPECT_EQ(Stored(), 55);
  EXPECT_TRUE(engine_.Preferences().HasUnsavedChanges()) << "stored, not written";
  Seconds(5);
  EXPECT_EQ(timer.SecondsPast(), 60);
  // Only ten seconds have passed since the start at 50, so the write depends on the total and not
  // on the running time.
  EXPECT_FALSE(engine_.Preferences().HasUnsavedChanges()) << "written at a multiple of 60";

  engine_.Frame(3);  // one long frame counts one second; the rest follows frame by frame
  EXPECT_EQ(timer.SecondsPast(), 61);
  // Frames of zero length each count one of the two seconds still owed, from 61 to 63.
  engine_.Frame(0);
  engine_.Frame(0);
  EXPECT_EQ(timer.SecondsPast(), 63);

  timer.StopTimer();
  // Stopping stores at once, although 63 is not a multiple of five.
  EXPECT_EQ(Stored(), 63);
  Seconds(2);
  EXPECT_EQ(timer.SecondsPast(), 63);
  timer.ResetTimer();
  EXPECT_EQ(timer.SecondsPast(), 0);
  EXPECT_EQ(Stored(), 0);
}

TEST_F(TarvoTimerTest, PausesCountNothingAndTheFrameAfterAPauseIsSkipped) {
  TarvoTimer& timer = TarvoTimer::Instance();
  timer.StartTimer();
  // First the engine's pause, then the timer's own through SetIsPaused; neither lets the count
  // move.
  engine_.SetPaused(true);
  Seconds(3);
  engine_.SetPaused(false);
  EXPECT_EQ(timer.SecondsPast(), 0);
  timer.SetIsPaused(true);
  EXPECT_EQ(Stored(), 0);
  Seconds(2);
  timer.SetIsPaused(false);
  // This frame lasts a full second and would count if the frame after a pause were not skipped.
  engine_.Frame(1);
  EXPECT_EQ(timer.SecondsPast(), 0) << "the first frame after the pause counts nothing";
  engine_.Frame(1);
  EXPECT_EQ(timer.SecondsPast(), 1);
}

}  // namespace
