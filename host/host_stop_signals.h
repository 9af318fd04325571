// SIGINT and SIGTERM end the process as closing its window does once the
// VM thread runs: the run ends, players close and the output files are
// completed. Before that the process ends at once, as the signal's default
// action does. No handler runs: the signals stay blocked in every thread
// and one thread takes them with sigwait, where it may ask the run loop to
// end.
#pragma once

namespace vylo::host {

// The process entry, before any other thread starts: threads inherit the block.
void watchStopSignals();
// From here on a stop signal asks the run loop to end.
void stopSignalsEndTheRun();

}  // namespace vylo::host
