#include "dialogue/line_editor.h"

#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// The kinds of answer, each with its own history, and how the history file
// marks them.
constexpr int KINDS = 4;
constexpr const char* KIND_TAGS[KINDS] = {"menu", "number", "numbers", "yesno"};
// Answers kept for recall, of all kinds together.
constexpr size_t KEPT = 1000;

struct LineEditor {
    EditLine* el = nullptr;
    History* history[KINDS] = {};
    std::string prompt;
    std::string history_file;  // "" when there is nowhere to keep it
    // Every kept answer in the order typed, for the history file.
    std::deque<std::pair<int, std::string>> kept;

    ~LineEditor() {
        if (el != nullptr) el_end(el);  // gives the terminal its settings back
        for (History* h : history)
            if (h != nullptr) history_end(h);
    }
};

char* show_prompt(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return static_cast<LineEditor*>(data)->prompt.data();
}

// An answer offered for recall at the prompts of its kind.
void remember(LineEditor& ed, int kind, const std::string& line) {
    HistEvent ev;
    history(ed.history[kind], &ev, H_ENTER, line.c_str());
    ed.kept.emplace_back(kind, line);
    if (ed.kept.size() > KEPT) ed.kept.pop_front();
}

// The history file: one answer a line, "KIND<tab>ANSWER", oldest first.
// Lines of another form (a file of an older release) are passed over.
void load_history(LineEditor& ed) {
    std::ifstream in(ed.history_file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        for (int k = 0; k < KINDS; ++k)
            if (line.compare(0, tab, KIND_TAGS[k]) == 0 && std::string_view(KIND_TAGS[k]).size() == tab)
                remember(ed, k, line.substr(tab + 1));
    }
}

// Written whole after every answer, through a new file renamed over the
// old one, so that a run ended at any moment leaves a whole file.  A file
// that cannot be written costs only the recall in the next run.
void save_history(const LineEditor& ed) {
    const std::string temporary = ed.history_file + "." + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [kind, text] : ed.kept) out << KIND_TAGS[kind] << '\t' << text << '\n';
        if (!out.flush()) return;
    }
    std::rename(temporary.c_str(), ed.history_file.c_str());
}

// One line from the editor, without its line end; false at the end of the
// input (Ctrl-D on an empty line) or when the terminal cannot be read.
// Up and Down go through the earlier answers of the same kind.
bool read_line(LineEditor& ed, const std::string& prompt, AnswerKind kind, std::string& line) {
    const int k = static_cast<int>(kind);
    ed.prompt = prompt;
    el_set(ed.el, EL_HIST, history, ed.history[k]);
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
        remember(ed, k, line);
        // Saved at once: a run ended by Ctrl-C or a closed terminal keeps
        // its answers too.
        if (!ed.history_file.empty()) save_history(ed);
    }
    return true;
}

// The prompt goes to standard output like every other text, and the line
// is read with the terminal's own editing (erase, Ctrl-U, Ctrl-W).
bool read_plain_line(const std::string& prompt, AnswerKind, std::string& line) {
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
    for (History*& h : ed->history) {
        h = history_init();
        if (h == nullptr) return read_plain_line;
        HistEvent ev;
        history(h, &ev, H_SETSIZE, static_cast<int>(KEPT));
        history(h, &ev, H_SETUNIQUE, 1);
    }
    ed->el = el_init(program, stdin, stdout, stderr);
    if (ed->el == nullptr) return read_plain_line;
    // Typed characters beyond ASCII are shown as they are, not as escapes.
    std::setlocale(LC_CTYPE, "");
    ed->history_file = history_path();
    if (!ed->history_file.empty()) load_history(*ed);
    el_set(ed->el, EL_CLIENTDATA, ed.get());
    el_set(ed->el, EL_PROMPT, show_prompt);
    el_set(ed->el, EL_EDITOR, "emacs");
    el_set(ed->el, EL_HIST, history, ed->history[0]);
    el_set(ed->el, EL_SIGNAL, 1);  // Ctrl-C and a resize leave the terminal as it was
    el_source(ed->el, nullptr);    // the user's ~/.editrc, if any
    return [ed](const std::string& prompt, AnswerKind kind, std::string& line) {
        return read_line(*ed, prompt, kind, line);
    };
}
