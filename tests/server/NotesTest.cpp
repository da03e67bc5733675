// Notes on a record through "DtsPNotas": the server stamps each new note with the
// session's user and its own time whatever the client sent, reads one record's notes
// newest first, keeps to the user's companies, and refuses every other change, storing
// nothing. On both back-ends.

#include <cmath>

#include "server/ServerClock.h"
#include "server/ValueConversion.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

using enum TFieldType;

// Notes are posted with applyChange, read back with get and checked column by column, by position.
// Note fills in an id, a user and a time that the server must not keep, and NewNote wraps the row
// as an insert, so finding one of them in an answer means the client was believed. post and notes
// work through the server under a session, while noteCount and one direct INSERT reach the table
// without it. The stamps follow now_, which the first test moves forward between two notes to give
// them different times.
const std::vector<FieldDef> kNoteFields{{"ID", ftInteger},
                                        {"COD_EMPR", ftSmallint},
                                        {"FORM_NAME", ftString, 60},
                                        {"RECORD_KEY", ftString, 200},
                                        {"USER_CODE", ftString, 30},
                                        {"NOTE_TIME", ftDateTime},
                                        {"NOTE_TEXT", ftString, 2000}};

// A note as a client posts it, with a user, a time and an id of its own making.
std::vector<Variant> Note(int company, const char* form, const char* key, const Variant& text) {
  // The order is that of kNoteFields, and the tests read answers by the same positions: 0 is the
  // id, 4 the user, 5 the time and 6 the text.
  return {Int(999),        Small(company),     Text(form), Text(key),
          Text("INTRUSO"), DateOf(2001, 1, 1), text};
}

ChangeRecord NewNote(std::vector<Variant> values) {
  // An insert has no old row, so the third member is empty; the deletion further down fills it and
  // leaves the last one empty instead.
  return ChangeRecord{ChangeKind::Insert, kNoteFields, {}, std::move(values)};
}

Variant ServerTime(int64_t seconds) {
  // The seconds become a local timestamp text first and a date value from that text, so the
  // expected value is made by the same TimestampValue that a timestamp column's text is checked
  // against in the packet reader's tests.
  return Variant::fromDateTime(TimestampValue(LocalTimestamp(seconds)));
}

class NotesTest : public ServerTest {
 protected:
  void post(const ChangeRecord& change, const std::string& token) {
    server_->applyChange(token, "DtsPNotas", change);
  }
  void post(const ChangeRecord& change) { post(change, token_); }
  DataPacket notes(int company, const char* form, const char* key) {
    // With an empty text the provider runs its own statement, and these three parameters together
    // pick the record.
    return get(
        "DtsPNotas", "",
        {ParamValue{"CODEMPR", ftSmallint, Int(company)}, ParamValue{"FORMA", ftString, Text(form)},
         ParamValue{"LLAVE", ftString, Text(key)}});
  }
  // No count is -1, so a query that gives no value cannot pass for an expected number.
  int64_t noteCount() const { return db_->scalar("SELECT COUNT(*) FROM ZR_NOTES").value_or(-1); }
};

