#include "host/core/main_thread.h"

namespace host {

namespace {
// Static initialisation runs on the thread that starts the program, before main.
const std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

std::thread::id MainThreadId() { return g_mainThread; }

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

}  // namespace host
