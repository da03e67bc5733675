#include "platform/rtl/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes its destruction, the notifications it hears and Loaded into a shared journal.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, const char* name, std::vector<std::string>* journal)
      : TComponent(owner), journal_(journal) {
    setName(UnicodeString::fromUtf8(name));
  }
  ~Probe() override { journal_->push_back("free " + Name().toUtf8()); }
  void Notification(TComponent* component, bool removing) override {
    TComponent::Notification(component, removing);
    if (removing) journal_->push_back(Name().toUtf8() + " hears " + component->Name().toUtf8());
  }

 protected:
  void Loaded() override { journal_->push_back("loaded " + Name().toUtf8()); }

 private:
  std::vector<std::string>* journal_;
};

using Journal = std::vector<std::string>;

TEST(ComponentOwnership, OwnerFreesInReverseOrder) {
  Journal j;
  auto* root = new Probe(nullptr, "Root", &j);
  new Probe(root, "A", &j);
  auto* b = new Probe(root, "B", &j);
  new Probe(b, "B1", &j);
  new Probe(root, "C", &j);
  EXPECT_EQ(root->ComponentCount(), 3);
  EXPECT_EQ(b->Owner(), root);
  delete root;
  // Children go in reverse order, each after its own children; the others owned by the
  // same owner (and theirs) hear of it. A probe writes "free" as its destructor starts.
  const Journal expected = {"free Root", "free C",  "A hears C", "B1 hears C", "B hears C",
                            "free B",    "free B1", "A hears B", "free A"};
  EXPECT_EQ(j, expected);
}

TEST(ComponentOwnership, ComponentFreedFirstLeavesItsOwner) {
  Journal j;
  Probe root(nullptr, "Root", &j);
  auto* a = new Probe(&root, "A", &j);
  new Probe(&root, "B", &j);
  delete a;
  ASSERT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(root.Components(0)->Name(), u"B");
  EXPECT_EQ(root.FindComponent(u"A"), nullptr);
}

TEST(ComponentNames, UniquePerOwnerIgnoringCase) {
  Journal j;
  Probe root(nullptr, "Root", &j);
  Probe other(nullptr, "Other", &j);
  auto* a = new Probe(&root, "DCOMCnction", &j);
  auto* b = new Probe(&root, "", &j);
  new Probe(&root, "", &j);              // the empty name may repeat
  new Probe(&other, "DCOMCnction", &j);  // another owner may use it
  try {
    b->setName(u"dcomcnction");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Ya existe un componente llamado dcomcnction");
  }
  EXPECT_TRUE(b->Name().isEmpty());
  a->setName(u"DCOMCNCTION");  // renaming itself in another case is fine
  EXPECT_EQ(root.FindComponent(u"dcomcnction"), a);
  EXPECT_EQ(root.FindComponent(u""), nullptr);
  EXPECT_EQ(root.FindComponent(u"Nada"), nullptr);
}

TEST(ComponentNotification, FreeNotificationTellsTheOtherSide) {
  Journal j;
  Probe watcher(nullptr, "Watcher", &j);
  auto* target = new Probe(nullptr, "Target", &j);
  target->FreeNotification(&watcher);
  target->FreeNotification(&watcher);  // asking twice tells once
  delete target;
  EXPECT_EQ(j, (Journal{"free Target", "Watcher hears Target"}));

  j.clear();
  auto* quiet = new Probe(nullptr, "Quiet", &j);
  quiet->FreeNotification(&watcher);
  quiet->RemoveFreeNotification(&watcher);
  delete quiet;
  EXPECT_EQ(j, Journal{"free Quiet"});

  // The watcher going first leaves no dangling entry in the target.
  j.clear();
  auto* w2 = new Probe(nullptr, "W2", &j);
  Probe t2(nullptr, "T2", &j);
  t2.FreeNotification(w2);
  delete w2;
  EXPECT_EQ(j, (Journal{"free W2", "T2 hears W2"}));
}

