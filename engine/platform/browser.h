#pragma once
// Opening an address in the system browser.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Browser {
public:
    /// Opens the address in the system browser. Only http and https addresses are opened;
    /// anything else is refused and logged, so content cannot start other programs.
    /// Returns true when the request was handed on.
    static bool OpenURL(const std::string& url);
    /// Records addresses instead of opening them (tests, headless runs).
    static void UseRecording();
    /// Back to the system browser.
    static void UseSystem();
    static const std::vector<std::string>& Opened();
};

}  // namespace engine
