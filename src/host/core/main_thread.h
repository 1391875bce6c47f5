#pragma once
// Which thread is the main one: the thread that started the program. Engine objects are made and
// changed on it only; code reached from other threads checks before it touches them.

#include <thread>

namespace host {

std::thread::id MainThreadId();
bool IsMainThread();

}  // namespace host
