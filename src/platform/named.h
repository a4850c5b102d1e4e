#pragma once
// Gives a widget the object name the tests and the command table find it by.

namespace corvanel {

template <class W, class Name>
W* Named(W* w, const Name& name) {
    w->setObjectName(name);
    return w;
}

}  // namespace corvanel
