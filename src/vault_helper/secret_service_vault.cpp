/*
 * Carries out the vault's operations as blocking libsecret calls on one service connection and
 * turns each GError into a VaultError. Two kinds of entry pass through the same interface: a
 * StoredEntry wraps an item a search found, a NewEntry holds a credential the service does not
 * have yet. The casts between them are unchecked, so add must get what create_credential returned,
 * and the other operations what a search returned. Searches bring items without their secrets, so
 * password has something to read only after retrieve_password has loaded it.
 */
#include "vault_helper/secret_service_vault.h"

#include <fmt/format.h>
#include <gio/gio.h>
#include <libsecret/secret.h>

#include <string>
#include <utility>

#include "common/glib_ptr.h"

namespace qv {

// SecretValue is reference-counted but not a GObject, so GPtr needs its own way to release it.
template <>
struct GRelease<SecretValue> {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};

namespace {

// SECRET_SCHEMA_NONE makes searches match the schema's name too, so items of another schema with
// equal attributes are not found. The entry with the null name ends the attribute list.
const SecretSchema kCredentialSchema = {
    CREDENTIAL_SCHEMA_NAME,
    SECRET_SCHEMA_NONE,
    {
        {CREDENTIAL_RESOURCE_ATTRIBUTE, SECRET_SCHEMA_ATTRIBUTE_STRING},
        {CREDENTIAL_USERNAME_ATTRIBUTE, SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};

using AttributesPtr = GPtr<GHashTable>;
using ValuePtr = GPtr<SecretValue>;

// Takes ownership of a GError and turns it into the vault's error.
VaultError take_error(GError* raw_error) {
  // The owner frees the GError on return, so the message is copied out first. A null error gives
  // an empty message and code 0.
  const GPtr<GError> error(raw_error);
  VaultError out;
  if (error) {
    out.message = error->message ? error->message : "";
    // The error's domain is dropped here, so equal codes from different domains look alike
    // afterwards. G_IO_ERROR_PERMISSION_DENIED, 14, is later shown as 0x0000000E.
    out.code = static_cast<std::uint32_t>(error->code);
  }
  return out;
}

// A failure the service reports without an error of its own: its GIO code, no message.
VaultError code_only(GIOErrorEnum code) { return VaultError{{}, static_cast<std::uint32_t>(code)}; }

// The attribute table only points at the strings, which outlive every call it is passed to.
AttributesPtr make_attributes(const std::string& resource, const std::string* user_name) {
  // No destroy functions are given, so releasing the table leaves its keys and values alone.
  AttributesPtr table(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(table.get(), const_cast<char*>(CREDENTIAL_RESOURCE_ATTRIBUTE),
                      const_cast<char*>(resource.c_str()));
  // Without a user name the table matches each entry under the resource.
  if (user_name) {
    g_hash_table_insert(table.get(), const_cast<char*>(CREDENTIAL_USERNAME_ATTRIBUTE),
                        const_cast<char*>(user_name->c_str()));
  }
  return table;
}

// An item found in the service.
class StoredEntry final : public VaultEntry {
 public:
  // Takes over the caller's reference to the item and adds none of its own.
  explicit StoredEntry(SecretItem* item) : item_(item) {}
  SecretItem* item() const { return item_.get(); }

 private:
  GPtr<SecretItem> item_;
};

// A credential prepared for adding: its attributes and its secret as the service will keep it.
class NewEntry final : public VaultEntry {
 public:
  NewEntry(std::string_view resource, std::string_view user_name, std::string_view password)
      : resource_(resource),
        user_name_(user_name),
        label_(fmt::format("{} ({})", resource_, user_name_)),
        value_(secret_value_new(password.data(), static_cast<gssize>(password.size()),
                                "text/plain")) {}

  const std::string& resource() const { return resource_; }
  const std::string& user_name() const { return user_name_; }
  const std::string& label() const { return label_; }
  SecretValue* value() const { return value_.get(); }

 private:
  // Members are initialised in this order, and label_ is formatted from the two before it: "site"
  // and "ana" give "site (ana)".
  std::string resource_;
  std::string user_name_;
  std::string label_;
  ValuePtr value_;
};

// Collects the items of a search result, taking over the references the list held.
std::vector<std::unique_ptr<VaultEntry>> take_items(GList* items) {
  // A null list gives an empty vector, so this can also run after a failed search. A node without
  // data keeps its place as a null element.
  std::vector<std::unique_ptr<VaultEntry>> entries;
  for (GList* node = items; node; node = node->next) {
    entries.push_back(node->data ? std::make_unique<StoredEntry>(SECRET_ITEM(node->data))
                                 : nullptr);
  }
  // Frees only the links; the items now belong to the entries.
  g_list_free(items);
  return entries;
}

class SecretServiceVault final : public Vault {
 public:
  explicit SecretServiceVault(SecretService* service) : service_(service) {}

  VaultResult<std::unique_ptr<VaultEntry>> retrieve(std::string_view resource,
                                                    std::string_view user_name) override {
    // The views need not end in a NUL, and the table needs C strings that live through the search.
    const std::string resource_text(resource);
    const std::string user_text(user_name);
    auto attributes = make_attributes(resource_text, &user_text);
    GError* error = nullptr;
    // Without SECRET_SEARCH_ALL the service's first match is enough, and without the unlock and
    // load flags no prompt appears and no secret is fetched.
    GList* items = secret_service_search_sync(service_.get(), &kCredentialSchema, attributes.get(),
                                              SECRET_SEARCH_NONE, nullptr, &error);
    // Taken before the error is looked at, so that returned references are released on the failing
    // path too.
    auto entries = take_items(items);
    if (error) return tl::unexpected(take_error(error));
    if (entries.empty()) return std::unique_ptr<VaultEntry>();
    return std::move(entries.front());
  }

  VaultResult<void> retrieve_password(VaultEntry& entry) override {
    SecretItem* item = stored(entry);
    GError* error = nullptr;
    if (secret_item_get_locked(item)) {
      // This list only borrows the item, while the unlocked list below holds references of its
      // own; hence the two ways of freeing them.
      GList* objects = g_list_append(nullptr, item);
      GList* unlocked = nullptr;
      secret_service_unlock_sync(service_.get(), objects, nullptr, &unlocked, &error);
      g_list_free(objects);
      // Noted before the list is freed, since the pointer means nothing afterwards.
      const bool released = unlocked != nullptr;
      g_list_free_full(unlocked, g_object_unref);
      if (error) return tl::unexpected(take_error(error));
      // A dismissed unlock prompt is no error to the service, but the item stays locked.
      if (!released) return tl::unexpected(code_only(G_IO_ERROR_PERMISSION_DENIED));
    }
    // The secret is kept inside the item, where password picks it up without another call to the
    // service.
    if (!secret_item_load_secret_sync(item, nullptr, &error)) {
      return tl::unexpected(take_error(error));
    }
    return {};
  }

  VaultResult<std::string> password(VaultEntry& entry) override {
    ValuePtr value(secret_item_get_secret(stored(entry)));
    // The service leaves the secret out when the item went away after it was found.
    if (!value) return tl::unexpected(code_only(G_IO_ERROR_NOT_FOUND));
    gsize length = 0;
    // The bytes belong to the value, so they are copied before it is released; the explicit length
    // keeps any NUL bytes inside the secret.
    const gchar* bytes = secret_value_get(value.get(), &length);
    return std::string(bytes, length);
  }

  VaultResult<void> remove(VaultEntry& entry) override {
    GError* error = nullptr;
    if (!secret_item_delete_sync(stored(entry), nullptr, &error)) {
      // The service no longer knows the item's object: another run deleted it after we found it.
      const bool gone = error != nullptr && error->domain == G_DBUS_ERROR &&
                        (error->code == G_DBUS_ERROR_UNKNOWN_METHOD ||
                         error->code == G_DBUS_ERROR_UNKNOWN_OBJECT ||
                         error->code == G_DBUS_ERROR_UNKNOWN_INTERFACE);
      // The test above has to come first: take_error frees the error and forgets its domain.
      VaultError failure = take_error(error);
      failure.gone = gone;
      return tl::unexpected(std::move(failure));
    }
    return {};
  }

  VaultResult<std::unique_ptr<VaultEntry>> create_credential(std::string_view resource,
                                                             std::string_view user_name,
                                                             std::string_view password) override {
    // Nothing reaches the service until add, so this step cannot report a vault failure.
    return std::make_unique<NewEntry>(resource, user_name, password);
  }

  VaultResult<void> add(VaultEntry& entry) override {
    auto& credential = static_cast<NewEntry&>(entry);
    auto attributes = make_attributes(credential.resource(), &credential.user_name());
    GError* error = nullptr;
    // Storing replaces an item with the same attributes, so two runs that interleave still
    // leave one entry.
    if (!secret_service_store_sync(service_.get(), &kCredentialSchema, attributes.get(),
                                   SECRET_COLLECTION_DEFAULT, credential.label().c_str(),
                                   credential.value(), nullptr, &error)) {
      return tl::unexpected(take_error(error));
    }
    return {};
  }

  VaultResult<std::vector<std::unique_ptr<VaultEntry>>> find_all_by_resource(
      std::string_view resource) override {
    const std::string resource_text(resource);
    auto attributes = make_attributes(resource_text, nullptr);
    GError* error = nullptr;
    // Locked items are listed as well, without a prompt, because user_name reads attributes and
    // not secrets.
    GList* items = secret_service_search_sync(service_.get(), &kCredentialSchema, attributes.get(),
                                              SECRET_SEARCH_ALL, nullptr, &error);
    auto entries = take_items(items);
    if (error) return tl::unexpected(take_error(error));
    return entries;
  }

  VaultResult<std::string> user_name(VaultEntry& entry) override {
    // The name points into this table, so it is copied before the table goes.
    AttributesPtr attributes(secret_item_get_attributes(stored(entry)));
    const auto* name = attributes ? static_cast<const char*>(g_hash_table_lookup(
                                        attributes.get(), CREDENTIAL_USERNAME_ATTRIBUTE))
                                  : nullptr;
    if (!name) return tl::unexpected(code_only(G_IO_ERROR_NOT_FOUND));
    return std::string(name);
  }

 private:
  static SecretItem* stored(VaultEntry& entry) { return static_cast<StoredEntry&>(entry).item(); }

  GPtr<SecretService> service_;
};

}  // namespace

VaultResult<std::unique_ptr<Vault>> open_secret_service_vault() {
  GError* error = nullptr;
  // Opening the session here makes a failure to negotiate one show up as the vault failing to
  // open, not later at the first secret.
  SecretService* service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                                    SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!service) return tl::unexpected(take_error(error));
  return std::make_unique<SecretServiceVault>(service);
}

}  // namespace qv
