#pragma once
// Facts about the device the game runs on.

namespace engine {

class DeviceInfo {
public:
    /// The operating system's API level (a phone's system version number). On desktop it
    /// is a setting (--api-level N); the default stands for a current phone.
    static int ApiLevel() { return s_apiLevel; }
    static void SetApiLevel(int level) { s_apiLevel = level; }

private:
    static inline int s_apiLevel = 33;
};

}  // namespace engine
