#include "suite/controls/YNotas.h"

#include <QWidget>

#include "platform/protocol/Messages.h"
#include "platform/remote/RequestId.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/ButtonGlyphs.h"
#include "suite/controls/CurrentRecord.h"
#include "suite/controls/RecordToolTexts.h"
#include "suite/controls/YNotasDialog.h"

namespace texts = recordtooltexts;

namespace {

constexpr const char* kProvider = "DtsPNotas";
constexpr int kNoteTextMax = 2000;

// The record is resolved first, so its error wins when Forma is missing too. A Forma of spaces
// counts as missing, but callers send forma_ untrimmed.
CurrentRecord RecordOf(const TYNotas& button) {
  const CurrentRecord record = CurrentRecordOf(button.Name(), button.DataSet(), button.Campo());
  if (Trim(button.Forma()).isEmpty()) throw Exception(texts::NoFormName(button.Name()));
  return record;
}

Variant Ansi(const UnicodeString& text) { return Variant(AnsiString::fromUnicode(text)); }

// The limit counts the text as typed, outer spaces included, because addNote stores it untrimmed.
void CheckNoteText(const UnicodeString& text) {
  if (Trim(text).isEmpty()) throw Exception(texts::NoteEmpty());
  if (text.length() > kNoteTextMax) throw Exception(texts::NoteTooLong());
  // toCp1252 gives '?' for a character it cannot map, so a typed '?' has to be exempted: "¿Qué?"
  // passes, "→" is refused.
  for (char16_t c : text.view())
    if (c != u'?' && toCp1252(c) == '?') throw Exception(texts::NoteCharacters());
}

}  // namespace

TYNotas::TYNotas(TComponent* owner) : TSpeedButton(owner) {
  setFlat(true);
  setGlyph(NotesGlyph());
  setNumGlyphs(2);
  setHint(texts::NotesHint());
}

TYNotas::~TYNotas() = default;

void TYNotas::Notification(TComponent* component, bool removing) {
  TSpeedButton::Notification(component, removing);
  dataSet_.notified(component, removing);
}

std::vector<YNote> TYNotas::notes() const {
  const CurrentRecord record = RecordOf(*this);
  const DataPacket packet = RecordRows(record, kProvider, "FORMA", forma_);
  const size_t user = RequiredColumn(packet, "USER_CODE");
  const size_t time = RequiredColumn(packet, "NOTE_TIME");
  const size_t text = RequiredColumn(packet, "NOTE_TEXT");
  std::vector<YNote> notes;
  notes.reserve(packet.rowCount());
  // Rows keep the packet's order; nothing is sorted here.
  for (size_t r = 0; r < packet.rowCount(); ++r)
    notes.push_back(YNote{packet.value(r, user).toString(), packet.value(r, time).toDateTime(),
                          packet.value(r, text).toString()});
  return notes;
}

UnicodeString TYNotas::dialogTitle() const {
  if (!nombreRegistro_.isEmpty()) return texts::NotesTitle(nombreRegistro_, RecordOf(*this).key);
  return tituloForma_.isEmpty() ? texts::NotesHint() : tituloForma_;
}

void TYNotas::addNote(const UnicodeString& text) {
  CheckNoteText(text);
  const CurrentRecord record = RecordOf(*this);
  ChangeRecord change;
  change.kind = ChangeKind::Insert;
  change.fields = {{"COD_EMPR", TFieldType::ftSmallint},
                   {"FORM_NAME", TFieldType::ftString, 60},
                   {"RECORD_KEY", TFieldType::ftString, 200},
                   {"NOTE_TEXT", TFieldType::ftString, kNoteTextMax}};
  change.newValues = {Variant(static_cast<int16_t>(record.company)), Ansi(forma_), Ansi(record.key),
                      Ansi(text)};
  const std::string request = yanuva::protocol::encodeChange(change);
  change.requestId = request == unansweredNote_ ? unansweredNoteId_ : NewRequestId();
  TRemoteConnection& c = *record.connection;
  try {
    c.server().applyChange(c.token(), kProvider, change);
  } catch (const EConnectionLost&) {
    unansweredNote_ = request;
    unansweredNoteId_ = change.requestId;
    throw;
  }
  unansweredNote_.clear();
  unansweredNoteId_.clear();
}

void TYNotas::Click() {
  try {
    TSpeedButton::Click();
    ShowNotesDialog(*this);
  } catch (const std::exception& e) {
    App().HandleException(e);
  }
}

void TYNotas::syncWidget() {
  TSpeedButton::syncWidget();
  widget()->setAccessibleName(toQString(Hint().isEmpty() ? texts::NotesCaption() : Hint()));
}
