/*
 * Builds the text of a refused web request and condenses a failure into one short log line,
 * choosing the wording by the exception's dynamic type.
 */
#include "sdk/core/CvnExceptions.h"

namespace Corvana::WebService {

CvnHttpResponseErrorStatusException::CvnHttpResponseErrorStatusException(int32_t code,
                                                                         std::optional<std::string> message)
    : std::runtime_error(std::to_string(code) + " - " + message.value_or("")),
      code_(code),
      message_(std::move(message)) {}

std::string DescribeFailure(const std::exception& failure) {
    constexpr std::size_t kMost = 160;
    std::string text;
    if (const auto* status = dynamic_cast<const CvnHttpResponseErrorStatusException*>(&failure)) {
        text = "the service answered " + std::to_string(status->Code());
        if (status->Message() && !status->Message()->empty()) text += ": " + *status->Message();
    } else if (dynamic_cast<const CvnJsonReaderException*>(&failure)) {
        text = std::string("its answer does not read: ") + failure.what();
    } else {
        text = failure.what();
    }
    // The limit counts bytes.
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    return text;
}

}  // namespace Corvana::WebService
