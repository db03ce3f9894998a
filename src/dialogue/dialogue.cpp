#include "dialogue/dialogue.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <utility>

#include "dialogue/session.h"

int run_vantorel(std::istream& in, std::ostream& out, std::ostream& err, const RunLimits& limits, LineReader terminal) {
    std::ofstream file("vantorel.out", std::ios::out | std::ios::trunc);
    if (!file) {
        err << "vantorel: cannot create vantorel.out: " << std::strerror(errno) << '\n';
        return EXIT_FILE_ERROR;
    }
    Console con{in, out, file};
    con.limits = limits;
    con.err = &err;
    con.terminal = std::move(terminal);
    Session s{con, {}, {}};
    int status = 0;
    try {
        main_loop(s);
        flush(con);
        return 0;
    } catch (const InputError& e) {
        err << "vantorel: " << e.what() << '\n';
        status = EXIT_BAD_INPUT;
    } catch (const OutputError& e) {
        err << "vantorel: " << e.what() << '\n';
        status = EXIT_FILE_ERROR;
    } catch (const ScratchFileError& e) {
        err << "vantorel: " << e.what() << '\n';
        status = EXIT_FILE_ERROR;
    }
    // Whatever was written before the fault stays on the screen and in the file.
    out.flush();
    file.flush();
    return status;
}
