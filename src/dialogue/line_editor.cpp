#include "dialogue/line_editor.h"

#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

struct LineEditor {
    EditLine* el = nullptr;
    History* history = nullptr;
    std::string prompt;
    std::string history_file;  // "" when there is nowhere to keep it

    ~LineEditor() {
        if (el != nullptr) el_end(el);  // gives the terminal its settings back
        if (history != nullptr) history_end(history);
    }
};

char* show_prompt(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return static_cast<LineEditor*>(data)->prompt.data();
}

// One line from the editor, without its line end; false at the end of the
// input (Ctrl-D on an empty line) or when the terminal cannot be read.
bool read_line(LineEditor& ed, const std::string& prompt, std::string& line) {
    ed.prompt = prompt;
    for (;;) {
        int count = 0;
        const char* text = el_gets(ed.el, &count);
        if (text == nullptr && count < 0 && errno == EINTR) continue;  // a signal such as a resize
        if (text == nullptr || count <= 0) return false;
        line.assign(text, static_cast<size_t>(count));
        break;
    }
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.find_first_not_of(" \t,") != std::string::npos) {
        HistEvent ev;
        history(ed.history, &ev, H_ENTER, line.c_str());
        // Saved at once: a run ended by Ctrl-C or a closed terminal keeps
        // its answers too.  A file that cannot be written costs only the
        // recall in the next run.
        if (!ed.history_file.empty()) history(ed.history, &ev, H_SAVE, ed.history_file.c_str());
    }
    return true;
}

// The prompt goes to standard output like every other text, and the line
// is read with the terminal's own editing (erase, Ctrl-U, Ctrl-W).
bool read_plain_line(const std::string& prompt, std::string& line) {
    std::cout << prompt << std::flush;
    return static_cast<bool>(std::getline(std::cin, line));
}

// Where the answers of earlier runs are kept: $XDG_STATE_HOME/vantorel/history,
// or ~/.local/state/vantorel/history; the folder is made when missing.
// "" when neither variable is set or the folder cannot be made.
std::string history_path() {
    std::filesystem::path dir;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (state != nullptr && *state == '/')
        dir = state;
    else if (home != nullptr && *home != '\0')
        dir = std::filesystem::path(home) / ".local" / "state";
    else
        return "";
    dir /= "vantorel";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "";
    return (dir / "history").string();
}

}  // namespace

LineReader terminal_line_reader(const char* program) {
    // libedit cannot draw on a screen that is a pipe (vantorel | tee log).
    if (!isatty(STDOUT_FILENO)) return read_plain_line;
    auto ed = std::make_shared<LineEditor>();
    ed->history = history_init();
    ed->el = el_init(program, stdin, stdout, stderr);
    if (ed->history == nullptr || ed->el == nullptr) return read_plain_line;
    // Typed characters beyond ASCII are shown as they are, not as escapes.
    std::setlocale(LC_CTYPE, "");
    HistEvent ev;
    history(ed->history, &ev, H_SETSIZE, 1000);
    history(ed->history, &ev, H_SETUNIQUE, 1);
    ed->history_file = history_path();
    if (!ed->history_file.empty()) history(ed->history, &ev, H_LOAD, ed->history_file.c_str());
    el_set(ed->el, EL_CLIENTDATA, ed.get());
    el_set(ed->el, EL_PROMPT, show_prompt);
    el_set(ed->el, EL_EDITOR, "emacs");
    el_set(ed->el, EL_HIST, history, ed->history);
    el_set(ed->el, EL_SIGNAL, 1);  // Ctrl-C and a resize leave the terminal as it was
    el_source(ed->el, nullptr);    // the user's ~/.editrc, if any
    return [ed](const std::string& prompt, std::string& line) { return read_line(*ed, prompt, line); };
}
