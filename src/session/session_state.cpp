#include "session/session_state.h"

namespace corvanel {

namespace {
SessionState& Instance() {
    static SessionState state;
    return state;
}
}  // namespace

SessionState& Session() { return Instance(); }

void ResetSession() { Instance() = SessionState{}; }

}  // namespace corvanel
