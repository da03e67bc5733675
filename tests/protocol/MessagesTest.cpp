// The messages both transport ends share: every value kind and every request and
// answer type must come back exactly as sent, and malformed input must be refused
// whole with one clear error.

#include "platform/protocol/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/protocol/AnswerBody.h"
#include "platform/protocol/RequestBody.h"
#include "tests/support/ProcessLocale.h"

namespace {

namespace protocol = yanuva::protocol;
// The wire form as a document, for the checks of its shape.
using Json = nlohmann::json;

// Same kind and same value, element by element; NaN equals NaN here.
void expectSameVariant(const Variant& expected, const Variant& actual, const std::string& where) {
  // The kinds are compared by name so that a mismatch prints readable words. It is an ASSERT
  // because the branches below call accessors of the expected kind on both values. It ends only
  // this call: in the recursion over an array the caller goes on with the next element.
  ASSERT_EQ(Variant::typeName(expected.type()), Variant::typeName(actual.type())) << where;
  switch (expected.type()) {
    case VarType::Empty:
    case VarType::Null:
      return;
    case VarType::Double:
      // NaN compares unequal to itself, so EXPECT_EQ would fail on a correct round trip; this
      // branch must return before the plain comparison.
      if (std::isnan(expected.toDouble())) {
        EXPECT_TRUE(std::isnan(actual.toDouble())) << where;
        return;
      }
      EXPECT_EQ(expected.toDouble(), actual.toDouble()) << where;
      // 0.0 == -0.0 holds, so the comparison above can't tell them apart; the sign bit is what
      // makes the "negative zero" case mean something.
      EXPECT_EQ(std::signbit(expected.toDouble()), std::signbit(actual.toDouble())) << where;
      return;
    case VarType::AnsiText:
      // Compares the stored bytes rather than converted text, so content such as
      // "\x00\xff\x81\x9d" must come back byte for byte, its leading NUL included.
      EXPECT_EQ(expected.toAnsi().bytes(), actual.toAnsi().bytes()) << where;
      return;
    case VarType::Date:
      EXPECT_EQ(expected.toDateTime(), actual.toDateTime()) << where;
      return;
    case VarType::Array:
      // Both bounds must agree before the loop, since each index is used on both arrays. An empty
      // array has a high bound one below the low one, as in 0 to -1, and the loop then runs zero
      // times.
      ASSERT_EQ(expected.arrayLowBound(), actual.arrayLowBound()) << where;
      ASSERT_EQ(expected.arrayHighBound(), actual.arrayHighBound()) << where;
      for (int i = expected.arrayLowBound(); i <= expected.arrayHighBound(); ++i)
        expectSameVariant(expected.at(i), actual.at(i), where + "[" + std::to_string(i) + "]");
      return;
    // Kinds without a branch of their own, such as the integers and booleans, rely on Variant's
    // own equality. The kind check at the top has already ruled out a match between different
    // kinds.
    default:
      EXPECT_TRUE(expected == actual) << where;
  }
}

// Goes through UnicodeString because the literals in this source are UTF-8: wrapping them directly
// in an AnsiString would store their UTF-8 bytes instead of the converted text.
Variant ansi(const std::string& utf8) {
  return Variant(AnsiString::fromUnicode(UnicodeString::fromUtf8(utf8)));
}

// The high bound is derived from the item count: arrayOf(1, three items) spans 1 to 3, and
// items[0] lands at index 1. No items give low - 1, the same shape as Variant::array(0, -1).
Variant arrayOf(int low, std::vector<Variant> items) {
  Variant array = Variant::array(low, low + static_cast<int>(items.size()) - 1);
  for (size_t i = 0; i < items.size(); ++i) array.at(low + static_cast<int>(i)) = items[i];
  return array;
}

// The name labels a failure, and expectSameVariant adds the indexes to it, so a fault in the
// innermost element of "nested array" is reported as "nested array[0][0]".
struct ValueCase {
  const char* name;
  Variant value;
  const char* wire;  // the JSON text sent; nullptr: only the round trip is checked
};

// Bare JSON is kept for kinds it can tell apart: 7 is an integer, 3.0 keeps its point to stay a
// double. The others need a tag object: a bare -32768 would read back as an integer rather than a
// smallint, and JSON has no literal for NaN or the infinities.
TEST(ProtocolJsonValues, EveryKindRoundTripsWithItsWireForm) {
  const ValueCase cases[] = {
      {"empty", Variant(), R"({"empty":0})"},
      {"null", Variant::Null(), "null"},
      {"smallint", Variant(int16_t{-32768}), R"({"smallint":-32768})"},
      {"integer", Variant(int32_t{7}), "7"},
      {"integer min", Variant(std::numeric_limits<int32_t>::min()), "-2147483648"},
      {"integer max", Variant(std::numeric_limits<int32_t>::max()), "2147483647"},
      {"double with fraction", Variant(0.1), "0.1"},
      {"integral double stays double", Variant(3.0), "3.0"},
      {"negative zero", Variant(-0.0), "-0.0"},
      {"huge double", Variant(1e300), nullptr},
      {"nan", Variant(std::numeric_limits<double>::quiet_NaN()), R"({"double":"nan"})"},
      {"infinity", Variant(std::numeric_limits<double>::infinity()), R"({"double":"inf"})"},
      {"minus infinity", Variant(-std::numeric_limits<double>::infinity()), R"({"double":"-inf"})"},
      {"true", Variant(true), "true"},
      {"false", Variant(false), "false"},
      {"unicode text", Variant(UnicodeString::fromUtf8("Añoño ñandú € 😀")), "\"Añoño ñandú € 😀\""},
      {"empty unicode text", Variant(UnicodeString()), "\"\""},
      {"cp1252 text with accents", ansi("José Peña € “x”"), R"({"ansi":"José Peña € “x”"})"},
      {"empty cp1252 text", Variant(AnsiString()), R"({"ansi":""})"},
      {"bytes that are not text", Variant(AnsiString(std::string("\x00\xff\x81\x9d", 4))), nullptr},
      {"date", Variant::fromDateTime(45292.75), R"({"date":45292.75})"},
      {"empty array", Variant::array(0, -1), R"({"array":[],"low":0})"},
      {"array with bounds", arrayOf(1, {Variant(int32_t{1}), Variant::Null(), ansi("ñ")}),
       R"({"array":[1,null,{"ansi":"ñ"}],"low":1})"},
      {"nested array", arrayOf(0, {arrayOf(0, {Variant(true)}), Variant()}), nullptr},
  };
  for (const auto& c : cases) {
    // The text is encoded once and the same text is decoded below, so a case with a wire form ties
    // both directions to that one spelling.
    std::string text = protocol::encodeValue(c.value);
    if (c.wire) {
      EXPECT_EQ(text, c.wire) << c.name;
    }
    expectSameVariant(c.value, protocol::decodeValue(text), c.name);
  }
}

// The second argument of encodeValue selects the bytes form whatever the content. For the four
// bytes 42 4D 00 01 the first three become "Qk0A" and the last one "AQ==", padded; "abc" is
// exactly three bytes and needs no padding.
TEST(ProtocolJsonValues, BlobValuesTravelAsBase64EvenWhenTheyLookLikeText) {
  Variant blob(AnsiString(std::string("BM\x00\x01", 4)));
  EXPECT_EQ(protocol::encodeValue(blob, true), R"({"bytes":"Qk0AAQ=="})");
  Variant plain(AnsiString("abc"));
  EXPECT_EQ(protocol::encodeValue(plain, true), R"({"bytes":"YWJj"})");
  // The comparison also demands the same kind, so the bytes tag has to decode to AnsiText, just as
  // the ansi tag does.
  expectSameVariant(plain, protocol::decodeValue(protocol::encodeValue(plain, true)), "plain blob");
}

// A packet holds its values in one flat list, row after row: 16 values over 8 fields make two
// rows, and column c of row r is at index r * 8 + c. Adding a field here means adding a value to
// both rows and adjusting the counts and indexes in FieldsGoOnceAndRowsAsArrays.
DataPacket samplePacket() {
  DataPacket packet;
  packet.fields = {{"COD_EMPL", TFieldType::ftFloat, 0, true},
                   {"NOM_EMPL", TFieldType::ftString, 40, false},
                   {"INI_EMPR", TFieldType::ftFixedChar, 10, false},
                   {"NUM_CUOT", TFieldType::ftSmallint, 0, false},
                   {"RMT_PLED", TFieldType::ftInteger, 0, true},
                   {"FEC_PAGO", TFieldType::ftDateTime, 0, false},
                   {"IND_ACTI", TFieldType::ftBoolean, 0, false},
                   {"BMP_REPO", TFieldType::ftBlob, 0, false}};
  // The values follow the order of the fields above. The blob is built with an explicit length of
  // 9, because its last byte is a NUL that construction from a plain literal would drop.
  packet.values = {Variant(1017.0), ansi("Íñigo Muñoz"), ansi("ACME"), Variant(int16_t{12}),
                   Variant(int32_t{1}), Variant::fromDateTime(45000.0), Variant(true),
                   Variant(AnsiString(std::string("\x89PNG\r\n\x1a\n\x00", 9))),
                   // a row of nulls
                   Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                   Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()};
  return packet;
}

// The sizes are asserted first because the loop indexes both lists by the expected length. A fatal
// failure here leaves only this helper; the calling test continues.
void expectSamePacket(const DataPacket& expected, const DataPacket& actual) {
  ASSERT_EQ(expected.fields, actual.fields);
  ASSERT_EQ(expected.values.size(), actual.values.size());
  for (size_t i = 0; i < expected.values.size(); ++i)
    expectSameVariant(expected.values[i], actual.values[i], "value " + std::to_string(i));
}

// AnswerBody parses the text and packet() rebuilds fields and values from it, so this covers the
// path from the encoder to the reader of answers.
TEST(ProtocolJsonPackets, RoundTripWithNullsBlobsAndAccents) {
  DataPacket packet = samplePacket();
  expectSamePacket(packet, protocol::AnswerBody(protocol::encodePacket(packet)).packet());
}

// Looks at the wire text itself rather than at a round trip, which could not show whether field
// definitions were repeated with each row.
TEST(ProtocolJsonPackets, FieldsGoOnceAndRowsAsArrays) {
  DataPacket packet = samplePacket();
  Json json = Json::parse(protocol::encodePacket(packet));
  ASSERT_EQ(json["fields"].size(), 8u);
  // nlohmann's default object keeps its keys sorted, so dump() gives name, required, size, type
  // whatever order the text had them in.
  EXPECT_EQ(json["fields"][1].dump(),
            R"({"name":"NOM_EMPL","required":false,"size":40,"type":"String"})");
  ASSERT_EQ(json["rows"].size(), 2u);
  EXPECT_EQ(json["rows"][1].dump(), "[null,null,null,null,null,null,null,null]");
  // Column 7 is BMP_REPO. Its value is AnsiText like that of NOM_EMPL, so it is the field type
  // ftBlob that makes it travel as bytes.
  EXPECT_TRUE(json["rows"][0][7].contains("bytes"));
}

// Numbers are written and read with a decimal point whatever the process's locale: in a
// value, in a packet's rows and in a statement's parameters.
TEST(ProtocolJsonNumbers, TravelTheSameInTheClerksLocale) {
  const struct {
    const char* name;
    double value;
    const char* wire;
  } cases[] = {
      {"a salary with cents", 3650000.5, "3650000.5"},
      {"a tenth", 0.1, "0.1"},
      {"a negative amount", -1234567.89, "-1234567.89"},
      {"a whole double", 3.0, "3.0"},
      {"a huge double", 1e300, "1e+300"},
      {"the smallest double", 5e-324, "5e-324"},
  };
  const ColombianProcessLocale clerks;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Variant value(c.value);
    EXPECT_EQ(protocol::encodeValue(value), c.wire);
    expectSameVariant(value, protocol::decodeValue(protocol::encodeValue(value)), "value");

    DataPacket packet;
    packet.fields = {{"VAL_PLAN", TFieldType::ftFloat, 0, false}};
    packet.values = {value};
    expectSamePacket(packet, protocol::AnswerBody(protocol::encodePacket(packet)).packet());

    const std::vector<ParamValue> params = {{"VALOR", TFieldType::ftFloat, value}};
    const auto paramsBack =
        protocol::RequestBody(protocol::encodeStatementRequest(
                                  "DtsPNmPledu", UnicodeString(u"SELECT :VALOR"), params))
            .params();
    ASSERT_EQ(paramsBack.size(), 1u);
    expectSameVariant(value, paramsBack[0].value, "parameter");
  }
}

