#pragma once
// MessageBody: the parsed text of one request or answer, which RequestBody and AnswerBody
// read their parts from. The document stays behind this class, so that no user of the
// protocol sees how it is parsed.
//
// Errors: the constructor raises EDatabaseError "Mensaje mal formado" when the text is not
// JSON. Thread rule: one thread at a time; a value type that owns its parsed document.

#include <memory>
#include <string_view>

#include "platform/protocol/ProtocolExport.h"

namespace yanuva::protocol {

namespace detail {
struct Document;
}  // namespace detail

class YPROTOCOL_EXPORT MessageBody {
 public:
  explicit MessageBody(std::string_view text);
  ~MessageBody();
  MessageBody(MessageBody&&) noexcept;
  MessageBody& operator=(MessageBody&&) noexcept;

 protected:
  // Valid as long as this body.
  const detail::Document& document() const noexcept { return *document_; }

 private:
  std::unique_ptr<detail::Document> document_;
};

}  // namespace yanuva::protocol
