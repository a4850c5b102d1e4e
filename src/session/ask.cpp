/*
 * Puts a question through the dialogs, then records the converted answer in the session and
 * returns the raw code.
 */
#include "session/ask.h"

#include "session/session_state.h"

namespace corvanel {

int Ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
        int defaultButton) {
    const int answer = TheDialogs().Msg(text, title, buttons, icon, defaultButton);
    Session().Answer = AsAnswer(answer);
    return answer;
}

}  // namespace corvanel
