#include "suite/base/FormShortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "platform/vcl/Application.h"
#include "suite/base/FormaMaestro.h"

void InstallFormShortcuts(QWidget* window, std::function<void(TFormCommand)> run) {
  const struct {
    QKeySequence keys;
    TFormCommand command;
  } table[] = {
      {QKeySequence(Qt::Key_Insert), TFormCommand::fcInsert},
      {QKeySequence(Qt::CTRL | Qt::Key_Delete), TFormCommand::fcDelete},
      {QKeySequence(Qt::Key_F2), TFormCommand::fcEdit},
      {QKeySequence(Qt::Key_Return), TFormCommand::fcPost},
      {QKeySequence(Qt::Key_Enter), TFormCommand::fcPost},
      {QKeySequence(Qt::CTRL | Qt::Key_S), TFormCommand::fcPost},
      {QKeySequence(Qt::Key_Escape), TFormCommand::fcCancel},
      {QKeySequence(Qt::CTRL | Qt::Key_F), TFormCommand::fcQuery},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), TFormCommand::fcClearFilter},
      {QKeySequence(Qt::Key_F6), TFormCommand::fcSwitchPage},
  };
  for (const auto& entry : table) {
    auto* shortcut = new QShortcut(entry.keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    const TFormCommand command = entry.command;
    QObject::connect(shortcut, &QShortcut::activated, window, [run, command] {
      try {
        run(command);
      } catch (const std::exception& error) {
        Application->HandleException(error);
      }
    });
  }
}
