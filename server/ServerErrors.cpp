#include "server/ServerErrors.h"

#include "platform/protocol/AppServer.h"
#include "server/storage/StorageOpenError.h"

namespace zuvararu {

EDatabaseError UserError(const std::string& utf8, std::string detail) {
  return EDatabaseError(UnicodeString::fromUtf8(utf8), std::move(detail));
}

EDatabaseError NumberTaken(std::string detail) {
  return EDatabaseError(UnicodeString::fromUtf8(server_text::kCounterTaken), std::move(detail),
                        refusal_reason::kNumberTaken);
}

EDatabaseError StaleRecord() {
  return EDatabaseError(UnicodeString::fromUtf8(server_text::kStale), {},
                        refusal_reason::kStaleRecord);
}

EDatabaseError NotAllowed(const std::string& provider, std::string detail) {
  return UserError(server_text::kNotAllowed + provider, std::move(detail));
}

EDatabaseError NoPermission(long company, std::string detail) {
  return UserError(server_text::kNoPermission + std::to_string(company), std::move(detail));
}

EDatabaseError MissingValue(const std::string& field) {
  return UserError(server_text::kMissingField + field);
}

EDatabaseError UnstorableText(const std::string& column, const std::string& label) {
  return EDatabaseError(
      UnicodeString::fromUtf8(server_text::kValueOfField + label + server_text::kUnstorableText),
      {}, refusal_reason::kUnstorableText + column);
}

EDatabaseError MissingPlanValue(const server_text::PlanFieldLabel& essential) {
  return EDatabaseError(
      UnicodeString::fromUtf8(std::string(server_text::kMissingPlanValue) + essential.label), {},
      refusal_reason::kMissingValue + std::string(essential.column));
}

// For field NOMBRE and 20 the text is "El valor del campo NOMBRE no puede tener más de 20
// caracteres".
EDatabaseError ValueTooLong(const std::string& field, int maxCharacters) {
  return UserError(server_text::kFieldValue + field + server_text::kTooLong +
                   std::to_string(maxCharacters) + server_text::kCharacters);
}

EDatabaseError AdminError(const StorageError& error) {
  if (const auto* open = dynamic_cast<const StorageOpenError*>(&error))
    return UserError(open->userText(), error.what());
  // The administrator reads the database's own words; a clerk never does.
  if (error.failure() == StorageFailure::Other)
    return UserError(server_text::kDatabaseFailed + std::string(error.what()), error.what());
  return FromStorage(error, "", false);
}

EDatabaseError FromStorage(const StorageError& error, const std::string& provider,
                           bool clientStatement) {
  switch (error.failure()) {
    case StorageFailure::UniqueViolation:
    case StorageFailure::CounterNotIncreased:
      return NumberTaken(error.what());
    case StorageFailure::Refused:
      return NotAllowed(provider, error.what());
    case StorageFailure::CompanyNotPermitted:
      if (error.company()) return NoPermission(*error.company(), error.what());
      return NotAllowed(provider, error.what());
    case StorageFailure::Syntax:
      if (clientStatement)
        return UserError(server_text::kInvalidStatement + provider, error.what());
      break;
    case StorageFailure::ValueOutOfBounds:
      return UserError(server_text::kValueOutOfBounds + provider, error.what());
    case StorageFailure::Lost:
      return UserError(server_text::kDatabaseLost, error.what());
    case StorageFailure::CannotOpen:
      // A clerk's request that found no connection: the administrator's cause goes to the log.
      if (const auto* open = dynamic_cast<const StorageOpenError*>(&error))
        return UserError(server_text::kDatabaseLost, open->userText() + " (" + error.what() + ")");
      return UserError(server_text::kDatabaseLost, error.what());
    case StorageFailure::Other:
      break;
  }
  return UserError(server_text::kInternal, error.what());
}

}  // namespace zuvararu
