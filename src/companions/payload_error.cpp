/*
 * Gives payload failures their own std::error_code category, so they travel through the same
 * return types as operating system errors while their numbers keep a separate meaning.
 */
#include "companions/payload_error.h"

#include <string>

namespace qv {

namespace {

class PayloadErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "companion payload"; }
  std::string message(int value) const override {
    switch (static_cast<PayloadError>(value)) {
      case PayloadError::larger_than_declared:
        return "conteúdo maior que o declarado";
      case PayloadError::smaller_than_declared:
        return "conteúdo menor que o declarado";
      case PayloadError::malformed_stream:
        return "conteúdo compactado inválido";
      case PayloadError::verification_interrupted:
        return "verificação interrompida";
    }
    // Reached for a number that is no enumerator, such as 0.
    return "erro desconhecido";
  }
};

}  // namespace

const std::error_category& payload_error_category() {
  // Error codes compare categories by address, so all of them must share this one object.
  static const PayloadErrorCategory category;
  return category;
}

std::error_code make_error_code(PayloadError error) {
  return {static_cast<int>(error), payload_error_category()};
}

}  // namespace qv
