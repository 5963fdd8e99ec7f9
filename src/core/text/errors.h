// Errors raised by the run-time layer, as the platform would raise them.
//
// The program's own code raises none and catches none: an error of this kind
// ends the event handler in progress and reaches the application object's
// default error report (a message box with the error's text).
//
//   StrToFloat("abc")           throws EConvertError("'abc' is not a valid floating point value")
//   Real48(1e39L)               throws EOverflow("Floating point overflow")
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace Runtime {

// Base of every platform error. Message() is the text shown to the user, whole:
// what() ends at the first NUL, and the text of a box, which a message may
// quote, can hold one.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message)
      : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}

  const std::string& Message() const { return *message_; }

 private:
  // Shared, so that copying the error (as throwing may) cannot throw.
  std::shared_ptr<const std::string> message_;
};

// Text that is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A value too large for the 6-byte real.
class EOverflow : public Exception {
 public:
  EOverflow() : Exception("Floating point overflow") {}
};

// A clipboard or other desktop service that refused its request.
class EPlatformError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace Runtime
