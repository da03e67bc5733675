// The standard message boxes: a responder answers instead of them, and without one on
// the offscreen platform the text goes to stderr and a Sí/No question is answered No, the
// save question Sí. And the standard error display for what a user's action raises.
#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Dialogs.h"

namespace {

class DialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void TearDown() override {
    SetDialogResponder(nullptr);
    SetQuestionResponder(nullptr);
  }
};

TEST_F(DialogsTest, TheResponderAnswersTheQuestionAndSeesEveryText) {
  std::vector<std::string> asked;
  bool answer = true;
  SetDialogResponder([&](const UnicodeString& text) {
    asked.push_back(text.toUtf8());
    return answer;
  });
  EXPECT_TRUE(Confirm("¿Desea borrar el registro?"_us));
  answer = false;
  EXPECT_FALSE(Confirm("¿Desea grabar los cambios?"_us));
  ShowMessage("Registro grabado"_us);
  EXPECT_EQ(asked, (std::vector<std::string>{"¿Desea borrar el registro?",
                                             "¿Desea grabar los cambios?", "Registro grabado"}));
}

TEST_F(DialogsTest, WithoutAResponderOrADisplayTheTextGoesToStderr) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Confirm("¿Desea borrar el registro?"_us));
  ShowMessage("Registro grabado"_us);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "¿Desea borrar el registro?\nRegistro grabado\n");
}

TEST_F(DialogsTest, TheSaveQuestionTakesEachOfItsThreeAnswers) {
  std::vector<std::string> asked;
  for (const TQuestionAnswer answer :
       {TQuestionAnswer::Yes, TQuestionAnswer::No, TQuestionAnswer::Cancel}) {
    SetQuestionResponder([&](const UnicodeString& text) {
      asked.push_back(text.toUtf8());
      return answer;
    });
    EXPECT_EQ(AskYesNoCancel("¿Desea guardar los cambios del registro?"_us), answer);
  }
  EXPECT_EQ(asked, std::vector<std::string>(3, "¿Desea guardar los cambios del registro?"));
}

TEST_F(DialogsTest, ASiNoResponderAnswersTheSaveQuestionSiOrNo) {
  bool answer = true;
  SetDialogResponder([&](const UnicodeString&) { return answer; });
  EXPECT_EQ(AskYesNoCancel("¿Desea guardar los cambios del registro?"_us), TQuestionAnswer::Yes);
  answer = false;
  EXPECT_EQ(AskYesNoCancel("¿Desea guardar los cambios del registro?"_us), TQuestionAnswer::No);
}

TEST_F(DialogsTest, WithoutAResponderOrADisplayTheSaveQuestionIsAnsweredSi) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(AskYesNoCancel("¿Desea guardar los cambios del registro?"_us), TQuestionAnswer::Yes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "¿Desea guardar los cambios del registro?\n");
}

TEST_F(DialogsTest, AnErrorOfAClicksHandlerGoesToTheErrorDisplay) {
  std::vector<std::string> shown;
  App().setExceptionDisplay([&](const UnicodeString& m) { shown.push_back(m.toUtf8()); });
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->setParent(&form);
  button->OnClick = [](TComponent*) { throw Exception("Debe seleccionar el Empleado"_us); };
  form.Handle();
  QTest::mouseClick(button->widget(), Qt::LeftButton);
  App().setExceptionDisplay(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"Debe seleccionar el Empleado"});
}

}  // namespace
