/*
 * Keeps one table from type name and method name to a plain function, and runs authored calls
 * through it. The registration macros fill the table during static initialisation. Invoke looks up
 * each live target by its TypeName(), then raises the code listeners.
 */
#include "engine/content/persistent_event.h"

#include <map>

#include "engine/core/log.h"

namespace engine {

namespace {
// The map is function-local so that it exists at the first registration, whichever .cpp file is
// initialised first.
std::map<std::string, std::map<std::string, MethodRegistry::Invoker>>& Methods() {
    static std::map<std::string, std::map<std::string, MethodRegistry::Invoker>> m;
    return m;
}
}  // namespace

bool MethodRegistry::Register(const char* typeName, const char* method, Invoker invoker) {
    // A second registration of the same pair replaces the first. The constant true only gives the
    // macros a value to initialise their static with.
    Methods()[typeName][method] = invoker;
    return true;
}

MethodRegistry::Invoker MethodRegistry::Find(const Component& target, const std::string& method) {
    auto t = Methods().find(target.TypeName());
    if (t == Methods().end()) return nullptr;
    auto m = t->second.find(method);
    return m == t->second.end() ? nullptr : m->second;
}

std::vector<std::string> MethodRegistry::MethodsOf(const std::string& typeName) {
    std::vector<std::string> out;
    auto t = Methods().find(typeName);
    if (t != Methods().end())
        for (auto& [name, fn] : t->second) out.push_back(name);
    return out;
}

void PersistentEvent::Invoke() {
    // Copy: a call may change this event's owner (for example destroy it).
    std::vector<PersistentCall> calls = _calls;
    for (auto& call : calls) {
        Component* target = call.target.Get();
        if (!target) continue;  // destroyed or never set: nothing to call
        if (auto fn = MethodRegistry::Find(*target, call.method)) {
            fn(*target);
        } else {
            Log::Error(std::string("no method \"") + call.method + "\" on " + target->TypeName() +
                       " of object \"" + target->Name() + "\"");
        }
    }
    _runtime.Raise();
}

}  // namespace engine
