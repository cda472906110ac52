/*
 * Keeps the mark in a thread-local flag, so each thread starts unmarked and no lock is needed.
 */
#include "tests/support/HelperThreads.h"

namespace {
thread_local bool t_helper = false;
}

void test_support::MarkHelperThread() {
    t_helper = true;
}

bool test_support::OnHelperThread() {
    return t_helper;
}
