/*
 * Holds the program's single state and its replaceable exit handler in function-local statics,
 * built on first use.
 */
#include "upgrade/upgrade_state.h"

#include <QCoreApplication>

#include <utility>

namespace corvanel::upgrade {

namespace {
UpgradeState& Instance() {
    static UpgradeState state;
    return state;
}
std::function<void(int)>& EndHandler() {
    static std::function<void(int)> handler;
    return handler;
}
}  // namespace

UpgradeState& State() { return Instance(); }

// Assigns in place, so references from State() stay valid; the end handler is untouched.
void ResetState() { Instance() = UpgradeState{}; }

void EndUpgradeProgram(int exitCode) {
    if (EndHandler()) EndHandler()(exitCode);
    else QCoreApplication::exit(exitCode);
}

void SetUpgradeEndHandler(std::function<void(int)> handler) { EndHandler() = std::move(handler); }

}  // namespace corvanel::upgrade
