#pragma once
// Everything a test of a window or procedure needs: the scripted dialogs, a fresh
// installation root, cell helpers and the widget drivers.
#include "support/scripted_dialogs.h"
#include "support/test_root.h"
#include "support/widgets.h"
