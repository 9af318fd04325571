// Natives of the installer's test programs: the process ended on the spot,
// as a power cut would, in the middle of a commit.
#include <signal.h>
#include <unistd.h>

extern "C" {

void vylo_test_CommitFailures_killProcess() { kill(getpid(), SIGKILL); }

}  // extern "C"
