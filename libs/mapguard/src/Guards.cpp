// The guarded ranges live in a fixed table of atomics, so the handler reads it without a lock
// and without allocating. Each slot carries a sequence number, odd while its range is being
// written: the handler passes over a slot it cannot read whole. A fault never comes from such
// a slot, since a range is written before any thread touches it and freed after the last one.
#include "Guards.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace arcwell::guards {

namespace {

constexpr int kSlots = 128;

struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<std::uint32_t> sequence{0};  // odd while begin, end and protection change
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};      // begin == end: free
    std::atomic<int> protection{0};
    std::atomic<bool> cut{false};
};

Slot slots[kSlots];
struct sigaction previous;
std::once_flag installed;

std::uintptr_t PageSize() {
    static const std::uintptr_t size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Writes a slot's range between two steps of its sequence.
void Write(Slot& slot, std::uintptr_t begin, std::uintptr_t end, int protection) {
    slot.sequence.fetch_add(1);
    slot.begin.store(begin);
    slot.end.store(end);
    slot.protection.store(protection);
    slot.cut.store(false);
    slot.sequence.fetch_add(1);
}

// Maps zero pages over the guarded range holding address, from its page to the range's end,
// and marks the range cut. Answers false when no range holds it.
bool Mend(std::uintptr_t address) {
    for (Slot& slot : slots) {
        const std::uint32_t before = slot.sequence.load();
        if (before & 1) continue;
        const std::uintptr_t begin = slot.begin.load(), end = slot.end.load();
        const int protection = slot.protection.load();
        if (slot.sequence.load() != before || address < begin || address >= end) continue;
        const std::uintptr_t from = address / PageSize() * PageSize();
        void* zeros = mmap(reinterpret_cast<void*>(from), end - from, protection,
                           MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (zeros == MAP_FAILED) return false;
        slot.cut.store(true);
        return true;
    }
    return false;
}

// What the action found before would have done with a fault that no range holds.
void Forward(int signal, siginfo_t* info, void* context) {
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    const bool fault = info->si_code > 0;  // raised by the kernel, not sent
    if (previous.sa_handler == SIG_IGN && !fault) return;
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
        // A memory fault cannot be ignored: with the default back, the faulting access runs
        // again on return and kills; a sent signal is raised again to the same end.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
        if (!fault) raise(signal);
        return;
    }
    previous.sa_handler(signal);
}

void OnBus(int signal, siginfo_t* info, void* context) {
    const int saved = errno;
    const bool mended = info->si_code > 0 && Mend(reinterpret_cast<std::uintptr_t>(info->si_addr));
    errno = saved;
    if (!mended) Forward(signal, info, context);
}

void Install() {
    sigaction(SIGBUS, nullptr, &previous);
    struct sigaction action = {};
    action.sa_sigaction = OnBus;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}

}  // namespace

int Add(std::uintptr_t begin, std::uintptr_t end, int protection) {
    std::call_once(installed, Install);
    PageSize();  // read once here, never first in the handler
    for (int i = 0; i < kSlots; ++i) {
        bool free = false;
        if (!slots[i].taken.compare_exchange_strong(free, true)) continue;
        Write(slots[i], begin, end, protection);
        return i;
    }
    return -1;
}

void Remove(int slot) {
    Write(slots[slot], 0, 0, 0);
    slots[slot].taken.store(false);
}

bool Cut(int slot) { return slots[slot].cut.load(); }

}  // namespace arcwell::guards
