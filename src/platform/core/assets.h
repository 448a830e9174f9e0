#pragma once
// Named assets (audio clips, meshes, materials, textures, animation clips...). Each kind
// registers how to tell whether a name exists, so scene data that names a missing asset
// fails at load time. Components hold AssetRef<T>; T provides
//   static constexpr const char* kAssetKind = "AudioClip";
//   static T* findAsset(const std::string& name);   // nullptr when unknown

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/registry.h"

namespace aero {

void registerAssetKind(const std::string& kind, std::function<bool(const std::string&)> exists);
bool assetKindKnown(const std::string& kind);
bool assetExists(const std::string& kind, const std::string& name);

// Whether an asset name can be a file name inside its folder under assets/: not empty, not
// absolute, and no ".." or backslash that would lead out of it.
bool usableAsFileName(const std::string& name);

// The folder holding scenes/ and assets/: by default an installed game's share/aerodrome, else
// the source tree the game was built from.
const std::filesystem::path& dataDir();
void setDataDir(const std::filesystem::path& dir);

template <class T>
struct AssetRef {
  AssetRef() = default;
  // Implicit, so code writes {"name"} for a reference as scene data does.
  AssetRef(std::string assetName) : name(std::move(assetName)) {}
  AssetRef(const char* assetName) : name(assetName) {}

  std::string name;  // empty: unset
  // A kind with `static std::uint64_t assetGeneration()` (bumped whenever a name may resolve
  // differently) is looked up once per generation and name; others on every call.
  T* get() const {
    if (name.empty()) return nullptr;
    if constexpr (requires { T::assetGeneration(); }) {
      if (resolvedAt_ != T::assetGeneration() || resolvedName_ != name) {
        resolved_ = T::findAsset(name);
        resolvedAt_ = T::assetGeneration();
        resolvedName_ = name;
      }
      return resolved_;
    } else {
      return T::findAsset(name);
    }
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  // The last lookup (scene data sets `name` only).
  mutable T* resolved_ = nullptr;
  mutable std::uint64_t resolvedAt_ = 0;
  mutable std::string resolvedName_;
};

template <class T>
struct FieldTraits<AssetRef<T>> {
  static FieldType type() { return {FieldKind::AssetRef, T::kAssetKind, {}}; }
  static void read(AssetRef<T>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.name.clear();
      return;
    }
    if (!j.is_string()) throw FieldError(std::string("expected a ") + T::kAssetKind + " name, got " + j.dump());
    std::string name = j.get<std::string>();
    if (!ctx.assetExists(T::kAssetKind, name))
      throw FieldError(std::string("unknown ") + T::kAssetKind + " \"" + name + "\"");
    v.name = std::move(name);
  }
  static Json write(const AssetRef<T>& v) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
};

}  // namespace aero
