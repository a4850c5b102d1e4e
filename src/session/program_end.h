#pragma once
// Ending the program: Exit, a main-window load that cannot go on, the start of the upgrade
// program. Leaves the event loop with the exit code; tests install their own handler to
// see that the program would end.
#include <functional>

namespace corvanel {

void EndProgram(int exitCode = 0);

// The handler in force; an empty one restores the default (leave the event loop).
void SetProgramEndHandler(std::function<void(int exitCode)> handler);

}  // namespace corvanel
