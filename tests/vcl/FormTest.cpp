// Forms and controls: ownership, the lazily made widget, handles, owner windows, docking,
// creation, closing and modal runs.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <string>

#include "ActiveForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Create.h"

namespace {

// A form resource in code: a panel with an edit and a label, and a button.
class TSampleForm : public TForm {
 public:
  // Every control is owned by the form, which frees it and finds it by name. The parent is a
  // separate matter and decides where the control sits: the edit and the label are in the panel,
  // the button directly on the form. No widget is made here.
  explicit TSampleForm(TComponent* owner) : TForm(owner) {
    setName(u"SampleForm");
    setCaption(u"Muestra");
    setBounds(10, 20, 300, 200);
    panel = new TPanel(this);
    panel->setName(u"Panel1");
    panel->setBounds(0, 0, 300, 50);
    panel->setParent(this);
    edit = new TEdit(this);
    edit->setName(u"Edit1");
    edit->setBounds(5, 5, 100, 21);
    edit->setParent(panel);
    label = new TLabel(this);
    label->setName(u"Label1");
    label->setCaption(u"Código");
    label->setParent(panel);
    button = new TButton(this);
    button->setName(u"BtnOk");
    button->setModalResult(mrOk);
    button->setParent(this);
  }
  TPanel* panel;
  TEdit* edit;
  TLabel* label;
  TButton* button;
};

class FormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  // Some tests give the application the handle of a local host window. Clearing it keeps a handle
  // of a destroyed window from reaching the next test.
  void TearDown() override { App().setHandle(0); }
};

TEST_F(FormTest, FreeingTheFormFreesItsComponentsAndTheirWidgets) {
  auto* form = new TSampleForm(&App());
  form->Handle();
  QPointer<QWidget> formWidget = form->widget();
  QPointer<QWidget> editWidget = form->edit->widget();
  // The widget must exist at this point, or the null checks after the delete would pass without
  // proving anything.
  ASSERT_TRUE(editWidget);
  // The count is taken with the form already owned by the application, so freeing it must lower
  // the count by one. A QPointer turns null when its widget is destroyed.
  const int before = App().ComponentCount();
  delete form;
  EXPECT_EQ(App().ComponentCount(), before - 1);
  EXPECT_FALSE(formWidget);
  EXPECT_FALSE(editWidget);
}

TEST_F(FormTest, AChildFreedFirstLeavesItsParentAndTakesItsWidget) {
  TSampleForm form(nullptr);
  form.Handle();
  QPointer<QWidget> editWidget = form.edit->widget();
  delete form.edit;
  // The panel held the edit and the label. With the edit gone, the label moves down to index 0 and
  // the form must not free the edit a second time.
  EXPECT_EQ(form.panel->ControlCount(), 1);
  EXPECT_EQ(form.panel->Controls(0), form.label);
  EXPECT_FALSE(editWidget);
  EXPECT_EQ(form.FindComponent(u"Edit1"), nullptr);
}

TEST_F(FormTest, AParentFreedFirstDetachsChildrenOwnedElsewhere) {
  TComponent owner(nullptr);
  auto* edit = new TEdit(&owner);
  {
    TSampleForm form(nullptr);
    // The edit's owner lives longer than the form that holds its parent. When the block ends, the
    // panel's widget takes its child widgets with it, so the edit must lose both its parent and
    // its widget pointer.
    edit->setParent(form.panel);
    form.Handle();
    ASSERT_NE(edit->widget(), nullptr);
  }
  EXPECT_EQ(edit->Parent(), nullptr);
  EXPECT_EQ(edit->widget(), nullptr);
}

TEST_F(FormTest, WidgetsAreMadeOnlyWhenAHandleIsNeededAndCarryTheNames) {
  TSampleForm form(nullptr);
  EXPECT_FALSE(form.HandleAllocated());
  EXPECT_EQ(form.edit->widget(), nullptr);
  // Text set while there is no widget is kept in the model and must be there when the widget is
  // made.
  form.edit->setText(u"antes");
  form.Handle();
  ASSERT_TRUE(form.HandleAllocated());
  EXPECT_EQ(form.widget()->objectName(), "SampleForm");
  for (TControl* c : {static_cast<TControl*>(form.panel), static_cast<TControl*>(form.edit),
                      static_cast<TControl*>(form.label), static_cast<TControl*>(form.button)}) {
    ASSERT_NE(c->widget(), nullptr) << c->Name().toUtf8();
    EXPECT_EQ(c->widget()->objectName().toStdString(), c->Name().toUtf8());
  }
  // Qt finds the edit from the form's widget although the panel lies between them, because
  // findChild searches all levels.
  EXPECT_EQ(form.widget()->findChild<QWidget*>("Edit1"), form.edit->widget());
  EXPECT_EQ(form.widget()->windowTitle(), "Muestra");
  EXPECT_EQ(form.edit->widget()->property("text").toString(), "antes");
}

