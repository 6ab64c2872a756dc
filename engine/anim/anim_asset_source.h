#pragma once
// AnimAssetSource: how animation components turn an asset path into loaded data.
//
// The resource store installs one loader per asset type at start-up (tests install their
// own); with none installed every path reads as missing. Loaded assets are expected to live
// for the rest of the run, as the store keeps them cached.
#include <functional>
#include <string>

namespace engine {

template <typename T>
class AnimAssetSource {
public:
    /// Returns the asset at the path, or nullptr when it does not load.
    using Loader = std::function<const T*(const std::string& path)>;

    /// Installs the loader; an empty function removes it.
    static void SetLoader(Loader loader) { Slot() = std::move(loader); }
    /// The asset at the path; nullptr when the path is empty, nothing is installed or the
    /// asset does not load.
    static const T* Load(const std::string& path) {
        if (path.empty() || !Slot()) return nullptr;
        return Slot()(path);
    }

private:
    static Loader& Slot() {
        static Loader loader;
        return loader;
    }
};

}  // namespace engine
