/*
 * Routes a request to end the program to the installed handler, kept in a function-local static,
 * or to QCoreApplication::exit while that is empty.
 */
#include "session/program_end.h"

#include <QCoreApplication>

namespace corvanel {

namespace {
std::function<void(int)>& Handler() {
    static std::function<void(int)> handler;
    return handler;
}
}  // namespace

void EndProgram(int exitCode) {
    if (Handler()) Handler()(exitCode);
    else QCoreApplication::exit(exitCode);
}

void SetProgramEndHandler(std::function<void(int)> handler) { Handler() = std::move(handler); }

}  // namespace corvanel
