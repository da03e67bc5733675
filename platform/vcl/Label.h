#pragma once
// TLabel: a caption without a window of its own. FocusControl is the control its
// accelerator focuses: with one, "&X" in the caption shows X underlined and Alt+X puts the
// focus in that control, and the caption is that control's accessible name when it has no
// caption of its own (an edit, a combo box). Without one, the caption shows without its
// accelerator marks. FocusControl is borrowed; cleared when that control goes away.
// AutoSize (on unless turned off): the label's widget is at least as large as its caption
// drawn in its font, growing away from the side it is aligned to (a left-aligned label to
// the right, a right-aligned one to the left, a centred one both ways) and downwards; with
// WordWrap it keeps its width and grows in height only. It never shrinks below the bounds
// set, and Left, Top, Width and Height stay the bounds set: the model measures no text.
// A label that its parent aligns is not sized by its caption.
// Thread rule: user-interface thread only.

#include "platform/vcl/Control.h"
#include "platform/vcl/VclExport.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class YVCL_EXPORT TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;

  TWinControl* FocusControl() const noexcept { return focusControl_; }
  void setFocusControl(TWinControl* control);
  bool WordWrap() const noexcept { return wordWrap_; }
  void setWordWrap(bool wrap);
  bool AutoSize() const noexcept { return autoSize_; }
  void setAutoSize(bool autoSize);
  // How the caption lies across the label's width.
  TAlignment Alignment() const noexcept { return alignment_; }
  void setAlignment(TAlignment alignment);

  void setText(const UnicodeString& text) override;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  void Notification(TComponent* component, bool removing) override;

 private:
  // Makes this label the one that names `control` (or stops naming it).
  void name(TWinControl* control, bool naming);

  TWinControl* focusControl_ = nullptr;
  bool wordWrap_ = false;
  bool autoSize_ = true;
  TAlignment alignment_ = TAlignment::taLeftJustify;
};
