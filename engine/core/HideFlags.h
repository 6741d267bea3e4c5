#pragma once
// Marks on things made at run time: whether a scene save skips them and whether the release of
// unreferenced assets (before every scene load) leaves them alone. Their owner destroys them.

namespace zel::engine {

enum class HideFlags : unsigned {
    None = 0,
    DontSave = 1,
    DontUnloadUnusedAsset = 2,
    DontSaveAndUnload = DontSave | DontUnloadUnusedAsset,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) { return static_cast<HideFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b)); }
constexpr HideFlags operator&(HideFlags a, HideFlags b) { return static_cast<HideFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b)); }
// Whether every bit of `flag` is set in `flags`.
constexpr bool HasFlag(HideFlags flags, HideFlags flag) { return (flags & flag) == flag; }

}  // namespace zel::engine
