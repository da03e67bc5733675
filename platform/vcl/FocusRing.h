#pragma once
// Private to the windowing library: the focus ring. Whatever style the application uses,
// the widget of a control that has the keyboard focus (an edit, a combo box, a button, a
// radio button of a radio group, a tab bar) shows a ring in the highlight colour over its
// border. One ring follows the focus through every window of the controls; widgets that
// are not the controls' (the host's, pop-up lists) get none.
// Thread rule: user-interface thread only.

// Starts following the focus in the current QApplication; once per application, later
// calls do nothing. Requires: a QApplication exists.
void FollowFocusWithRing();
// Stops following and removes the ring (before the library unloads).
void StopFollowingFocus() noexcept;
