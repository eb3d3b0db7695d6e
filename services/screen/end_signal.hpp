#pragma once
// Ending the program in an orderly way on SIGINT, SIGTERM and SIGHUP (the terminal closed):
// the signal only notes that the program is to end; the key wait sees it and throws
// ProgramExit, so that everything on the stack unwinds (an add in progress takes its
// placeholder record away, files are closed, the terminal is restored) before main() returns.
// A second such signal before the program has ended ends it at once, as a stuck unwinding
// must not keep it alive.
namespace zor::screen {

// Installs the handlers. beforeDying runs (in the handler) when a second signal ends the
// program at once; it restores what it can, with async-signal-safe calls only.
void catchEndSignals(void (*beforeDying)());

// The ending signal received so far; 0 when none.
int endSignal();

// Throws ProgramExit with the status 128 + signal once an ending signal has come.
void endIfSignalled();

}  // namespace zor::screen
