// What assistive technology and the keyboard get from captions: accessible names from
// captions, labels and hints, and a label's accelerator focusing its control.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

#include "ActiveForm.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"

namespace {

// Each test gets a new fixture and so an empty form. Controls are created with the form as their
// owner and parent, and a test deletes one only where the deletion is what it checks.
class AccessibilityTest : public ::testing::Test {
 public:
  // Runs once before the first test of the suite, because widgets need the application to exist.
  static void SetUpTestSuite() { App().Initialize(); }
  // The caption is set before the parent, so the control already has its text when it joins the
  // form.
  template <class T>
  T* add(const char16_t* caption, TWinControl* parent = nullptr) {
    auto* control = new T(&form);
    control->setCaption(caption);
    control->setParent(parent ? parent : &form);
    return control;
  }
  TLabel* labelFor(TWinControl* control, const char16_t* caption) {
    auto* label = add<TLabel>(caption);
    label->setFocusControl(control);
    return label;
  }
  TForm form{nullptr};
};

TEST_F(AccessibilityTest, EveryWidgetIsNamedByItsCaptionItsLabelOrItsHint) {
  struct Case {
    const char* name;
    std::function<TControl*(AccessibilityTest&)> make;
    const char* expected;
  };
  const Case cases[] = {
      {"button caption without its accelerator",
       [](AccessibilityTest& t) { return t.add<TButton>(u"&Grabar"); }, "Grabar"},
      {"a doubled ampersand is one",
       [](AccessibilityTest& t) { return t.add<TBitBtn>(u"Altas && &bajas"); }, "Altas & bajas"},
      {"group box caption",
       [](AccessibilityTest& t) { return t.add<TGroupBox>(u"Datos del plan"); }, "Datos del plan"},
      {"radio group caption",
       [](AccessibilityTest& t) { return t.add<TRadioGroup>(u"Fuente Datos"); }, "Fuente Datos"},
      {"edit named by its label",
       [](AccessibilityTest& t) {
         auto* edit = t.add<TEdit>(u"12");
         t.labelFor(edit, u"&Código:");
         return edit;
       },
       "Código:"},
      {"combo box named by its label",
       [](AccessibilityTest& t) {
         auto* combo = t.add<TComboBox>(u"");
         t.labelFor(combo, u"&Empresa");
         return combo;
       },
       "Empresa"},
      {"data-aware edit named by its label",
       [](AccessibilityTest& t) {
         auto* edit = t.add<TDBEdit>(u"");
         t.labelFor(edit, u"&Nombre");
         return edit;
       },
       "Nombre"},
      {"a button keeps its own caption before a label's",
       [](AccessibilityTest& t) {
         auto* button = t.add<TButton>(u"&Buscar");
         t.labelFor(button, u"Empleado");
         return button;
       },
       "Buscar"},
      {"speed button without caption by its hint",
       [](AccessibilityTest& t) {
         auto* button = new TSpeedButton(&t.form);
         button->setHint(u"Buscar empleado");
         button->setParent(&t.form);
         return button;
       },
       "Buscar empleado"},
      {"edit without label by its hint",
       [](AccessibilityTest& t) {
         auto* edit = t.add<TEdit>(u"");
         edit->setHint(u"Número del plan");
         return edit;
       },
       "Número del plan"},
      {"label caption", [](AccessibilityTest& t) { return t.add<TLabel>(u"&Fecha"); }, "Fecha"},
      {"a caption's padding blanks are not read",
       [](AccessibilityTest& t) { return t.add<TGroupBox>(u"  Beneficiario  "); }, "Beneficiario"},
      {"a label's padding blanks neither",
       [](AccessibilityTest& t) {
         auto* edit = t.add<TEdit>(u"");
         t.labelFor(edit, u" Código ");
         return edit;
       },
       "Código"},
      {"a name given goes before the label's, trimmed",
       [](AccessibilityTest& t) {
         auto* edit = t.add<TDBEdit>(u"");
         t.labelFor(edit, u"Identificación");
         edit->setAccessibleName(u" Identificación del tercero ");
         return edit;
       },
       "Identificación del tercero"},
      {"a name given goes before the caption, which stays",
       [](AccessibilityTest& t) {
         auto* button = t.add<TButton>(u"&Buscar");
         button->setAccessibleName(u"Buscar tercero");
         EXPECT_EQ(qobject_cast<QAbstractButton*>(button->widget())->text(), "&Buscar");
         return button;
       },
       "Buscar tercero"},
      {"an empty name goes back to the derived one",
       [](AccessibilityTest& t) {
         auto* button = new TSpeedButton(&t.form);
         button->setHint(u"Elegir fecha");
         button->setParent(&t.form);
         button->setAccessibleName(u"Otra");
         button->setAccessibleName(u"");
         return button;
       },
       "Elegir fecha"},
  };
  form.Handle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TControl* control = c.make(*this);
    EXPECT_EQ(control->AccessibleName().toUtf8(), c.expected);
    EXPECT_EQ(control->widget()->accessibleName().toStdString(), c.expected);
  }
}

