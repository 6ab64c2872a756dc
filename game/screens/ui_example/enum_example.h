#pragma once
// EnumExample: the identifiers of the example panels; any int enumeration can key panels.
namespace kelvane::UIExample {

/// Example panel identifiers.
enum class EnumExample { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6, H = 7 };

}  // namespace kelvane::UIExample
