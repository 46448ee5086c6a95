/*
 * Builds the companion manager's error value by passing the text on to error_message_value.
 */
#include "companions/companion_error.h"

namespace qv {

ErrorValue companion_error_value(std::string_view text) { return error_message_value(text); }

}  // namespace qv
