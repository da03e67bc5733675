#pragma once
// The runtime's error classes. Every error carries the exact user-facing message; the
// application's standard error display shows Message as it stands.
// These classes are exported with default visibility so that a C++ host catches the
// errors that cross the module boundary by type.

#include <exception>
#include <string>

#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

class YRTL_EXPORT Exception : public std::exception {
 public:
  explicit Exception(UnicodeString message);
  ~Exception() override;
  const UnicodeString& Message() const noexcept { return message_; }
  void setMessage(UnicodeString message);
  const char* what() const noexcept override;  // Message as UTF-8

 private:
  UnicodeString message_;
  std::string utf8_;
};

// A text that is not a valid number or date ("'abc' no es un valor entero válido").
class YRTL_EXPORT EConvertError : public Exception {
 public:
  using Exception::Exception;
  ~EConvertError() override;
};

class YRTL_EXPORT EVariantError : public Exception {
 public:
  using Exception::Exception;
  ~EVariantError() override;
};

// "No se puede convertir un variant de tipo (X) a tipo (Y)".
class YRTL_EXPORT EVariantTypeCastError : public EVariantError {
 public:
  using EVariantError::EVariantError;
  ~EVariantTypeCastError() override;
};

// Errors of datasets, fields, parameters and the application server. The message is the
// user-facing text; `detail` keeps what only the log may show (driver text, statement);
// `reason` names, for a program, the kind of refusal a caller may act on (empty for most
// errors; the application server's reasons are listed in AppServer.h).
class YRTL_EXPORT EDatabaseError : public Exception {
 public:
  explicit EDatabaseError(UnicodeString message, std::string detail = {}, std::string reason = {});
  ~EDatabaseError() override;
  const std::string& detail() const noexcept { return detail_; }
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string detail_;
  std::string reason_;
};

// An index outside a list ("Índice de lista fuera de límites (5)").
class YRTL_EXPORT EListError : public Exception {
 public:
  using Exception::Exception;
  ~EListError() override;
};