// A component that holds a by-name reference, as a dataset names its connection.
class Holder : public TComponent {
 public:
  Holder(TComponent* owner, const UnicodeString& path) : TComponent(owner) {
    BindReference(this, path, [this](TComponent* c) {
      target = c;
      ++calls;
    });
  }
  TComponent* target = nullptr;
  int calls = 0;
};

TEST(ComponentBinding, PendingReferenceBindsWhenRootRegisters) {
  Journal j;
  Holder holder(nullptr, u"FrmNmPledu.DCOMCnction");
  EXPECT_EQ(holder.target, nullptr);
  EXPECT_EQ(holder.calls, 0);

  auto* form = new Probe(nullptr, "FrmNmPledu", &j);
  auto* conn = new Probe(form, "DCOMCnction", &j);
  EXPECT_EQ(holder.target, nullptr) << "binds only once the root registers";
  form->RegisterAsRoot();
  EXPECT_EQ(holder.target, conn);
  EXPECT_EQ(holder.calls, 1);
  EXPECT_EQ(j, Journal{"loaded FrmNmPledu"});
  EXPECT_EQ(FindGlobalComponent(u"frmnmpledu.dcomcnction"), conn);
  EXPECT_EQ(FindGlobalComponent(u"FrmNmPledu"), form);
  EXPECT_EQ(FindGlobalComponent(u"FrmNmPledu.Nada"), nullptr);
  EXPECT_EQ(FindGlobalComponent(u"Nadie.DCOMCnction"), nullptr);

  Holder late(nullptr, u"FrmNmPledu.DCOMCnction");  // the root exists: binds at once
  EXPECT_EQ(late.target, conn);

  delete form;
  EXPECT_EQ(holder.target, nullptr);
  EXPECT_EQ(holder.calls, 2);
  EXPECT_EQ(late.target, nullptr);
  EXPECT_EQ(FindGlobalComponent(u"FrmNmPledu"), nullptr);

  // A new root of the same name binds the reference again.
  auto* again = new Probe(nullptr, "FrmNmPledu", &j);
  auto* conn2 = new Probe(again, "DCOMCnction", &j);
  again->RegisterAsRoot();
  EXPECT_EQ(holder.target, conn2);
  delete again;
}

TEST(ComponentBinding, FreeingTheTargetAloneUnbinds) {
  Journal j;
  Probe form(nullptr, "DtmNmPledu", &j);
  auto* dataset = new Probe(&form, "QrzUvAraru", &j);
  form.RegisterAsRoot();
  Holder holder(nullptr, u"DtmNmPledu.QrzUvAraru");
  EXPECT_EQ(holder.target, dataset);
  delete dataset;
  EXPECT_EQ(holder.target, nullptr);
  EXPECT_EQ(holder.calls, 2);
}

TEST(ComponentBinding, SubscriptionEndsWithTheHolder) {
  Journal j;
  int calls = 0;
  auto* form = new Probe(nullptr, "FrmUno", &j);
  new Probe(form, "Cds", &j);
  {
    Holder holder(nullptr, u"FrmUno.Cds");  // pending: the root is not registered yet
    BindReference(&holder, u"FrmUno.Cds", [&calls](TComponent*) { ++calls; });
  }
  form->RegisterAsRoot();
  delete form;  // the freed holder's callbacks must not run (ASan would catch a call)
  EXPECT_EQ(calls, 0);
}

TEST(ComponentBinding, HolderInsideTheTargetRootIsUnboundBeforeItGoes) {
  Journal j;
  auto* form = new Probe(nullptr, "FrmDos", &j);
  new Probe(form, "Conn", &j);
  auto* holder = new Holder(form, u"FrmDos.Conn");  // created after Conn, freed before it
  form->RegisterAsRoot();
  EXPECT_NE(holder->target, nullptr);
  delete form;
  SUCCEED();
}

}  // namespace