// With no values there is no row to infer columns from, so the definitions must survive by
// themselves. The second packet has no fields either, and it has to be accepted as a valid answer.
TEST(ProtocolJsonPackets, EmptyResultsKeepTheirFields) {
  DataPacket noRows;
  noRows.fields = {{"COD_TERC", TFieldType::ftFloat, 0, true}};
  expectSamePacket(noRows, protocol::AnswerBody(protocol::encodePacket(noRows)).packet());
  expectSamePacket(DataPacket{},
                   protocol::AnswerBody(protocol::encodePacket(DataPacket{})).packet());
}

TEST(ProtocolJsonRequests, ChangeRecordsOfEveryKindRoundTrip) {
  std::vector<FieldDef> fields = {{"COD_EMPR", TFieldType::ftSmallint, 0, true},
                                  {"NOM_BENE", TFieldType::ftString, 60, false},
                                  {"FOTO", TFieldType::ftBlob, 0, false}};
  // The blob's old content "ab" is plain text on purpose, for the check after the loop, and its
  // new value is null, so a column that is cleared by a change is covered as well.
  std::vector<Variant> before = {Variant(int16_t{1}), ansi("Ñusta"), Variant(AnsiString("ab"))};
  std::vector<Variant> after = {Variant(int16_t{1}), ansi("Nuñez"), Variant::Null()};
  // An insert carries no old values and a delete no new ones; only a modification has both lists,
  // each as long as the field list.
  const ChangeRecord cases[] = {{ChangeKind::Insert, fields, {}, after},
                                {ChangeKind::Modify, fields, before, after},
                                {ChangeKind::Delete, fields, before, {}}};
  for (const auto& change : cases) {
    const std::string text = protocol::encodeChangeRequest("DtsPNmPledu", change);
    // The size on the wire must match the record: 0 for the insert, 3 for the modification and the
    // deletion.
    EXPECT_EQ(Json::parse(text)["change"]["old"].size(), change.oldValues.size());
    protocol::RequestBody request(text);
    EXPECT_EQ(request.provider(), "DtsPNmPledu");
    ChangeRecord back = request.change();
    EXPECT_EQ(back.kind, change.kind);
    EXPECT_EQ(back.fields, change.fields);
    // Both sizes are asserted before the loops because these run over the decoded lists and index
    // the original ones with the same position.
    ASSERT_EQ(back.oldValues.size(), change.oldValues.size());
    ASSERT_EQ(back.newValues.size(), change.newValues.size());
    for (size_t i = 0; i < back.oldValues.size(); ++i)
      expectSameVariant(change.oldValues[i], back.oldValues[i], "old " + std::to_string(i));
    for (size_t i = 0; i < back.newValues.size(); ++i)
      expectSameVariant(change.newValues[i], back.newValues[i], "new " + std::to_string(i));
  }
  // The blob column travels as bytes even when the bytes are plain text.
  EXPECT_TRUE(
      Json::parse(protocol::encodeChangeRequest("DtsPNmPledu", cases[1]))["change"]["old"][2]
          .contains("bytes"));
}

