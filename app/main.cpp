/*
 * Prints one status line and exits with success, opening no window.
 */
#include <cstdio>

int main() {
    std::puts("pironea: the address probe is built; the window comes with the desktop shell.");
    return 0;
}
