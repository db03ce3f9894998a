#include "dialogue/dialogue.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <utility>

#include "dialogue/output_file.h"
#include "dialogue/session.h"

int run_vantorel(std::istream& in, std::ostream& out, std::ostream& err, const RunLimits& limits, LineReader terminal,
                 const std::string& output_path) {
    OutputFileBuf buffer;
    // A person at a terminal is told where the results of the run before
    // went; a script's standard error keeps to warnings and faults.
    if (!buffer.open(output_path, terminal ? &err : nullptr)) {
        err << "vantorel: cannot create " << output_path << ": " << std::strerror(errno) << '\n';
        return EXIT_FILE_ERROR;
    }
    std::ostream file(&buffer);
    Console con{in, out, file};
    con.limits = limits;
    con.err = &err;
    con.terminal = std::move(terminal);
    con.file_name = output_path;
    con.file_fault = [&buffer] { return buffer.fault(); };
    Session s{con, {}, {}};
    int status = 0;
    try {
        main_loop(s);
        flush(con);
        return 0;
    } catch (const UserLeft&) {
        // Ctrl-D at a terminal: the cursor stands after a prompt, and the
        // shell's prompt is to start on a line of its own.
        out << '\n';
        status = 0;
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
    if (status == 0 && (!out || !file)) {
        err << "vantorel: "
            << (!out                     ? std::string("cannot write to standard output")
                : buffer.fault().empty() ? "cannot write " + output_path
                                         : buffer.fault())
            << '\n';
        return EXIT_FILE_ERROR;
    }
    return status;
}
