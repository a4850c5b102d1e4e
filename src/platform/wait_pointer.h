#pragma once
// The hourglass while a WaitPointer lives, put back on every way out of its scope.
namespace corvanel {

class WaitPointer {
public:
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace corvanel