// A write's request id travels beside the rest of its request, read alike with and
// without a document; a request without one reads as an empty id.
TEST(ProtocolJsonRequests, RequestIdsTravelWithTheirWrites) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  ChangeRecord change{ChangeKind::Insert,
                      {{"COD_EMPR", TFieldType::ftSmallint, 0, true}},
                      {},
                      {Variant(int16_t{1})},
                      id};
  const std::string changeText = protocol::encodeChangeRequest("DtsPNmPledu", change);
  EXPECT_EQ(Json::parse(changeText)["requestId"], id);
  EXPECT_EQ(protocol::RequestBody(changeText).change().requestId, id);
  EXPECT_EQ(protocol::encodeChange(change).find(id), std::string::npos) << "the change alone";
  change.requestId.clear();
  EXPECT_EQ(protocol::RequestBody(protocol::encodeChangeRequest("P", change)).change().requestId,
            "");

  const std::vector<ParamValue> params = {{"N", TFieldType::ftInteger, Variant(int32_t{4})}};
  const std::string executeText =
      protocol::encodeExecuteRequest("DtsPTrabajo", u"UPDATE", params, id);
  const auto fast = protocol::readStatementRequest(executeText);
  ASSERT_TRUE(fast.has_value());
  EXPECT_EQ(fast->requestId, id);
  EXPECT_EQ(fast->provider, "DtsPTrabajo");
  EXPECT_EQ(protocol::RequestBody(executeText).requestId(), id);
  EXPECT_EQ(protocol::encodeExecuteRequest("DtsPTrabajo", u"UPDATE", params, {}),
            protocol::encodeStatementRequest("DtsPTrabajo", u"UPDATE", params));
  EXPECT_EQ(protocol::readStatementRequest(
                protocol::encodeStatementRequest("DtsPTrabajo", u"UPDATE", params))
                ->requestId,
            "");
}