TEST_P(NotesTest, TheServerStampsTheSessionUserAndItsOwnTime) {
  post(NewNote(Note(7, "YPnLibme", "4", Text("Llamar al colegio"))));
  // Kept before the clock moves, because the older note must still show this time afterwards.
  const int64_t first = now_;
  now_ += 90;
  post(NewNote(Note(7, "YPnLibme", "4", Text("El colegio confirmó la matrícula"))));
  const std::string luis = signOn("LUIS", "otra");
  // Form and key are those of ANA's two notes, so only the company keeps this one out of the
  // packet read next.
  post(NewNote(Note(8, "YPnLibme", "4", Text("Nota de otra empresa"))), luis);

  const DataPacket packet = notes(7, "YPnLibme", "4");
  EXPECT_EQ(packet.fields, (std::vector<FieldDef>{{"ID", ftInteger, 0, true},
                                                  {"COD_EMPR", ftSmallint, 0, true},
                                                  {"FORM_NAME", ftString, 60, true},
                                                  {"RECORD_KEY", ftString, 200, true},
                                                  {"USER_CODE", ftString, 30, true},
                                                  {"NOTE_TIME", ftDateTime, 0, true},
                                                  {"NOTE_TEXT", ftString, 2000, true}}));
  ASSERT_EQ(packet.rowCount(), 2u);
  // Newest first; the client's id, user and time are nowhere.
  EXPECT_EQ(packet.value(0, 6), Text("El colegio confirmó la matrícula"));
  EXPECT_EQ(packet.value(0, 4), Text("ANA"));
  EXPECT_EQ(packet.value(0, 5), ServerTime(now_));
  EXPECT_EQ(packet.value(1, 6), Text("Llamar al colegio"));
  EXPECT_EQ(packet.value(1, 4), Text("ANA"));
  EXPECT_EQ(packet.value(1, 5), ServerTime(first));
  EXPECT_NE(packet.value(0, 0), Int(999));
  // Both notes were sent with the id 999, so ids taken from the client would be equal here.
  EXPECT_NE(packet.value(0, 0), packet.value(1, 0));

  // ANA reads LUIS's note of company 8, one of hers too.
  ASSERT_EQ(notes(8, "YPnLibme", "4").rowCount(), 1u);
  EXPECT_EQ(notes(8, "YPnLibme", "4").value(0, 4), Text("LUIS"));
}

TEST_P(NotesTest, NotesOfOneRecordOnly) {
  // Each of the three notes after this one differs from it in a single part: key, form or company.
  // A read that ignored one part would return two rows, and the key 41 also catches a match on the
  // beginning of the key.
  post(NewNote(Note(7, "YPnLibme", "4", Text("la del registro"))));
  post(NewNote(Note(7, "YPnLibme", "41", Text("otra llave"))));
  post(NewNote(Note(7, "YPnOtra", "4", Text("otra forma"))));
  post(NewNote(Note(8, "YPnLibme", "4", Text("otra empresa"))));
  const DataPacket packet = notes(7, "YPnLibme", "4");
  ASSERT_EQ(packet.rowCount(), 1u);
  EXPECT_EQ(packet.value(0, 6), Text("la del registro"));
  EXPECT_EQ(notes(7, "YPnLibme", "5").rowCount(), 0u) << "a record without notes has none";
}

TEST_P(NotesTest, ANoteOfTheLongestLengthIsKeptWhole) {
  // Exactly the width of NOTE_TEXT; the 2001 characters refused in the next test fix the limit
  // from the other side.
  const std::string longest(2000, 'x');
  post(NewNote(Note(7, "YPnLibme", "4", Text(longest.c_str()))));
  EXPECT_EQ(notes(7, "YPnLibme", "4").value(0, 6), Text(longest.c_str()));
}

struct RefusedNote {
  const char* label;
  ChangeRecord change;
  const char* message;
};

