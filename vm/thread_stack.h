// The machine stacks of green threads and the switch between them.
//
// A Java thread's stack is a pinned byte array of 22000 bytes. From its
// lowest address: the 512-byte reserve (its first 64 bytes hold a canary in
// checked builds), the 12500-byte headroom that native and kernel code
// called from Java may use without limit checks, then the Java frames up to
// the stack top. Heavy natives run on the native stack instead (the native
// bridge). The host thread runs on the VM thread's own C stack.
//
// A switch saves the outgoing thread's machine state (ten words on its
// stack), its native-call state words and its stack-limit words into its
// record and installs the incoming thread's: every thread keeps its own
// native-call state area, so kernel entries may switch threads while a
// register-save record is live. No native method may be running (on the
// native stack) when a thread switches.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"
#include "layout/thread_layout.h"

namespace vylo {

class ThreadStacks {
 public:
  static constexpr uint32_t kStackBytes = root::kRomThreadStackSize;
  static constexpr uint32_t kReserve = 512;
  static constexpr uint32_t kHeadroom = root::kRomNativeHeadroom;
  static constexpr uint32_t kCallStateWords = 512;
  static constexpr uint32_t kCanaryWords = 16;

  // The pinned stack, the thread's native-call state area and the first
  // frame, which enters Scheduler::threadEntry. Throws OutOfMemoryError.
  static void allocate(VMThread* thread);
  // The host record takes the native-call state and limits current now.
  static void adoptCurrentState(VMThread* host);

  // Suspends `from` and runs `to` (its state installed first).
  static void switchContext(VMThread* from, VMThread* to);
  // Checked builds: stops the VM when native code ran below the headroom.
  static void checkCanary(const VMThread* thread);

  // Java code on the host thread: limits below the calling C frame, and
  // back to plain C.
  static void enterJavaFromHost(VMThread* host);
  static void leaveJavaToHost(VMThread* host, uint32_t savedLimit);
};

}  // namespace vylo

extern "C" {
void vylo_switch_context(uint32_t* saveSp, uint32_t newSp);
void vylo_thread_start();
}