TEST(ProtocolJsonRequests, SignOnSessionParametersAndMethodsRoundTrip) {
  // The password mixes an apostrophe, double quotes and a letter outside ASCII, so it comes back
  // whole only if the encoder escapes it and the reader undoes exactly that.
  SignOnRequest signOn{"ZUVARARU", "DEMO", "cla've \"ñ\""};
  SignOnRequest signOnBack = protocol::RequestBody(protocol::encodeSignOn(signOn)).signOn();
  EXPECT_EQ(signOnBack.alias, signOn.alias);
  EXPECT_EQ(signOnBack.user, signOn.user);
  EXPECT_EQ(signOnBack.password, signOn.password);

  SessionInfo info{std::string(64, 'a'), "ZUvAraru.ZUvAraruDmr",
                   "{4F2A9C1E-7B3D-4E8A-9C61-2D5B8E0F3A17}"};
  SessionInfo infoBack = protocol::AnswerBody(protocol::encodeSession(info)).session();
  EXPECT_EQ(infoBack.token, info.token);
  EXPECT_EQ(infoBack.serverName, info.serverName);
  EXPECT_EQ(infoBack.serverGuid, info.serverGuid);

  // Each parameter carries its own type beside its value. The last one pairs ftUnknown with a
  // null, so a parameter whose type was not settled must still travel.
  std::vector<ParamValue> params = {{"PSMCOD_EMPR", TFieldType::ftSmallint, Variant(int16_t{3})},
                                    {"PSTNOM", TFieldType::ftString, ansi("Peña")},
                                    {"BMP", TFieldType::ftBlob, Variant(AnsiString("GIF8"))},
                                    {"ANY", TFieldType::ftUnknown, Variant::Null()}};
  const std::string statement = protocol::encodeStatementRequest(
      "DtsPNmPledu", UnicodeString::fromUtf8("SELECT 1 WHERE 'ñ' = :PSTNOM"), params);
  protocol::RequestBody request(statement);
  EXPECT_EQ(request.provider(), "DtsPNmPledu");
  EXPECT_EQ(request.commandText().toUtf8(), "SELECT 1 WHERE 'ñ' = :PSTNOM");
  auto paramsBack = request.params();
  // Order matters as well as content: parameters are matched by position below, and the size is
  // asserted first so that the index stays within the decoded list.
  ASSERT_EQ(paramsBack.size(), params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    EXPECT_EQ(paramsBack[i].name, params[i].name);
    EXPECT_EQ(paramsBack[i].type, params[i].type);
    expectSameVariant(params[i].value, paramsBack[i].value, params[i].name);
  }
  // Index 2 is BMP. "GIF8" is readable text, so only the parameter's type ftBlob can have chosen
  // the bytes form.
  EXPECT_TRUE(Json::parse(statement)["params"][2]["value"].contains("bytes"));

  // The three trailing arguments are empty, not null. The two are different kinds with different
  // wire forms, {"empty":0} and null, and expectSameVariant fails if one turns into the other.
  MethodCall call{"BuscarPathProgramaArreglo",
                  {arrayOf(0, {UnicodeString::fromUtf8("YNmContr")}),
                   UnicodeString::fromUtf8("DEMO demo 1A"), Variant(), Variant(), Variant()}};
  MethodCall callBack = protocol::RequestBody(protocol::encodeMethodCall(call)).methodCall();
  EXPECT_EQ(callBack.name, call.name);
  ASSERT_EQ(callBack.args.size(), call.args.size());
  for (size_t i = 0; i < call.args.size(); ++i)
    expectSameVariant(call.args[i], callBack.args[i], "arg " + std::to_string(i));

  // The first braces fill args and the arrayOf value is the method's own result; the two travel
  // apart and are compared apart below. The text in the result holds one backslash, which JSON has
  // to escape.
  MethodResult result{{Variant(UnicodeString::fromUtf8("A")), Variant(int32_t{5})},
                      arrayOf(0, {UnicodeString::fromUtf8("YNmContr=ayuda\\contr.htm")})};
  MethodResult resultBack =
      protocol::AnswerBody(protocol::encodeMethodResult(result)).methodResult();
  ASSERT_EQ(resultBack.args.size(), 2u);
  expectSameVariant(result.args[0], resultBack.args[0], "args[0]");
  expectSameVariant(result.args[1], resultBack.args[1], "args[1]");
  expectSameVariant(result.result, resultBack.result, "result");
}

TEST(ProtocolJsonErrors, ErrorAnswersRaiseTheirExactMessage) {
  const std::string text =
      protocol::encodeError(UnicodeString::fromUtf8("Usuario o contraseña no válidos"));
  EXPECT_EQ(text, R"({"error":{"message":"Usuario o contraseña no válidos"}})");
  // A try block instead of EXPECT_THROW, because the message of the exception has to be read too.
  // FAIL ends the test if raiseIfError returns normally.
  try {
    protocol::AnswerBody(text).raiseIfError();
    FAIL() << "no error raised";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message().toUtf8(), "Usuario o contraseña no válidos");
  }
  // An ordinary answer must pass raiseIfError without effect, so a caller can run that check on an
  // answer before reading its content, here the row count 1.
  EXPECT_NO_THROW(protocol::AnswerBody(protocol::encodeRowsAffected(1)).raiseIfError());
  EXPECT_EQ(protocol::AnswerBody(protocol::encodeRowsAffected(1)).rowsAffected(), 1);
}