TEST_F(FormTest, TheWidgetMirrorsLaterChangesOfTheModel) {
  TSampleForm form(nullptr);
  form.Handle();
  QWidget* edit = form.edit->widget();
  form.edit->setBounds(7, 8, 90, 23);
  form.edit->setEnabled(false);
  form.edit->setHint(u"Ayuda");
  form.edit->setText(u"después");
  form.setCaption(u"Otra");
  EXPECT_EQ(edit->geometry(), QRect(7, 8, 90, 23));
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ(edit->toolTip(), "Ayuda");
  EXPECT_EQ(edit->property("text").toString(), QString::fromUtf8("después"));
  EXPECT_EQ(form.widget()->windowTitle(), "Otra");
}

TEST_F(FormTest, UserTypingReachesTheModelAndRunsOnChange) {
  TSampleForm form(nullptr);
  // Counts the runs of OnChange. Writing the widget's property leaves it at 0. Setting "abcdef" is
  // cut to four characters, "abcd", and counts once; setting the same "abcd" again is no change,
  // so the count stays at 1.
  int changes = 0;
  form.edit->OnChange = [&](TComponent* sender) {
    EXPECT_EQ(sender, form.edit);
    ++changes;
  };
  form.edit->setMaxLength(4);
  form.Handle();
  form.edit->widget()->setProperty("text", "x");  // a programmatic widget change is not an edit
  EXPECT_EQ(changes, 0);
  form.edit->setText(u"abcdef");
  EXPECT_EQ(form.edit->Text(), u"abcd");
  EXPECT_EQ(changes, 1);
  form.edit->setText(u"abcd");
  EXPECT_EQ(changes, 1);
}

TEST_F(FormTest, HandlesResolveBackToTheirControls) {
  TSampleForm form(nullptr);
  const HWND formHandle = form.Handle();
  const HWND editHandle = form.edit->Handle();
  EXPECT_NE(formHandle, 0u);
  EXPECT_NE(formHandle, editHandle);
  EXPECT_EQ(FindControl(formHandle), &form);
  EXPECT_EQ(FindControl(editHandle), form.edit);
  EXPECT_EQ(FindControl(0), nullptr);
  EXPECT_EQ(form.Handle(), formHandle);  // asked again, the same window
}

TEST_F(FormTest, AFreedControlsHandleResolvesToNothing) {
  auto* form = new TSampleForm(nullptr);
  const HWND handle = form->Handle();
  delete form;
  // Just the number is kept after the delete. The lookup must have dropped its entry, or it would
  // return a pointer to a freed form.
  EXPECT_EQ(FindControl(handle), nullptr);
}

TEST_F(FormTest, AHandleOfAControlWithoutParentIsRefused) {
  TEdit edit(nullptr);
  edit.setName(u"EdtSuelto");
  // A lone edit has no window to be placed in, so asking for its handle throws. The message names
  // the control, and no half-made handle is left behind.
  try {
    edit.Handle();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "El control 'EdtSuelto' no tiene ventana padre"_us);
  }
  EXPECT_FALSE(edit.HandleAllocated());
}

TEST_F(FormTest, AFormOwnedByTheApplicationIsAWindowOwnedByTheApplicationsHandle) {
  QWidget host;
  host.setObjectName("host");
  // winId makes Qt create the native window, so the application gets a real handle that can be
  // traced back to this widget.
  App().setHandle(static_cast<HWND>(host.winId()));
  // The form is declared after the host and so is destroyed first. Its widget is a Qt child of the
  // host, which would otherwise delete it.
  auto form = std::make_unique<TSampleForm>(&App());
  form->Handle();
  EXPECT_EQ(form->widget()->parentWidget(), &host);
  // Having a parent widget normally makes a widget part of its parent. Here it must remain a
  // separate top-level window that is merely owned by the host.
  EXPECT_TRUE(form->widget()->isWindow());

  TSampleForm unowned(nullptr);
  unowned.setName(u"Unowned");
  unowned.Handle();
  EXPECT_EQ(unowned.widget()->parentWidget(), nullptr);
}