// The ampersand stays in the tab's text, where Qt reads it as the mnemonic, but is dropped from
// the accessible name.
TEST_F(AccessibilityTest, ATabSheetIsNamedByItsTabText) {
  auto* pages = add<TPageControl>(u"");
  auto* sheet = new TTabSheet(&form);
  sheet->setCaption(u"&Pagos");
  sheet->setPageControl(pages);
  form.Handle();
  EXPECT_EQ(sheet->widget()->accessibleName(), "Pagos");
  EXPECT_EQ(qobject_cast<QTabWidget*>(pages->widget())->tabText(0), "&Pagos");
}

// The hint is there from the start but gives way to the label. Once the label is deleted the name
// falls back to the hint, so the edit must not keep the label's last caption.
TEST_F(AccessibilityTest, TheLabelsNameFollowsItsCaptionAndGoesWithIt) {
  auto* edit = add<TEdit>(u"");
  edit->setHint(u"Código del empleado");
  auto* label = labelFor(edit, u"&Código");
  form.Handle();
  label->setCaption(u"C&ontrato");
  EXPECT_EQ(edit->widget()->accessibleName(), "Contrato");
  delete label;
  EXPECT_EQ(edit->widget()->accessibleName(), "Código del empleado");
}

// Covers the whole path of an accelerator: the label's focus control becomes the buddy of its
// QLabel, and Qt then moves the focus on Alt+C.
TEST_F(AccessibilityTest, AltWithTheLabelsLetterFocusesItsControl) {
  form.setBounds(0, 0, 300, 120);
  // The label comes first, so its widget is made before the edit's.
  auto* label = add<TLabel>(u"&Código");
  auto* first = add<TEdit>(u"");
  first->setBounds(100, 0, 100, 21);
  auto* codigo = add<TEdit>(u"");
  codigo->setBounds(100, 40, 100, 21);
  label->setFocusControl(codigo);
  auto* plain = add<TLabel>(u"&Sin control");
  plain->setTop(80);
  // Qt handles shortcuts only in an active window, so a mere handle would not do here.
  ShowActive(form);
  auto* shownLabel = qobject_cast<QLabel*>(label->widget());
  EXPECT_EQ(shownLabel->buddy(), codigo->widget());
  EXPECT_EQ(shownLabel->text(), "&Código");
  // Without a control to focus there is no accelerator, so the text loses its ampersand.
  EXPECT_EQ(qobject_cast<QLabel*>(plain->widget())->text(), "Sin control");
  // The focus starts on the other edit, so only the shortcut can bring it to `codigo`.
  first->widget()->setFocus();
  QTest::keyClick(first->widget(), Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), codigo->widget());
}

TEST_F(AccessibilityTest, AClickableLabelIsALinkThatPressesAndAPlainOneStaysText) {
  TLabel* link = add<TLabel>(u"Nro. Contrato");
  int clicks = 0;
  link->OnClick = [&clicks](TComponent*) { ++clicks; };
  TLabel* plain = add<TLabel>(u"Nombres");
  form.Handle();

  QAccessibleInterface* linked = QAccessible::queryAccessibleInterface(link->widget());
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->role(), QAccessible::Link);
  EXPECT_EQ(linked->text(QAccessible::Name), QStringLiteral("Nro. Contrato"));
  ASSERT_NE(linked->actionInterface(), nullptr);
  linked->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 1);

  QAccessibleInterface* text = QAccessible::queryAccessibleInterface(plain->widget());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->role(), QAccessible::StaticText);
}

}  // namespace
