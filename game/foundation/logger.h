#pragma once
// The game's log facade. It writes nothing: lines that matter go to the platform log
// (engine::Log) directly from the code that produces them.
#include <string_view>

namespace kelvane {

class Logger {
public:
    enum class EColorCode {
        CC_White = 0,
        CC_Grey = 1,
        CC_Black = 2,
        CC_Pink = 3,
        CC_Cyan = 4,
        CC_Blue = 5,
        CC_Green = 6,
        CC_Red = 7,
        CC_Yellow = 8,
    };
    static void Log(std::string_view) {}
    static void Log(std::string_view, EColorCode) {}
    static void Warning(std::string_view) {}
    static void Error(std::string_view) {}
};

}  // namespace kelvane