TEST_F(FormTest, AnUnknownApplicationHandleGivesNoOwnerWindow) {
  // No window in this test has this handle. The form must then come up without an owner window
  // instead of failing.
  App().setHandle(0x7FFFFFF0u);
  auto form = std::make_unique<TSampleForm>(&App());
  form->Handle();
  EXPECT_EQ(form->widget()->parentWidget(), nullptr);
}

TEST_F(FormTest, ADockedFormStillResolvesAndFollowsTheHostsLayout) {
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  // Without margins the form gets the host's whole area, which is why the sizes below are exactly
  // 640 and 480.
  layout->setContentsMargins(0, 0, 0, 0);
  host.resize(640, 480);
  host.show();
  TSampleForm form(nullptr);
  const HWND handle = form.Handle();
  QWidget* docked = QWidget::find(static_cast<WId>(handle));
  ASSERT_EQ(docked, form.widget());
  // Giving the widget a new parent makes it an ordinary child, no longer a window. Its handle must
  // still lead to the form.
  docked->setParent(&host);
  layout->addWidget(docked);
  docked->show();
  // The layout hands out sizes through events, so they have to run before the form's size is read.
  QApplication::processEvents();
  EXPECT_EQ(FindControl(handle), &form);
  EXPECT_FALSE(docked->isWindow());
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.ClientWidth(), 640);
  EXPECT_EQ(form.ClientHeight(), 480);
  form.setClientHeight(100);  // a later model change keeps the form docked and shown
  EXPECT_TRUE(docked->isVisible());
  EXPECT_EQ(docked->parentWidget(), &host);
}

// Records the order of the creation steps.
class TCreatedForm : public TForm {
 public:
  explicit TCreatedForm(TComponent* owner, std::string* log, bool fail)
      : TForm(owner), log_(log), fail_(fail) {
    setName(u"CreatedForm");
    auto* edit = new TEdit(this);
    edit->setName(u"Edit1");
    log_->append("built;");
  }

 protected:
  void DoCreate() override {
    // The log entry tells whether the constructor had finished adding Edit1 when this ran. With
    // fail_ set, the exception leaves before the base class does its own part.
    log_->append(FindComponent(u"Edit1") ? "create with children;" : "create without;");
    if (fail_) throw Exception(u"Falla de creación");
    TForm::DoCreate();
  }

 private:
  std::string* log_;
  bool fail_;
};

TEST_F(FormTest, CreateRunsTheDerivedCreationHandlerAfterTheFormIsBuilt) {
  std::string log;
  TComponent* bound = nullptr;
  TComponent holder(nullptr);
  // The reference is registered before any form of that name exists, so it must be filled in when
  // the form is created.
  BindReference(&holder, u"CreatedForm.Edit1", [&](TComponent* c) { bound = c; });
  // The application is the form's owner, yet the test deletes it through the unique_ptr. That
  // works because a freed component leaves its owner's list.
  std::unique_ptr<TCreatedForm> form(Create<TCreatedForm>(&App(), &log, false));
  EXPECT_EQ(log, "built;create with children;");
  EXPECT_EQ(bound, form->FindComponent(u"Edit1"));
}

TEST_F(FormTest, AFailingCreationHandlerLeavesNoFormBehind) {
  std::string log;
  const int before = App().ComponentCount();
  try {
    Create<TCreatedForm>(&App(), &log, true);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Falla de creación"_us);
  }
  // A failed creation must free the form and take its name out of both lookups, or the application
  // would keep a form that nobody received.
  EXPECT_EQ(App().ComponentCount(), before);
  EXPECT_EQ(App().FindComponent(u"CreatedForm"), nullptr);
  EXPECT_EQ(FindGlobalComponent(u"CreatedForm"), nullptr);
}