TEST_P(NotesTest, RefusedNotesStoreNothing) {
  post(NewNote(Note(7, "YPnLibme", "4", Text("la que hay"))));
  const std::vector<Variant> stored = notes(7, "YPnLibme", "4").values;
  std::vector<Variant> edited = stored;
  edited[6] = Text("cambiada");
  const std::string tooLong(2001, 'x');
  const std::string formTooLong(61, 'F');
  const RefusedNote cases[] = {
      {"another company", NewNote(Note(9, "YPnLibme", "4", Text("ajena"))),
       "No tiene permiso para la empresa 9"},
      {"a modification", ChangeRecord{ChangeKind::Modify, kNoteFields, stored, edited},
       "Las notas no se pueden modificar ni borrar."},
      {"a deletion", ChangeRecord{ChangeKind::Delete, kNoteFields, stored, {}},
       "Las notas no se pueden modificar ni borrar."},
      {"an empty text", NewNote(Note(7, "YPnLibme", "4", Text(""))),
       "Escriba el texto de la nota."},
      {"a blank text", NewNote(Note(7, "YPnLibme", "4", Text(" \r\n\t "))),
       "Escriba el texto de la nota."},
      {"a null text", NewNote(Note(7, "YPnLibme", "4", Null())), "Escriba el texto de la nota."},
      {"a text too long", NewNote(Note(7, "YPnLibme", "4", Text(tooLong.c_str()))),
       "La nota no puede tener más de 2000 caracteres."},
      {"a character outside the code page",
       NewNote(Note(7, "YPnLibme", "4", Variant(UnicodeString::fromUtf8("Revisado ✓")))),
       "La nota contiene caracteres que no se pueden guardar."},
      {"no form", NewNote(Note(7, "", "4", Text("sin forma"))),
       "Falta el valor del campo FORM_NAME"},
      {"a form name too long", NewNote(Note(7, formTooLong.c_str(), "4", Text("larga"))),
       "El valor del campo FORM_NAME no puede tener más de 60 caracteres"},
      {"no key", NewNote(Note(7, "YPnLibme", "", Text("sin llave"))),
       "Falta el valor del campo RECORD_KEY"},
      {"no company",
       NewNote({Int(1), Null(), Text("YPnLibme"), Text("4"), Null(), Null(), Text("sin empresa")}),
       "Falta el valor del campo COD_EMPR"},
      // 7.9 would round to company 8, which ANA may use too.
      {"a company that is not whole",
       NewNote({Int(1), Float(7.9), Text("YPnLibme"), Text("4"), Null(), Null(), Text("fracción")}),
       "El valor del campo COD_EMPR debe ser un número entero."},
      {"a company that is no number",
       NewNote({Int(1), Float(std::nan("")), Text("YPnLibme"), Text("4"), Null(), Null(),
                Text("sin número")}),
       "El valor del campo COD_EMPR no es un número válido."},
      {"a NUL in the text",
       NewNote(Note(7, "YPnLibme", "4", Variant(AnsiString(std::string("antes\0despu\xE9s", 13))))),
       "La nota contiene caracteres que no se pueden guardar."},
      {"a character beyond the basic plane",
       NewNote(Note(7, "YPnLibme", "4", Variant(UnicodeString::fromUtf8("Listo 😀")))),
       "La nota contiene caracteres que no se pueden guardar."},
      {"a NUL in the key",
       NewNote({Int(1), Small(7), Text("YPnLibme"), Variant(AnsiString(std::string("4\0", 2))),
                Null(), Null(), Text("llave")}),
       "El valor de RECORD_KEY contiene caracteres que no se pueden guardar."},
  };
  for (const RefusedNote& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MessageOf([&] { post(c.change); }), c.message);
  }
  EXPECT_EQ(noteCount(), 1);
  EXPECT_EQ(notes(7, "YPnLibme", "4").values, stored);
}

TEST_P(NotesTest, TheNotesOfACompanyTheUserMayNotUseAreNotRead) {
  // Written straight to the table because the server would refuse to post for company 9. The
  // refusal below is thus about a note that does exist, not about an empty answer.
  db_->exec(
      "INSERT INTO ZR_NOTES (COD_EMPR, FORM_NAME, RECORD_KEY, USER_CODE, NOTE_TIME, NOTE_TEXT)"
      " VALUES (9, 'YPnLibme', '1', 'PEDRO', '2024-01-01 00:00:00.000', 'reservada');");
  EXPECT_EQ(MessageOf([&] { notes(9, "YPnLibme", "1"); }), "No tiene permiso para la empresa 9");
  // Leaving the company out is refused as well; it does not widen the read to the notes of all
  // companies.
  EXPECT_EQ(MessageOf([&] {
              get("DtsPNotas", "",
                  {ParamValue{"FORMA", ftString, Text("YPnLibme")},
                   ParamValue{"LLAVE", ftString, Text("1")}});
            }),
            "Falta el valor del parámetro CODEMPR");
}

INSTANTIATE_TEST_SUITE_P(Backends, NotesTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
