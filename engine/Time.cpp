/*
 * Passes each call on to the frame clock of the current engine. The engine is looked up again on
 * every call, so nothing here goes stale when another one becomes current.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

double Time::DeltaTime() { return Engine::Current().Clock().DeltaTime(); }
double Time::UnscaledDeltaTime() { return Engine::Current().Clock().UnscaledDeltaTime(); }
double Time::FixedDeltaTime() { return Engine::Current().Clock().FixedDeltaTime(); }
double Time::TimeSinceStart() { return Engine::Current().Clock().Time(); }
// Unscaled, so the time scale leaves it alone; audio sources time their clips with it.
double Time::RealTimeSinceStart() { return Engine::Current().Clock().UnscaledTime(); }
int64_t Time::FrameCount() { return Engine::Current().Clock().FrameCount(); }
double Time::TimeScale() { return Engine::Current().Clock().TimeScale(); }
void Time::SetTimeScale(double scale) { Engine::Current().Clock().SetTimeScale(scale); }
int Time::TargetFrameRate() { return Engine::Current().Clock().TargetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Engine::Current().Clock().SetTargetFrameRate(fps); }

}  // namespace engine
