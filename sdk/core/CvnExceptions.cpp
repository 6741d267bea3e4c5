#include "sdk/core/CvnExceptions.h"

namespace Corvana::WebService {

CvnHttpResponseErrorStatusException::CvnHttpResponseErrorStatusException(int32_t code,
                                                                         std::optional<std::string> message)
    : std::runtime_error(std::to_string(code) + " - " + message.value_or("")),
      code_(code),
      message_(std::move(message)) {}

}  // namespace Corvana::WebService
