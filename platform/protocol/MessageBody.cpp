/*
 * Parses the text on construction; the destructor and moves are defaulted here because unique_ptr
 * needs the complete Document to delete it.
 */
#include "platform/protocol/MessageBody.h"

#include "platform/protocol/detail/Document.h"

namespace yanuva::protocol {

MessageBody::MessageBody(std::string_view text)
    : document_(std::make_unique<detail::Document>(detail::Document{detail::parse(text)})) {}

MessageBody::~MessageBody() = default;
MessageBody::MessageBody(MessageBody&&) noexcept = default;
MessageBody& MessageBody::operator=(MessageBody&&) noexcept = default;

}  // namespace yanuva::protocol
