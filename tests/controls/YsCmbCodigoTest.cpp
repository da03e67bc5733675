// The coded combo box: the code of the chosen item, choosing by code, and items whose
// codes are missing or added one by one.
#include <gtest/gtest.h>

#include "suite/controls/YsCmbCodigo.h"

namespace {

TStringList List(std::initializer_list<const char16_t*> texts) {
  TStringList list;
  for (const char16_t* text : texts) list.Add(text);
  return list;
}

class YsCmbCodigoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combo.setItemsAndCodes(List({u"Empleado", u"Familiar", u"Tercero"}),
                           List({u"E01", u"F02", u"T03"}));
    combo.OnChange = [this](TComponent*) { ++changes; };
  }
  TYsCmbCodigo combo{nullptr};
  int changes = 0;
};

TEST_F(YsCmbCodigoTest, TheCodeIsTheChosenItems) {
  struct Case {
    const char* name;
    int index;
    const char16_t* codigo;
  };
  const Case cases[] = {
      {"the first item", 0, u"E01"},
      {"the last item", 2, u"T03"},
      {"none chosen", -1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    combo.setItemIndex(c.index);
    EXPECT_EQ(combo.Codigo(), c.codigo);
  }
  combo.pick(1);  // as the user does
  EXPECT_EQ(combo.Codigo(), u"F02");
}

TEST_F(YsCmbCodigoTest, ACodeChoosesItsItem) {
  combo.setCodigo(u"t03");
  EXPECT_EQ(combo.ItemIndex(), 2);
  EXPECT_EQ(combo.Text(), u"Tercero");
  combo.setCodigo(u"X99");
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_TRUE(combo.Codigo().isEmpty());
  EXPECT_EQ(changes, 2);
}

TEST_F(YsCmbCodigoTest, AnItemWithoutACodeHasTheEmptyOne) {
  combo.setItemsAndCodes(List({u"Empleado", u"Familiar", u"Tercero"}), List({u"E01"}));
  combo.setItemIndex(2);
  EXPECT_TRUE(combo.Codigo().isEmpty());
  combo.setCodigo(u"F02");
  EXPECT_EQ(combo.ItemIndex(), -1);
  // An item added later takes its code at its own index.
  combo.AddItem(u"Otro", u"O04");
  combo.setItemIndex(3);
  EXPECT_EQ(combo.Codigo(), u"O04");
  EXPECT_EQ(combo.Codigos().Count(), 4);
}

}  // namespace
