#pragma once
// TWinControl: a control that has a window of its own and holds child controls. Its
// window (Handle) is created on first need, together with those of its parents and
// children; a handle resolves back to the control through FindControl.
// Tab visits the controls of each parent in TabOrder, each container's children at the
// container's place (depth first), skipping controls whose TabStop is off; the order holds
// for controls added, moved or made later too.
// A key pressed while the control's widget has the focus reaches OnKeyDown before the
// widget takes it; keys the window takes as its shortcuts never reach it.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/vcl/Control.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/VclExport.h"

class YVCL_EXPORT TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // Child controls in insertion order. Borrowed pointers.
  int ControlCount() const noexcept { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }

  // Position in the parent's tab order (0-based). Setting it moves the control there,
  // clamped to the list; -1 when there is no parent. A control added to a parent comes
  // last.
  int TabOrder() const noexcept;
  void setTabOrder(int order);
  // Whether Tab stops at the control itself (its children are visited either way). On for
  // controls that take input, off for containers (forms, panels, group boxes, scroll
  // boxes, tab sheets).
  bool TabStop() const noexcept { return tabStop_; }
  void setTabStop(bool tabStop);

  // The window handle, creating the window (and its parents') if it does not exist yet.
  // Raises Exception "El control '<Name>' no tiene ventana padre" for a control other
  // than a form that has no parent.
  HWND Handle();
  void HandleNeeded() { Handle(); }
  bool HandleAllocated() const noexcept { return widget() != nullptr; }

  // Gives this control the keyboard focus, making its window when needed; a tab sheet it
  // lies on becomes the active page first. False, and no focus, when the control or a
  // parent below the top one is then still hidden or disabled.
  bool SetFocus();
  // Gives the focus to the first widget of this control's tab order that takes input:
  // shown, enabled, reached by Tab and not read-only. False, and no focus moved, when
  // there is none or the control has no window.
  bool SelectFirst();
  // Whether the keyboard focus is on this control or on a control inside it.
  bool ContainsFocus() const;

  void setBounds(int left, int top, int width, int height) override;

  // Width and height of the area the children lie in.
  virtual int ClientWidth() const noexcept { return Width(); }
  virtual int ClientHeight() const noexcept { return Height(); }
  // Places the aligned children in the client area (done on every size change).
  void Realign();

  // Runs for each key pressed in the control (see Keys.h), before the control takes it.
  TKeyEvent OnKeyDown;
  // What a pressed key does first: OnKeyDown; then whether the control is to take the key
  // (false when the handler swallowed it).
  bool KeyDown(uint16_t key, const TShiftState& shift);

  // The widget the children's widgets lie in (the widget itself unless a kind differs).
  virtual QWidget* childContainer() const noexcept { return widget(); }

 protected:
  // Creates this window's widget when it has none: a form makes a top-level window,
  // other controls need their parent's window first.
  virtual void createHandle();
  void createWidgetIn(QWidget* container) override;
  void syncWidget() override;
  // A child's bounds changed (a scroll box resizes its area).
  virtual void childBoundsChanged() {}
  // A control inside this one is about to take the focus: a control that hides its children
  // at times shows them (a tab sheet becomes the active page). Nothing by default.
  virtual void aboutToFocusInside() {}
  // A child joined (its widget made when this control has one) or left.
  virtual void controlsChanged() {}
  // Appends the widgets Tab visits in this control and its children, in order. A control
  // whose focus lies in inner widgets (radio buttons, a tab bar) lists those instead.
  virtual void appendTabChain(std::vector<QWidget*>& chain) const;
  // The children's part of the chain, in TabOrder.
  void appendChildrenTabChain(std::vector<QWidget*>& chain) const;
  // Gives the window this control lies in its tab order again; nothing while the window's
  // widgets are being made (the outermost one does it once at the end).
  void tabOrderChanged();

 private:
  friend class TControl;
  void insertControl(TControl* control);
  void removeControl(TControl* control) noexcept;
  bool creatingWidgets() const noexcept;

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  bool tabStop_ = true;
  bool aligning_ = false;
  bool creating_ = false;  // making this control's and its children's widgets
};

// The window control whose window has this handle, or null (unknown handle, or a window
// that is not a control's). Works before and after the window is docked elsewhere.
YVCL_EXPORT TWinControl* FindControl(HWND handle);
