#pragma once

class TestGameStarter;

// The retry screen's "Watch replay": the run that just ended, in the replay viewer, and back to
// its result afterwards.
namespace content::runscreen {

// Opens the viewer on the last run that ended (a toast when there is none).
void WatchLastRun();
// The run scene being built shows the watched run's result instead of beginning a run, when it
// is where the viewer was opened from.
void ShowResultOnReturn(TestGameStarter& starter);

}  // namespace content::runscreen
