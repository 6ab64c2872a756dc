#pragma once
// Asset: the base of plain settings records kept as files under content/assets/ (skins,
// store pages, themes, chest lists). An asset file names its kind:
//   {"kind": "SkinsList", "_skins": [...]}
// and the AssetStore loads it once and shares it.
#include "engine/content/kind_registry.h"

namespace engine {

/// Base of every asset record type; the record declares its fields with Visit(FieldVisitor&).
struct Asset {
    virtual ~Asset() = default;
};

}  // namespace engine

/// Registers an asset record type under its own name as the asset kind. Use once in a .cpp.
#define ENGINE_REGISTER_ASSET(Type) ENGINE_REGISTER_KIND(::engine::Asset, Type, #Type)

/// Registers an asset record type under the given kind name.
#define ENGINE_REGISTER_ASSET_AS(Type, Name) ENGINE_REGISTER_KIND(::engine::Asset, Type, Name)
