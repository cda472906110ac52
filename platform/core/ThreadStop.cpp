/*
 * Keeps one stop flag per thread, held by shared pointer so that another thread can set it while
 * this one polls.
 */
#include "platform/core/ThreadStop.h"

namespace {
thread_local ThreadStop::Flag t_flag;
}

void ThreadStop::BindToThisThread(Flag flag) {
    t_flag = std::move(flag);
}

ThreadStop::Flag ThreadStop::OfThisThread() {
    return t_flag;
}

bool ThreadStop::Requested() {
    return t_flag && t_flag->load(std::memory_order_acquire);
}
