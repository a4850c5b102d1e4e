#pragma once
// A question whose answer the session keeps: shown through TheDialogs(), its answer code
// stored in Session().Answer as the windows that follow read it.
#include <string>

#include "platform/dialogs.h"

namespace corvanel {

int Ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
        int defaultButton = 1);

}  // namespace corvanel