// An error answer and the message and reason raiseIfError raises for it.
struct ErrorAnswer {
  const char* name;
  const char* json;
  const char* message;
  // Empty in two situations: the answer gave no reason or an empty one, or the answer was
  // malformed and its reason was dropped.
  const char* reason;
};

// Reports with ADD_FAILURE, which is not fatal, so one answer that raises nothing does not hide
// the results of those after it.
void expectRaised(const ErrorAnswer& answer) {
  try {
    protocol::AnswerBody(answer.json).raiseIfError();
    ADD_FAILURE() << answer.name << ": no error raised";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message().toUtf8(), answer.message) << answer.name;
    EXPECT_EQ(e.reason(), answer.reason) << answer.name;
  }
}

// The reason is a word for programs beside a message for people. When encodeError gets an empty
// reason it leaves the key out altogether, as the first case shows, instead of writing
// "reason":"".
TEST(ProtocolJsonErrors, ARefusalsReasonTravelsBesideItsMessage) {
  const ErrorAnswer written[] = {
      {"refusal without a reason", R"({"error":{"message":"Proveedor desconocido: DtsPNada"}})",
       "Proveedor desconocido: DtsPNada", ""},
      {"taken plan number",
       R"({"error":{"message":"Otro usuario tomó el mismo número de plan; grabe el registro de )"
       R"(nuevo.","reason":"number-taken"}})",
       "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.", "number-taken"},
      {"stale record",
       R"({"error":{"message":"El registro fue modificado por otro usuario.",)"
       R"("reason":"stale-record"}})",
       "El registro fue modificado por otro usuario.", "stale-record"},
  };
  // Each answer is checked both ways: message and reason must encode to exactly this JSON, and
  // this JSON must raise the same message and reason.
  for (const auto& answer : written) {
    EXPECT_EQ(protocol::encodeError(UnicodeString::fromUtf8(answer.message), answer.reason),
              answer.json)
        << answer.name;
    expectRaised(answer);
  }
}

// Any string is passed on as the reason, "quota" included, so a server can add reasons without
// breaking this reader. A reason of another JSON type spoils the whole answer: the message becomes
// "Mensaje mal formado" and "Cupo agotado" is not shown. A missing message does the same even when
// the reason is good.
TEST(ProtocolJsonErrors, AReasonThisClientDoesNotKnowPassesAndOneOfAnotherKindIsMalformed) {
  const ErrorAnswer received[] = {
      {"a reason of a newer server", R"({"error":{"message":"Cupo agotado","reason":"quota"}})",
       "Cupo agotado", "quota"},
      {"an empty reason", R"({"error":{"message":"Cupo agotado","reason":""}})", "Cupo agotado",
       ""},
      {"a number for a reason", R"({"error":{"message":"Cupo agotado","reason":7}})",
       "Mensaje mal formado", ""},
      {"null for a reason", R"({"error":{"message":"Cupo agotado","reason":null}})",
       "Mensaje mal formado", ""},
      {"an object for a reason",
       R"({"error":{"message":"Cupo agotado","reason":{"code":"number-taken"}}})",
       "Mensaje mal formado", ""},
      {"a reason without a message", R"({"error":{"reason":"number-taken"}})",
       "Mensaje mal formado", ""},
  };
  for (const auto& answer : received) expectRaised(answer);
}

// Wraps from the inside out: depth 0 gives null, depth 1 gives {"low":0,"array":[null]}. Each
// level is well formed, so with a depth of 40 only the nesting can be the ground for refusal.
std::string nestedArrays(int depth) {
  std::string text = "null";
  for (int i = 0; i < depth; ++i) text = R"({"low":0,"array":[)" + text + "]}";
  return text;
}

struct MalformedCase {
  const char* name;
  std::string text;
  // A plain function pointer, so only lambdas without captures convert to it; a decoder that needs
  // outside state would require another type here.
  void (*decode)(const std::string&);
};

