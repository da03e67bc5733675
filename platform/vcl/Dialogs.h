#pragma once
// The standard message boxes: a Sí/No question, a Sí/No/Cancelar question and a message
// with Aceptar, titled with the Application's Title. A process-wide responder answers
// instead of the boxes (tests, scripts); without one and without a display (no
// QApplication, or the offscreen platform) the text goes to stderr as one line, a Sí/No
// question is answered No and a Sí/No/Cancelar question Sí (its default button).
// Thread rule: user-interface thread only.

#include <functional>

#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/VclExport.h"

// Asks `text` with the buttons Sí and No; true for Sí. The box closes as No with Escape.
YVCL_EXPORT bool Confirm(const UnicodeString& text);
enum class TQuestionAnswer { Yes, No, Cancel };
// Asks `text` with the buttons Sí, No and Cancelar, Sí the default (Enter); Escape and
// closing the box answer Cancelar.
YVCL_EXPORT TQuestionAnswer AskYesNoCancel(const UnicodeString& text);
// Shows `text` until the user closes the box.
YVCL_EXPORT void ShowMessage(const UnicodeString& text);

// While set, `responder` is called with each text instead of a box: its answer is
// Confirm's, AskYesNoCancel's Sí (true) or No (false) unless a question responder is set,
// and ShowMessage ignores it. An empty function brings the boxes back.
using DialogResponder = std::function<bool(const UnicodeString& text)>;
YVCL_EXPORT void SetDialogResponder(DialogResponder responder);
// While set, answers AskYesNoCancel instead of its box (and of the dialog responder).
using QuestionResponder = std::function<TQuestionAnswer(const UnicodeString& text)>;
YVCL_EXPORT void SetQuestionResponder(QuestionResponder responder);
