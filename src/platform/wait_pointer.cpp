/*
 * Pushes Qt's wait cursor on construction and pops it on destruction, so nesting works.
 */
#include "platform/wait_pointer.h"

#include <QApplication>

namespace corvanel {

WaitPointer::WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitPointer::~WaitPointer() { QApplication::restoreOverrideCursor(); }

}  // namespace corvanel
