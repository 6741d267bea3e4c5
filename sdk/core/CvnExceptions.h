#pragma once
// The errors the SDK gives its callers. Argument errors carry the name of the offending argument
// as their message; web-service failures come in three kinds: a refused request (the server's code
// and message), a transfer that did not complete, and an answer that is not the expected JSON.

#include <cstdint>
#include <optional>
#include <exception>
#include <stdexcept>
#include <string>

namespace Corvana {

// A required argument was empty or invalid; what() is the argument's name.
class CvnArgumentException : public std::invalid_argument {
public:
    explicit CvnArgumentException(const std::string& paramName) : std::invalid_argument(paramName) {}
    std::string ParamName() const { return what(); }
};

// A required argument was absent or empty; what() is the argument's name.
class CvnArgumentNullException : public CvnArgumentException {
public:
    using CvnArgumentException::CvnArgumentException;
};

namespace WebService {

// The web service refused a request: its error code (or the HTTP status) and its message (or the
// raw answer body). Text form "{code} - {message}".
class CvnHttpResponseErrorStatusException : public std::runtime_error {
public:
    CvnHttpResponseErrorStatusException(int32_t code, std::optional<std::string> message);
    int32_t Code() const { return code_; }
    const std::optional<std::string>& Message() const { return message_; }

private:
    int32_t code_;
    std::optional<std::string> message_;
};

// The request was not sent or its answer not received (refused connection, name resolution,
// time-out, reset, TLS failure, client shut down).
class CvnHttpRequestException : public std::runtime_error {
public:
    enum class Reason { CouldNotConnect, TimedOut, Tls, Cancelled, Other };
    CvnHttpRequestException(Reason reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}
    Reason GetReason() const { return reason_; }

private:
    Reason reason_;
};

// A text that is not JSON, or JSON not of the shape the caller asked for.
class CvnJsonReaderException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line on why a request failed, for its caller's log: the service's code and the start of
// its message, or the transfer's or the reader's reason. It never holds the request's headers (the
// app's id, key and signature), and an endless answer is cut short.
std::string DescribeFailure(const std::exception& failure);

}  // namespace WebService
}  // namespace Corvana