// Whatever part is wrong and however deep it lies, the decoder must throw EDatabaseError with the
// one message. Another exception type, such as one from the JSON library, would leave the loop and
// fail the test.
TEST(ProtocolJsonErrors, MalformedInputIsRefusedWhole) {
  // Each part decoded where it travels: a value alone, a packet as an answer, a change and
  // parameters inside their requests, a sign-on as its request.
  auto value = [](const std::string& t) { protocol::decodeValue(t); };
  auto packet = [](const std::string& t) { protocol::AnswerBody(t).packet(); };
  // The text under test becomes the value of "change" inside an otherwise valid request, so a
  // refusal can only come from that part. The params decoder below is built the same way.
  auto change = [](const std::string& t) {
    protocol::RequestBody(R"({"provider":"P","change":)" + t + "}").change();
  };
  auto signOn = [](const std::string& t) { protocol::RequestBody(t).signOn(); };
  auto params = [](const std::string& t) {
    protocol::RequestBody(R"({"provider":"P","commandText":"","params":)" + t + "}").params();
  };
  auto rows = [](const std::string& t) { protocol::AnswerBody(t).rowsAffected(); };
  // Several cases sit just past a limit. 2147483648 is one above the largest 32-bit integer and
  // 40000 is above 32767. Two items from low bound 2147483647 would need the high bound
  // 2147483648. An empty array at -2147483648 would need a high bound one lower still, which no
  // 32-bit integer holds.
  const MalformedCase cases[] = {
      {"integer beyond 32 bits", "2147483648", value},
      {"smallint beyond 16 bits", R"({"smallint":40000})", value},
      {"unknown tag", R"({"currency":1})", value},
      {"two tags", R"({"ansi":"a","date":1})", value},
      {"bad base64", R"({"bytes":"@@@"})", value},
      {"array without low bound", R"({"array":[]})", value},
      {"array past the integer range", R"({"array":[1,2],"low":2147483647})", value},
      {"empty array at the lowest bound", R"({"array":[],"low":-2147483648})", value},
      {"arrays nested too deeply", nestedArrays(40), value},
      {"row narrower than the fields",
       R"({"fields":[{"name":"A","type":"Integer","size":0,"required":false}],"rows":[[]]})",
       packet},
      {"rows without fields", R"({"fields":[],"rows":[[1]]})", packet},
      {"unknown field type",
       R"({"fields":[{"name":"A","type":"Money","size":0,"required":false}],"rows":[]})", packet},
      {"packet without rows", R"({"fields":[]})", packet},
      {"unknown change kind", R"({"kind":"upsert","fields":[],"old":[],"new":[]})", change},
      {"sign-on with a numeric password", R"({"alias":"A","user":"U","password":123})", signOn},
      {"parameters not an array", R"({"name":"P"})", params},
      {"a count that is text", R"({"rowsAffected":"1"})", rows},
      {"an answer without its count", R"({})", rows},
  };
  for (const auto& c : cases) {
    try {
      // The decoded result is discarded: reaching the next line at all means that the input was
      // accepted.
      c.decode(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message().toUtf8(), "Mensaje mal formado") << c.name;
    }
  }
  // Text that stops in the middle is not a JSON document at all, unlike the cases above, which
  // parse and then fail on their content.
  const std::string truncated = "{\"alias\":";
  // The two bodies must refuse while being constructed, before any accessor is called. The braces
  // matter: RequestBody(truncated); with parentheses would declare a new variable named truncated
  // and never parse the text.
  const std::function<void()> readers[] = {[&] { protocol::RequestBody{truncated}; },
                                           [&] { protocol::AnswerBody{truncated}; },
                                           [&] { protocol::decodeValue(truncated); }};
  for (const auto& read : readers) {
    try {
      read();
      ADD_FAILURE() << "truncated JSON accepted";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message().toUtf8(), "Mensaje mal formado");
    }
  }
}

// Packets and statement requests are written straight to text: the text must be the one
// the same document dumps to, or the two ends would read different messages.
struct TextCase {
  // Serves as a key as well as a label: the set of usual kinds in ReadMessagesTest finds its cases
  // by this exact text, so renaming a label here means renaming it there.
  const char* label;
  Variant value;
};

// Shared by the writing and the reading tests, so a value added here is checked in both. A new
// kind that the direct readers should handle must also enter the usual set, or that test expects
// them to return nothing.
std::vector<TextCase> TextCases() {
  // The lowest integer is written as -2147483647 - 1 because the literal 2147483648 doesn't fit a
  // 32-bit int. In the control-character text the escape \x01 ends at the g, which is not a
  // hexadecimal digit. Texts that contain a NUL pass their length explicitly.
  return {
      {"null", Variant::Null()},
      {"empty", Variant()},
      {"small integer", Variant(int16_t{-32768})},
      {"integer", Variant(int32_t{-2147483647 - 1})},
      {"boolean", Variant(true)},
      {"whole double", Variant(3.0)},
      {"double", Variant(0.1)},
      {"huge double", Variant(1e300)},
      {"not a number", Variant(std::numeric_limits<double>::quiet_NaN())},
      {"date", Variant::fromDateTime(45000.5)},
      {"plain text", ansi("MARIA JOSE")},
      {"text with quotes and backslashes", ansi("say \"hi\" C:\\x")},
      {"text with control characters",
       Variant(AnsiString(std::string("a\tb\nc\rd\be\ff\x01g\x1f\x7f")))},
      {"text outside ASCII", ansi("RODRÍGUEZ PEÑA")},
      {"bytes undefined in code page 1252", Variant(AnsiString(std::string("\x81\x8d")))},
      {"bytes that are not text", Variant(AnsiString(std::string("\x00\xff\x81\x9d", 4)))},
      {"unicode string", Variant(UnicodeString::fromUtf8("año \"x\"\n"))},
      {"array", arrayOf(1, {Variant(int32_t{1}), ansi("ñ")})},
  };
}

