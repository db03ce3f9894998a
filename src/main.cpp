#include <csignal>
#include <iostream>

#include "dialogue/dialogue.h"

int main() {
    // A reader that closes the pipe early must not kill the run before
    // vantorel.out is complete; the write error is reported instead.
    std::signal(SIGPIPE, SIG_IGN);
    return run_vantorel(std::cin, std::cout, std::cerr);
}
