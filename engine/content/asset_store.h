#pragma once
// AssetStore: plain settings records (skins, store pages, themes, chest lists) loaded from
// content/assets/<path>.json, once, and shared. An asset file is an object naming the
// registered asset kind (ENGINE_REGISTER_ASSET) with its fields:
//   {"kind": "SkinsList", "_skins": ["assets/skins/red", "assets/skins/blue"]}
// Assets hold no objects, so they have no object references; template and asset paths are fine.
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/asset.h"
#include "engine/content/content_error.h"
#include "engine/content/field_visitor.h"

namespace engine {

class AssetStore {
public:
    /// The asset at path ("assets/skins/red", the leading "assets/" optional), loaded on
    /// first use; nullptr when it does not load (the one error is logged on the first try).
    static Asset* Load(const std::string& path);
    /// The asset at path as a T; nullptr when missing or of another kind (logged once).
    template <typename T>
    static T* Get(const std::string& path) {
        return AssetRef<T>{path}.Get();
    }
    /// True when the asset at path is loaded.
    static bool IsLoaded(const std::string& path);
    /// Forgets every asset (pointers to them dangle) and every failed load.
    static void Clear();

    /// Builds an asset from file text, uncached; nullptr with err on bad content. `file` is
    /// shown in errors.
    static std::unique_ptr<Asset> Build(std::string_view text, const std::string& file,
                                        ContentError& err);
};

}  // namespace engine