// The settings define the expected spelling: -1 for no line breaks or spaces, false to leave
// characters outside ASCII unescaped, and replace so that invalid UTF-8 yields a substitute
// character instead of an exception. Sorted keys come from the parsed object itself, so the
// encoders must write theirs in that order.
std::string Redumped(const std::string& text) {
  return Json::parse(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(WrittenMessagesTest, PacketsAndStatementRequestsAreTheirDocumentsText) {
  for (const TextCase& c : TextCases()) {
    // Each value runs under both types because the field or parameter type, not just the value,
    // decides the form: text goes one way in a string column and as bytes in a blob column.
    for (const TFieldType type : {TFieldType::ftString, TFieldType::ftBlob}) {
      DataPacket packet;
      // The quotes and the Ñ in the field name check that names are escaped like values; the
      // parameter name, the provider and the command text below carry quotes for the same purpose.
      packet.fields = {{"CAMPO \"Ñ\"", type, 25, true}, {"OTRO", TFieldType::ftInteger, 0, false}};
      // Four values over two fields make two rows, with the tested value first in row 0 and last
      // in row 1, next to both kinds of separator. In row 1 it sits in an integer column, so its
      // kind must come from the value and not from the field.
      packet.values = {c.value, Variant(int32_t{7}), Variant::Null(), c.value};
      const std::string text = protocol::encodePacket(packet);
      EXPECT_EQ(text, Redumped(text)) << c.label;
      // Equal text alone would not prove that the content is right, since a wrong value can also
      // be well formed; reading it back closes that gap.
      expectSamePacket(packet, protocol::AnswerBody(text).packet());

      const std::vector<ParamValue> params = {
          {"PSMCOD_EMPR", TFieldType::ftSmallint, Variant(int16_t{1})}, {"P\"2", type, c.value}};
      const std::string request = protocol::encodeStatementRequest(
          "DtsP\"x", UnicodeString::fromUtf8("SELECT \"A\"\n FROM T WHERE B = 'ñ'"), params);
      EXPECT_EQ(request, Redumped(request)) << c.label;
      const auto back = protocol::RequestBody(request).params();
      ASSERT_EQ(back.size(), 2u) << c.label;
      expectSameVariant(c.value, back[1].value, c.label);
    }
  }
  // A packet with nothing in it must still write both keys, because the reader refuses an answer
  // without "rows".
  EXPECT_EQ(protocol::encodePacket(DataPacket{}), R"({"fields":[],"rows":[]})");
}

// The packet and the statement request read without a document give what the document
// gives, or nothing; they give something for every text of the usual kinds the encoders
// write, and nothing for any text of another form, which the document then reads or refuses.
TEST(ReadMessagesTest, ReadWithoutADocumentTheyAreWhatTheDocumentGives) {
  // The labels left out are "empty", "not a number", "date" and "array". For those the direct
  // readers must return nothing and leave the text to the document.
  const std::set<std::string> usual = {"null",
                                       "small integer",
                                       "integer",
                                       "boolean",
                                       "whole double",
                                       "double",
                                       "huge double",
                                       "plain text",
                                       "text with quotes and backslashes",
                                       "text with control characters",
                                       "text outside ASCII",
                                       "bytes undefined in code page 1252",
                                       "bytes that are not text",
                                       "unicode string"};
  for (const TextCase& c : TextCases()) {
    DataPacket packet;
    // Only a string column is used here: a blob column would put the value in the bytes form,
    // which the direct readers leave to the document, as the last entries further down show.
    packet.fields = {{"CAMPO \"Ñ\"", TFieldType::ftString, 25, true},
                     {"OTRO", TFieldType::ftInteger, 0, false}};
    packet.values = {c.value, Variant(int32_t{7}), Variant::Null(), c.value};
    const std::string text = protocol::encodePacket(packet);
    const std::optional<DataPacket> read = protocol::readPacket(text);
    // Checked in both directions: a usual kind that is not read fails, and so does an unusual one
    // that is.
    EXPECT_EQ(read.has_value(), usual.count(c.label) == 1) << c.label;
    // The reference is what AnswerBody gives for the same text, not the original packet, because
    // the rule is that both ways of reading agree.
    if (read) expectSamePacket(protocol::AnswerBody(text).packet(), *read);

    const std::vector<ParamValue> params = {
        {"PSMCOD_EMPR", TFieldType::ftSmallint, Variant(int16_t{1})},
        {"P2", TFieldType::ftString, c.value}};
    const std::string request = protocol::encodeStatementRequest(
        "DtsPNmContr", UnicodeString::fromUtf8("SELECT \"A\"\n FROM T WHERE B = 'ñ'"), params);
    const auto statement = protocol::readStatementRequest(request);
    EXPECT_EQ(statement.has_value(), usual.count(c.label) == 1) << c.label;
    // An empty result is right for the unusual kinds and was judged on the line above; going on
    // would dereference an optional that holds nothing.
    if (!statement) continue;
    const protocol::RequestBody body(request);
    EXPECT_EQ(statement->provider, body.provider()) << c.label;
    EXPECT_EQ(statement->commandText, body.commandText()) << c.label;
    const auto params2 = body.params();
    ASSERT_EQ(statement->params.size(), params2.size()) << c.label;
    for (size_t i = 0; i < params2.size(); ++i) {
      EXPECT_EQ(statement->params[i].name, params2[i].name) << c.label;
      EXPECT_EQ(statement->params[i].type, params2[i].type) << c.label;
      expectSameVariant(params2[i].value, statement->params[i].value, c.label);
    }
  }

  // Nothing read does not mean malformed here. Some texts are valid and only differ from the
  // encoders' form, such as "rows" before "fields" or a blob column; others are broken, such as a
  // row of two values under one field. A size of 4294967296 is 2 to the 32nd, which must not wrap
  // round to 0.
  const char* const otherForms[] = {
      "",
      "no JSON",
      R"({"fields":[],"rows":[]} trailing)",
      R"({"rows":[],"fields":[]})",
      R"({"fields":[],"rows":[],"more":1})",
      R"({"fields":[{"name":"A","required":false,"size":1,"type":"Texto"}],"rows":[]})",
      R"({"fields":[{"name":"A","required":false,"size":4294967296,"type":"String"}],"rows":[]})",
      R"({"fields":[{"name":"A","required":false,"size":1,"type":"String"}],"rows":[[1,2]]})",
      R"({"fields":[{"name":"A","required":false,"size":1,"type":"String"}],"rows":[[]]})",
      R"({"fields":[],"rows":[[]]})",
      R"({"fields":[{"name":"A","required":false,"size":1,"type":"String"}],"rows":[[2147483648]]})",
      R"({"fields":[{"name":"A","required":false,"size":1,"type":"String"}],"rows":[[{"smallint":40000}]]})",
      R"({"fields":[{"name":"A","required":false,"size":1,"type":"String"}],"rows":[[{"ansi":"a","x":1}]]})",
      R"({"fields":[{"name":"A","required":false,"size":1,"type":"String"}],"rows":[[[1]]]})",
      R"({"fields":[{"name":"A","required":false,"size":1,"type":"String"}],"rows":[[[[[[1]]]]]]})",
      R"({"error":{"message":"No"}})",
      R"({"fields":[{"name":"B","required":false,"size":0,"type":"Blob"}],"rows":[[{"bytes":"YQ=="}]]})",
  };
  for (const char* text : otherForms) {
    EXPECT_FALSE(protocol::readPacket(text).has_value()) << text;
    // The same texts go to the other reader as well: a packet or an error answer must not be taken
    // for a statement request.
    EXPECT_FALSE(protocol::readStatementRequest(text).has_value()) << text;
  }
  // The three keys are right but not in the sorted order that the encoder writes: commandText,
  // params, provider.
  EXPECT_FALSE(
      protocol::readStatementRequest(R"({"provider":"P","commandText":"SELECT 1","params":[]})")
          .has_value());
  // Here the order of the outer keys is the encoder's; the blob parameter with its bytes value is
  // what leaves the request to the document.
  EXPECT_FALSE(
      protocol::readStatementRequest(
          R"({"commandText":"S","params":[{"name":"A","type":"Blob","value":{"bytes":"YQ=="}}],"provider":"P"})")
          .has_value());
}

// Spellings of JSON the writer never uses, read without a document: what is read is what
// the document reads; what the document refuses is not read.
TEST(ReadMessagesTest, OtherSpellingsAreReadAsTheDocumentReadsThemAndFaultsAreNotRead) {
  // Read: the direct reader must return the packet. Refused: neither way may accept the text.
  // Either: the direct reader may decline, but if it reads the value the document must give the
  // same.
  enum class Expect { Read, Refused, Either };
  struct Case {
    const char* name;
    std::string value;  // the one value of the packet's one row
    Expect expect;
  };
  const Case cases[] = {
      {"escapes in lower and upper case", R"("\u00e9\u00C9\u20AC")", Expect::Read},
      {"a surrogate pair", R"("\ud83d\uDE00")", Expect::Read},
      {"every short escape", R"("a\/b\b\f\n\r\t\"\\")", Expect::Read},
      {"an escaped NUL", R"("a\u0000b")", Expect::Read},
      {"UTF-8 of two, three and four bytes", "\"\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80\"",
       Expect::Read},
      {"the last code point", "\"\xF4\x8F\xBF\xBF\"", Expect::Read},
      {"minus zero", "-0", Expect::Read},
      {"a capital exponent", "1E2", Expect::Read},
      {"a negative fraction with an exponent", "-1.5e-3", Expect::Read},
      {"the lowest integer", "-2147483648", Expect::Read},
      {"a lone high surrogate", R"("\ud83d")", Expect::Refused},
      {"a lone low surrogate", R"("\ude00")", Expect::Refused},
      {"a high surrogate before a letter", R"("\ud83d\u0041")", Expect::Refused},
      {"an unknown escape", R"("\x")", Expect::Refused},
      {"a short unicode escape", R"("\u12G4")", Expect::Refused},
      {"a raw control character", "\"a\x01\"", Expect::Refused},
      {"an overlong slash", "\"\xC0\xAF\"", Expect::Refused},
      {"an encoded surrogate", "\"\xED\xA0\x80\"", Expect::Refused},
      {"past the last code point", "\"\xF4\x90\x80\x80\"", Expect::Refused},
      {"a cut character", "\"\xE2\x82\"", Expect::Refused},
      {"a lone continuation byte", "\"\x80\"", Expect::Refused},
      {"a byte no UTF-8 has", "\"\xFF\"", Expect::Refused},
      {"an unterminated text", "\"abc", Expect::Refused},
      {"a leading zero", "01", Expect::Refused},
      {"a point without digits", "1.", Expect::Refused},
      {"a point first", ".5", Expect::Refused},
      {"a minus alone", "-", Expect::Refused},
      {"an exponent without digits", "1e", Expect::Refused},
      {"a plus sign", "+1", Expect::Refused},
      {"not a number", "NaN", Expect::Refused},
      {"a cut literal", "tru", Expect::Refused},
      {"a trailing comma", "1,", Expect::Refused},
      {"a double out of range", "1e400", Expect::Refused},
      {"an integer past 64 bits", "18446744073709551616", Expect::Either},
      {"a subnormal double", "4.9e-324", Expect::Either},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Whitespace surrounds the tokens in places where the encoders write none, so skipping it is
    // tested with each value. The keys stay in the encoders' order, because another order is left
    // to the document.
    const std::string text =
        " \t\r\n{ \"fields\" : [ {\"name\":\"A\", \"required\":false, \"size\":1, "
        "\"type\":\"String\"} ] ,\n\"rows\":[ [ " +
        c.value + " ] ] }\n";
    const std::optional<DataPacket> read = protocol::readPacket(text);
    std::optional<DataPacket> document;
    // A refusal is an expected outcome here and just leaves document empty for the comparisons
    // below. Only EDatabaseError is caught, so any other exception still fails the test.
    try {
      document = protocol::AnswerBody(text).packet();
    } catch (const EDatabaseError&) {
    }
    // This holds for all three expectations: whatever the direct reader returns, the document must
    // accept as well and with the same content.
    if (read) {
      ASSERT_TRUE(document.has_value());
      expectSamePacket(*document, *read);
    }
    if (c.expect == Expect::Read) {
      EXPECT_TRUE(read.has_value());
    } else if (c.expect == Expect::Refused) {
      // The disjunction is true if either way accepted the text, so both have to be empty.
      EXPECT_FALSE(read.has_value() || document.has_value());
    }
  }
  // A byte-order mark, and nesting past the messages' depth, are left to the document.
  EXPECT_FALSE(protocol::readPacket("\xEF\xBB\xBF{\"fields\":[],\"rows\":[]}").has_value());
  // The same text as above without the mark is read, which shows that the three leading bytes
  // alone made the difference.
  EXPECT_TRUE(protocol::readPacket("{\"fields\":[],\"rows\":[]}").has_value());
}

}  // namespace