TEST_F(FormTest, CloseRunsTheHandlersAndCarriesOutTheirAction) {
  struct Case {
    const char* name;
    bool canClose;
    TCloseAction action;
    bool visibleAfter;
  };
  const Case cases[] = {
      {"hides", true, TCloseAction::caHide, false},
      {"query refuses", false, TCloseAction::caHide, true},
      {"handler keeps it", true, TCloseAction::caNone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSampleForm form(nullptr);
    bool closeRan = false;
    form.OnCloseQuery = [&](TComponent*, bool& canClose) { canClose = c.canClose; };
    form.OnClose = [&](TComponent*, TCloseAction& action) {
      closeRan = true;
      // The handler is offered caHide as the default action and may replace it, as the third case
      // does with caNone.
      EXPECT_EQ(action, TCloseAction::caHide);
      action = c.action;
    };
    form.Show();
    ASSERT_TRUE(form.widget()->isVisible());
    form.Close();
    // OnClose runs only after the query has agreed, so a refusal means that it is not called at
    // all.
    EXPECT_EQ(closeRan, c.canClose);
    EXPECT_EQ(form.Visible(), c.visibleAfter);
    EXPECT_EQ(form.widget()->isVisible(), c.visibleAfter);
  }
}

TEST_F(FormTest, TheWindowsCloseButtonGoesThroughTheFormsHandlers) {
  TSampleForm form(nullptr);
  form.OnCloseQuery = [](TComponent*, bool& canClose) { canClose = false; };
  form.Show();
  form.widget()->close();
  EXPECT_TRUE(form.Visible());
  // With no query handler nothing objects, and the same close request now hides the form.
  form.OnCloseQuery = nullptr;
  form.widget()->close();
  EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, ShowModalEndsWithTheResultOfTheButtonOrTheClose) {
  TSampleForm form(nullptr);
  int shows = 0;
  form.OnShow = [&](TComponent*) { ++shows; };
  // ShowModal blocks until the form is done, so the click is queued first and runs inside its
  // event loop. The button's own modal result, mrOk, ends the run.
  QTimer::singleShot(0, [&] { form.button->Click(); });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_FALSE(form.Visible());
  QTimer::singleShot(0, [&] { form.Close(); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(shows, 2);
}

TEST_F(FormTest, AModalResultRefusedByCloseQueryKeepsTheDialogOpen) {
  TSampleForm form(nullptr);
  int asked = 0;
  // The first question is refused and the second accepted. Setting mrOk therefore falls back to
  // mrNone with the form still open, and setting mrYes ends the run.
  form.OnCloseQuery = [&](TComponent*, bool& canClose) { canClose = ++asked > 1; };
  QTimer::singleShot(0, [&] {
    form.setModalResult(mrOk);
    EXPECT_EQ(form.ModalResult(), mrNone);
    EXPECT_TRUE(form.Visible());
    form.setModalResult(mrYes);
  });
  EXPECT_EQ(form.ShowModal(), mrYes);
}

TEST_F(FormTest, ShowModalOfAShownFormIsRefused) {
  TSampleForm form(nullptr);
  form.Show();
  try {
    form.ShowModal();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "No se puede mostrar como modal una ventana visible"_us);
  }
}

TEST_F(FormTest, AFailingShowHandlerEndsTheModalRunBeforeItsErrorGoesOn) {
  TForm work(nullptr);
  work.setBounds(0, 0, 300, 100);
  auto* edit = new TEdit(&work);
  edit->setName(u"EdtTrabajo");
  edit->setParent(&work);
  ShowActive(work);
  edit->widget()->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit->widget());

  TSampleForm dialog(nullptr);
  bool fail = true;
  dialog.OnShow = [&](TComponent*) {
    if (fail) throw Exception(u"sin datos");
  };
  try {
    dialog.ShowModal();
    FAIL() << "no error";
  } catch (const Exception& e) {
    // What the error display would find when the error reaches it.
    EXPECT_EQ(e.Message(), u"sin datos");
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.widget()->isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.widget()->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit->widget(); }))
      << "the focus is not given back";

  // The next run is modal again and ends with its button.
  fail = false;
  bool modalWhileShown = false;
  QTimer::singleShot(0, [&] {
    modalWhileShown = QApplication::activeModalWidget() == dialog.widget();
    dialog.button->Click();
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_TRUE(modalWhileShown);
}

TEST_F(FormTest, CloseWithFreeActionFreesTheFormFromTheEventLoop) {
  auto* form = new TSampleForm(&App());
  // The comma expression makes the handle first, since widget() would still give null before that.
  QPointer<QWidget> widget = (form->Handle(), form->widget());
  form->OnClose = [](TComponent*, TCloseAction& action) { action = TCloseAction::caFree; };
  form->Show();
  form->Close();
  // The form must outlive its own Close call, which is still running when the action is chosen. It
  // is freed later, once the event loop turns.
  EXPECT_NE(App().FindComponent(u"SampleForm"), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(App().FindComponent(u"SampleForm"), nullptr);
  EXPECT_FALSE(widget);
}

}  // namespace
