#pragma once
// Private to the windowing library: hands the keys pressed in a control's widget to the
// control's OnKeyDown (TWinControl::KeyDown) before the widget takes them. A key the
// handler swallows goes no further; a handler's error goes to the application's standard
// error display. Only keys with a virtual-key code (Keys.h) reach the handler.
// Thread rule: user-interface thread only.

class QWidget;
class TWinControl;

// The filter is a child of `widget` and goes with it; `control` outlives the widget.
void FollowKeyDown(TWinControl& control, QWidget& widget);
