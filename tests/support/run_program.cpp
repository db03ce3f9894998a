/*
 * Runs a built program through the shell in a given directory. run_program writes the input to
 * input.txt, builds one command line that enters the directory, runs any setup, sends output and
 * errors to files and writes the exit status to status.txt, then reads those three files back.
 */
#include "run_program.h"

#include <sys/wait.h>

#include <cstdlib>

#include "files.h"

std::string shell_quoted(const std::filesystem::path& path) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
    // "'" + s + "'".
    std::string q(1, '\'');
    q += path.string();
    q += '\'';
    return q;
}

int run_shell(const std::string& command) {
    const int rc = std::system(command.c_str());
    // A process ended by a signal gives -1 instead of an exit code.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

ProgramResult run_program(const std::filesystem::path& dir, const ProgramRun& run) {
    write_file(dir / "input.txt", run.input);
    std::string cmd = "cd " + shell_quoted(dir) + " && ";
    if (!run.setup.empty()) cmd += run.setup + " && ";
    // The program's own status, also when its output goes into a pipe.
    const std::string program = shell_quoted(run.program) + (run.args.empty() ? "" : " " + run.args);
    // With a pipe, the status is echoed inside the braces, so $? is the program's and not the pipe
    // reader's.
    if (run.pipe_to.empty())
        cmd += program + " < input.txt > " + shell_quoted(run.out_file) + " 2> " + shell_quoted(run.err_file) +
               "; echo $? > status.txt";
    else
        cmd += "{ " + program + " < input.txt 2> " + shell_quoted(run.err_file) + "; echo $? > status.txt; } | " +
               run.pipe_to + " > " + shell_quoted(run.out_file);
    run_shell(cmd);

    ProgramResult r;
    const std::string status = read_file(dir / "status.txt");
    // No status.txt, or an empty one, means the command never reached the echo, so the status
    // stays -1.
    r.status = status.empty() ? -1 : std::atoi(status.c_str());
    r.out = read_file(dir / run.out_file);
    r.err = read_file(dir / run.err_file);
    return r;
}
