// SIGINT and SIGTERM end the process as closing its window does once the
// VM thread runs: the run ends, players close and the output files are
// completed. Before that the process ends at once, as the signal's default
// action does. Once the run has ended in order, the process still ends by
// the signal, so a shell sees it interrupted (a loop over runs stops at
// Ctrl-C) rather than a run that succeeded. No handler runs: the signals stay blocked in every thread
// and one thread takes them with sigwait, where it may ask the run loop to
// end.
#pragma once

namespace vylo::host {

// The process entry, before any other thread starts: threads inherit the block.
void watchStopSignals();
// From here on a stop signal asks the run loop to end.
void stopSignalsEndTheRun();
// After the run: when a stop signal ended it, ends the process by that signal.
void endAsSignalled();

}  // namespace vylo::host
