#pragma once

// Ctrl-C during an analysis sweep at a terminal: the first one asks the
// sweep to stop after the row in hand, so that the dialogue and its design
// stay; a second within two seconds of the first ends the run as Ctrl-C
// anywhere else does (killed by SIGINT).  Only one may be active at a time.
class SweepInterrupt {
   public:
    // Takes over SIGINT while it lives, when active (a person at a
    // terminal); otherwise changes nothing and is never requested.
    explicit SweepInterrupt(bool active);
    ~SweepInterrupt();
    SweepInterrupt(const SweepInterrupt&) = delete;
    SweepInterrupt& operator=(const SweepInterrupt&) = delete;

    // Whether Ctrl-C was pressed since it began.
    bool requested() const;

   private:
    bool active_;
};
