#pragma once
// Failures of a download's bytes that are no error of the operating system. They carry no system
// code, so the page sees them as the generic write failure.

#include <system_error>
#include <type_traits>

namespace qv {

enum class PayloadError {
  larger_than_declared = 1,
  smaller_than_declared,
  malformed_stream,          // not a valid Brotli stream, or one cut short
  verification_interrupted,  // the blocking pool could not deliver the outcome
};

const std::error_category& payload_error_category();
std::error_code make_error_code(PayloadError error);

}  // namespace qv

template <>
struct std::is_error_code_enum<qv::PayloadError> : std::true_type {};
