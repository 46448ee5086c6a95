/*
 * Assembles the application context from build constants and a copy of the embedded assets. Failed
 * conversions become ContextFailure exceptions, which the thread body around the entry catches.
 * The slot is filled last, so it stays empty whenever a step throws.
 */
#include "config/app_context.h"

#include <fmt/format.h>

#include "config/capability.h"

namespace qv {

std::span<const std::uint8_t> IconImage::bytes() const {
  if (const auto* borrowed = std::get_if<std::span<const std::uint8_t>>(&rgba)) return *borrowed;
  // This view points into the icon's own vector and must not outlive it.
  return std::get<std::vector<std::uint8_t>>(rgba);
}

void generate_context(std::optional<AppContext>& slot, const EmbeddedAssetSet& assets) {
  auto config = build_app_config();
  if (!config) throw ContextFailure(config.error());

  // On the heap the copy keeps its address when the context is moved out of the slot.
  auto asset_copy = std::make_unique<EmbeddedAssetSet>(assets);

  PackageMetadata package;
  package.name = std::string(PRODUCT_NAME);
  auto version = parse_semantic_version(PRODUCT_VERSION);
  if (!version) throw ContextFailure(version.error());
  package.version = std::move(*version);
  package.package_name = PACKAGE_NAME;

  PermissionCatalogue catalogue = build_permission_catalogue();
  auto grants = build_capability_grants();
  if (!grants) throw ContextFailure(fmt::format("window pattern: {}", grants.error()));
  AuthorityRecords records;
  records.grants = std::move(*grants);
  CommandAuthority authority(std::move(catalogue), std::move(records));

  // Designated initialisers must follow the member order of AppContext.
  slot.emplace(AppContext{
      .config = std::move(*config),
      .package = std::move(package),
      .app_icon = std::nullopt,
      .window_icon = DEFAULT_WINDOW_ICON,
      .authority = std::move(authority),
      .assets = std::move(asset_copy),
      .global_scripts = std::nullopt,
  });
}

void context_thread_entry(std::optional<AppContext>& slot, const EmbeddedAssetSet& assets) {
  generate_context(slot, assets);
}

}  // namespace qv
