#pragma once
// IDestroyable: the optional second interface of a panel that the manager destroys each
// time it is hidden (and creates anew from its template at the next opening).
namespace kelvane {

class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    /// Called after the panel's Hide() ended, before the manager destroys its scene object.
    virtual void Destroy() = 0;
};

}  // namespace kelvane
