/*
 * Turns memory faults of compiled code into calls of kernel trap entries by editing the register
 * context that the signal handler returns to. The faulting instruction picks the trap if it is a
 * marker; otherwise a low fault address means a null reference.
 */
#include "vm/trap_faults.h"

#include <signal.h>
#include <ucontext.h>

#include <cstring>

extern "C" {
extern const uint8_t vylo_rom[];
extern const uint8_t vylo_rom_code_end[];  // the ROM's methods end there
}

namespace vylo {

namespace {

const uint32_t* entries = nullptr;
uint32_t taken = 0;
bool installed = false;

// The handler runs on a stack of its own: the fault may be a stack's end.
alignas(8) uint8_t handlerStack[16 * 1024];

void onFault(int, siginfo_t* info, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  uint32_t address = reinterpret_cast<uint32_t>(info->si_addr);
  uint32_t pc = uc->uc_mcontext.arm_pc;
  if (entries != nullptr && TrapFaults::inCompiledCode(pc)) {
    uint32_t word = *reinterpret_cast<const uint32_t*>(pc);
    int k = fault::markedTrap(word);
    uint32_t trap = 0;
    // Markers are tested first: they load from address 0, which would also pass the null test
    // below.
    if (k >= 0) {
      trap = entries[static_cast<int>(fault::kTraps[k])];
    } else if (address < static_cast<uint32_t>(fault::kNullReach)) {
      trap = entries[static_cast<int>(KernelEntry::NullPointerTrap)];
    }
    if (trap != 0) {
      taken++;
      // Mimics a BL at the faulting load: a fault at 0x8000 enters the trap with lr = 0x8004.
      uc->uc_mcontext.arm_lr = pc + 4;
      uc->uc_mcontext.arm_pc = trap;
      return;
    }
  }
  // Not a left-out test: the access runs again and takes the default action.
  signal(SIGSEGV, SIG_DFL);
}

}  // namespace

bool TrapFaults::inCompiledCode(uint32_t pc) {
  // Both ranges exclude their end address.
  return (pc >= reinterpret_cast<uint32_t>(vylo_rom) && pc < reinterpret_cast<uint32_t>(vylo_rom_code_end)) ||
         (pc >= vylo_code_arena_start && pc < vylo_code_arena_end);
}

void TrapFaults::install(const uint32_t* table) {
  // Set before the early return so that later calls still replace the table. Only the pointer is
  // kept, so the table must outlive its use by the handler.
  entries = table;
  if (installed) return;
  installed = true;
  stack_t alternate;
  std::memset(&alternate, 0, sizeof alternate);
  alternate.ss_sp = handlerStack;
  alternate.ss_size = sizeof handlerStack;
  sigaltstack(&alternate, nullptr);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = onFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
}

uint32_t TrapFaults::trapsTaken() { return taken; }

}  // namespace vylo
