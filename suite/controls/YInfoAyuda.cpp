/*
 * Parses program items, links them to labels by taking over their OnClick handlers, and builds the
 * text that a click shows. links_ and keys_ are separate lists searched by label, so links and
 * keys can be set in either order, and a label stays under free notification while either list
 * names it. A new set of links first goes through unlinkAll(), which gives the labels' own
 * handlers back. Notification() removes a dying component from both lists, the dataset pointer and
 * the style.
 */
#include "suite/controls/YInfoAyuda.h"

#include <algorithm>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "suite/controls/CurrentRecord.h"
#include "suite/controls/RecordToolTexts.h"
#include "suite/controls/YInfoAyudaDialog.h"
#include "suite/controls/YLinkStyle.h"

namespace texts = recordtooltexts;

namespace {

// The items of one comma text: commas separate, blanks around an item are dropped, and
// double quotes enclose an item that holds commas or blanks (a doubled one inside stands
// for one). Blanks inside an unquoted item stay, so "A=x y" is one item. At least one
// item, possibly empty, so that every element keeps its place.
std::vector<UnicodeString> CommaItems(const UnicodeString& text) {
  // Each pass reads one item and stops at its comma or at the end. The text A=x y,"B=p,q",, gives
  // four items: A=x y, then B=p,q, then two empty ones, since a comma at the end still opens a
  // last item.
  std::vector<UnicodeString> items;
  const std::u16string_view s = text.view();
  size_t i = 0;
  while (true) {
    std::u16string item;
    while (i < s.size() && s[i] <= u' ') ++i;
    // A quote encloses an item only as its first character; elsewhere it is ordinary text.
    // Whatever stands between the closing quote and the next comma is skipped.
    if (i < s.size() && s[i] == u'"') {
      for (++i; i < s.size(); ++i) {
        if (s[i] != u'"') {
          item += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == u'"') {
          item += u'"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      while (i < s.size() && s[i] != u',') ++i;
    } else {
      while (i < s.size() && s[i] != u',') item += s[i++];
    }
    // The loop above drops leading blanks only; Trim takes the trailing ones, and also blanks just
    // inside the quotes.
    items.push_back(Trim(UnicodeString(item)));
    if (i >= s.size()) break;
    ++i;  // the comma
  }
  return items;
}

// Items of all elements are laid end to end, so positions count items and not elements: "A=1,B=2"
// and "C=3" give label 2 the item C=3. An empty element inside an array still yields one empty
// item and holds its place, while an empty or null variant yields none.
std::vector<UnicodeString> ProgramItems(const Variant& items) {
  if (items.type() != VarType::Array)
    return items.isEmptyOrNull() ? std::vector<UnicodeString>{} : CommaItems(items.toString());
  std::vector<UnicodeString> all;
  for (int i = items.arrayLowBound(); i <= items.arrayHighBound(); ++i)
    for (UnicodeString& item : CommaItems(items.at(i).toString())) all.push_back(std::move(item));
  return all;
}

}  // namespace

TYInfoAyuda::TYInfoAyuda(TComponent* owner)
    : TComponent(owner), style_(std::make_unique<YLinkStyle>()) {}

TYInfoAyuda::~TYInfoAyuda() {
  // The handlers installed on the labels capture this object, so they must be taken off before it
  // goes. unlinkAll() leaves the notification of labels that still have keys, and the loop below
  // ends those.
  unlinkAll();
  for (const Keys& k : keys_) k.label->RemoveFreeNotification(this);
  keys_.clear();
}

void TYInfoAyuda::watch(TLabel* label) { label->FreeNotification(this); }

// Call this after the label has left the list in question, since both checks look at what is still
// held.
void TYInfoAyuda::unwatchIfUnused(TLabel* label) {
  const bool linked = findLink(label) != nullptr;
  const bool keyed =
      std::any_of(keys_.begin(), keys_.end(), [label](const Keys& k) { return k.label == label; });
  if (!linked && !keyed) label->RemoveFreeNotification(this);
}

const TYInfoAyuda::Link* TYInfoAyuda::findLink(const TLabel* label) const noexcept {
  for (const Link& link : links_)
    if (link.label == label) return &link;
  return nullptr;
}

void TYInfoAyuda::unlinkAll() {
  // Swapping empties links_ before the loop; otherwise unwatchIfUnused() would still find each
  // label linked and keep its notification.
  std::vector<Link> old;
  old.swap(links_);
  for (Link& link : old) {
    link.label->OnClick = std::move(link.ownClick);
    unwatchIfUnused(link.label);
  }
  style_->setLinked({});
}

void TYInfoAyuda::AsignarEventosMouseDown(const std::vector<TLabel*>& labels,
                                          const Variant& items) {
  // The items are parsed before the old links are dropped, so an exception while reading them
  // leaves those links working.
  const std::vector<UnicodeString> programs = ProgramItems(items);
  unlinkAll();
  std::vector<TControl*> linked;
  for (size_t i = 0; i < labels.size() && i < programs.size(); ++i) {
    TLabel* label = labels[i];
    const UnicodeString& item = programs[i];
    if (!label || item.isEmpty()) continue;
    // The first equals sign separates, so P1=a=b gives the code P1 and the path a=b. Without one,
    // find() returns npos, substr() takes the whole item as the code and the path stays empty.
    const size_t equals = item.view().find(u'=');
    UnicodeString code = Trim(UnicodeString(item.view().substr(0, equals)));
    UnicodeString path = equals == std::u16string_view::npos
                             ? UnicodeString()
                             : Trim(UnicodeString(item.view().substr(equals + 1)));
    if (code.isEmpty()) continue;
    // A label listed twice keeps one link and takes the later code and path. A second link would
    // save this component's handler as the label's own, and unlinkAll() could then put it back on
    // the label.
    if (auto it = std::find_if(links_.begin(), links_.end(),
                               [label](const Link& l) { return l.label == label; });
        it != links_.end()) {
      it->code = std::move(code);
      it->path = std::move(path);
      continue;
    }
    // The label's own handler is moved into the link before the next statement replaces it.
    links_.push_back(Link{label, std::move(code), std::move(path), std::move(label->OnClick)});
    label->OnClick = [this, label](TComponent*) { labelClicked(label); };
    watch(label);
    linked.push_back(label);
  }
  style_->setLinked(linked);
}

void TYInfoAyuda::CrearLlavesInformacion(const UnicodeString& keyFields,
                                         const UnicodeString& recordFields, TLabel* label) {
  if (!label) return;
  std::vector<UnicodeString> keys = SplitFieldNames(keyFields);
  std::vector<UnicodeString> fields = SplitFieldNames(recordFields);
  // The check comes before keys_ is touched, so a mismatch such as two key names against one
  // record field leaves the label's earlier keys in place.
  if (keys.size() != fields.size())
    throw Exception(
        texts::KeyCountMismatch(static_cast<int>(keys.size()), static_cast<int>(fields.size())));
  std::erase_if(keys_, [label](const Keys& k) { return k.label == label; });
  keys_.push_back(Keys{label, std::move(keys), std::move(fields)});
  watch(label);
}

bool TYInfoAyuda::isLinked(const TLabel* label) const noexcept {
  return findLink(label) != nullptr;
}

UnicodeString TYInfoAyuda::programCode(const TLabel* label) const {
  const Link* link = findLink(label);
  return link ? link->code : UnicodeString();
}

UnicodeString TYInfoAyuda::helpPath(const TLabel* label) const {
  const Link* link = findLink(label);
  return link ? link->path : UnicodeString();
}

UnicodeString TYInfoAyuda::information(const TLabel* label) const {
  const Link* link = findLink(label);
  if (!link) return {};
  UnicodeString text = texts::ProgramLine(link->code) + u"\n" + texts::HelpLine(link->path);
  const auto keys =
      std::find_if(keys_.begin(), keys_.end(), [label](const Keys& k) { return k.label == label; });
  if (keys == keys_.end() || keys->keys.empty()) return text;
  const TDataSet* dataSet = dataSet_.get();
  if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
    return text + u"\n" + texts::NoRecordLine();
  for (size_t i = 0; i < keys->keys.size(); ++i)
    text += u"\n" + keys->keys[i] + u" = " + dataSet->FieldByName(keys->fields[i])->AsString();
  return text;
}

void TYInfoAyuda::labelClicked(TLabel* label) {
  // information() is empty for a label without a link, and this keeps an empty dialog from
  // opening.
  if (!findLink(label)) return;
  try {
    ShowInformationDialog(titulo_.isEmpty() ? texts::InformationTitle() : titulo_,
                          information(label));
  } catch (const std::exception& e) {
    App().HandleException(e);
  }
}

void TYInfoAyuda::Notification(TComponent* component, bool removing) {
  TComponent::Notification(component, removing);
  if (!removing) return;
  // The component is being destroyed, so from here on its address is compared and nothing is
  // called on it. That is why a saved handler is dropped here and not given back.
  dataSet_.notified(component, removing);
  // The label is going away: its handler and widget go with it.
  std::erase_if(links_, [component](const Link& l) { return l.label == component; });
  std::erase_if(keys_, [component](const Keys& k) { return k.label == component; });
  style_->forget(component);
}
