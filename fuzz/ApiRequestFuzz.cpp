// Fuzz target: one HTTP API request through ApiDispatcher into an echoing AppServer.
//
// Input: the call's name ("getRecords", "signOn", ...), a newline, then the JSON body.
// Every answer must be what the HTTP client reads: a refusal an error answer that
// raiseIfError turns into an EDatabaseError; a result one that decodes into what the call
// returns and encodes again into the same text. A body the decoder cannot read is a
// refusal (400), never an internal error (500): the echoing server raises nothing else.
// Whatever the readers without a document take, as request or as answer, the document
// reads too, and into the same values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/EchoAppServer.h"
#include "fuzz/FuzzCheck.h"
#include "platform/protocol/AnswerBody.h"
#include "platform/protocol/Messages.h"
#include "platform/protocol/RequestBody.h"
#include "server/http/ApiDispatcher.h"

namespace {

namespace protocol = yanuva::protocol;
using zuvararu::http::ApiDispatcher;

// The text of the answer to `call` decoded as the client decodes it, then encoded again.
std::string reencoded(std::string_view call, const protocol::AnswerBody& answer) {
  if (call == "signOn") return protocol::encodeSession(answer.session());
  if (call == "getRecords") return protocol::encodePacket(answer.packet());
  if (call == "callMethod") return protocol::encodeMethodResult(answer.methodResult());
  if (call == "execute") return protocol::encodeRowsAffected(answer.rowsAffected());
  return protocol::encodeEmpty();
}

// The change, sent as the client sends it, must come back as the same text.
void checkChangeRoundTrip(const ChangeRecord& change) {
  const std::string sent = protocol::encodeChangeRequest("P", change);
  std::string again;
  try {
    again = protocol::encodeChangeRequest("P", protocol::RequestBody(sent).change());
  } catch (const EDatabaseError& e) {
    FuzzFail("an encoded change does not decode", sent + "\n" + e.detail());
  }
  FuzzCheck(again == sent, "a change does not survive encoding",
            [&] { return sent + "\n" + again; });
}

void checkAnswer(std::string_view call, const ApiDispatcher::Outcome& outcome,
                 const EchoAppServer& app) {
  FuzzCheck(outcome.status != 500, "a request gave an internal error",
            [&] { return outcome.reason; });
  std::optional<protocol::AnswerBody> answer;
  try {
    answer.emplace(outcome.body);
  } catch (const EDatabaseError&) {
    FuzzFail("an answer is not JSON", outcome.body);
  }
  if (outcome.status != 200) {
    try {
      answer->raiseIfError();
    } catch (const EDatabaseError&) {
      return;
    }
    FuzzFail("a refusal is not an error answer", outcome.body);
  }
  std::string again;
  try {
    again = reencoded(call, *answer);
  } catch (const EDatabaseError& e) {
    FuzzFail("an answer does not decode", outcome.body + "\n" + e.detail());
  }
  FuzzCheck(again == outcome.body, "an answer does not survive decoding",
            [&] { return outcome.body + "\n" + again; });
  if (call == "applyChange") checkChangeRoundTrip(app.lastChange());
}

// `text` read without a document, when the readers take it, is what its document gives.
void checkReadersWithoutDocument(std::string_view text) {
  if (std::optional<protocol::StatementRequest> fast = protocol::readStatementRequest(text)) {
    std::string byDocument;
    try {
      const protocol::RequestBody body(text);
      byDocument = protocol::encodeExecuteRequest(body.provider(), body.commandText(),
                                                  body.params(), body.requestId());
    } catch (const EDatabaseError& e) {
      FuzzFail("a statement read without its document is refused by it",
               std::string(text) + "\n" + e.detail());
    }
    const std::string byReader = protocol::encodeExecuteRequest(fast->provider, fast->commandText,
                                                                fast->params, fast->requestId);
    FuzzCheck(byReader == byDocument, "a statement reads otherwise without its document",
              [&] { return byReader + "\n" + byDocument; });
  }
  if (std::optional<DataPacket> fast = protocol::readPacket(text)) {
    std::string byDocument;
    try {
      const protocol::AnswerBody body(text);
      body.raiseIfError();
      byDocument = protocol::encodePacket(body.packet());
    } catch (const EDatabaseError& e) {
      FuzzFail("a packet read without its document is refused by it",
               std::string(text) + "\n" + e.detail());
    }
    const std::string byReader = protocol::encodePacket(*fast);
    FuzzCheck(byReader == byDocument, "a packet reads otherwise without its document",
              [&] { return byReader + "\n" + byDocument; });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view call = input.substr(0, newline);
  const std::string_view body =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  EchoAppServer app;
  ApiDispatcher dispatcher(app);
  const ApiDispatcher::Outcome outcome =
      dispatcher.handle(call, "Bearer fuzz", body, "127.0.0.1", "F0F0F0F0");
  checkAnswer(call, outcome, app);
  checkReadersWithoutDocument(body);
  checkReadersWithoutDocument(outcome.body);
  return 0;
}
