#pragma once
// TControl: the model of a visible control. It holds all of the control's state (bounds,
// caption, visibility, font, colour, parent) and behaves the same without a display.
// Its Qt widget is created only when the parent window's widget is created, and mirrors
// the model from then on; the widget is an implementation detail, never part of this API.
// The control owns its widget; the parent control does not own the child model (the
// component owner does). A parent that goes away detaches its children first.
// Thread rule: user-interface thread only.

#include <cstdint>

#include "platform/rtl/Component.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/Color.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/VclExport.h"

class QWidget;
class TLabel;
class TWinControl;

// How a control follows its parent's client area when the parent changes size.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class YVCL_EXPORT TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  int Left() const noexcept { return left_; }
  int Top() const noexcept { return top_; }
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  void setLeft(int left) { setBounds(left, top_, width_, height_); }
  void setTop(int top) { setBounds(left_, top, width_, height_); }
  void setWidth(int width) { setBounds(left_, top_, width, height_); }
  void setHeight(int height) { setBounds(left_, top_, width_, height); }
  // Negative sizes become 0.
  virtual void setBounds(int left, int top, int width, int height);

  TAlign Align() const noexcept { return align_; }
  void setAlign(TAlign align);

  // Caption and Text are one value: labels and buttons show it as caption, edits as text.
  const UnicodeString& Caption() const noexcept { return text_; }
  void setCaption(const UnicodeString& caption) { setText(caption); }
  const UnicodeString& Text() const noexcept { return text_; }
  virtual void setText(const UnicodeString& text);

  bool Visible() const noexcept { return visible_; }
  virtual void setVisible(bool visible);
  void Show() { setVisible(true); }
  void Hide() { setVisible(false); }
  bool Enabled() const noexcept { return enabled_; }
  void setEnabled(bool enabled);
  // The widget's tooltip.
  const UnicodeString& Hint() const noexcept { return hint_; }
  void setHint(const UnicodeString& hint);

  // The name assistive technology reads for the widget, trimmed of blanks: the name set
  // with setAccessibleName; without one, the caption without accelerator marks; for a
  // control without a caption of its own (an edit, a combo box, or an empty caption) the
  // caption of the label whose FocusControl it is; failing all, the Hint. Setting a name
  // changes nothing the control shows; an empty name goes back to the derived one.
  UnicodeString AccessibleName() const;
  void setAccessibleName(const UnicodeString& name);

  // An empty name or a height of 0 keeps the parent's font. A negative height is the
  // character height in pixels, a positive one in points.
  const UnicodeString& FontName() const noexcept { return fontName_; }
  void setFontName(const UnicodeString& name);
  int FontHeight() const noexcept { return fontHeight_; }
  void setFontHeight(int height);
  // The text's colour; clDefault keeps the parent's.
  TColor FontColor() const noexcept { return fontColor_; }
  void setFontColor(TColor color);
  bool FontBold() const noexcept { return fontBold_; }
  void setFontBold(bool bold);
  bool FontItalic() const noexcept { return fontItalic_; }
  void setFontItalic(bool italic);
  TColor Color() const noexcept { return color_; }
  void setColor(TColor color);

  // The window control this control lies in, or null. Borrowed: the parent detaches its
  // children when it goes away.
  TWinControl* Parent() const noexcept { return parent_; }
  virtual void setParent(TWinControl* parent);

  TNotifyEvent OnClick;
  // Runs OnClick; what a user's click does.
  virtual void Click();

  // The control's widget, or null before it exists. Borrowed; valid until the control
  // or its parent's widget goes away. For the platform's widgets and tests.
  QWidget* widget() const noexcept { return widget_; }
  // Called by the widget when Qt destroys it (its parent widget went away).
  void widgetDestroyed(QWidget* widget) noexcept;

 protected:
  // Makes this control's widget inside `container`. Each kind of control makes its own.
  virtual QWidget* createWidget(QWidget* container) = 0;
  // Whether Caption is a caption the control shows; false where it is the control's
  // text (edits, combo boxes).
  virtual bool ShowsCaption() const noexcept { return true; }
  // Pushes the model's state (except visibility) to the existing widget.
  virtual void syncWidget();
  // Syncs when the widget exists.
  void changed();
  // Creates the widget (and those of the children) in `container`; no-op when it exists.
  virtual void createWidgetIn(QWidget* container);
  void destroyWidget() noexcept;
  // Sets the model's bounds from the widget (the user or host moved or sized it).
  void boundsFromWidget(int left, int top, int width, int height) noexcept;
  void visibleFromWidget(bool visible) noexcept { visible_ = visible; }

 private:
  friend class TLabel;
  friend class TWinControl;

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TAlign align_ = TAlign::alNone;
  UnicodeString text_;
  bool visible_ = true;
  bool enabled_ = true;
  UnicodeString hint_;
  UnicodeString accessibleName_;
  UnicodeString fontName_;
  int fontHeight_ = 0;
  TColor fontColor_ = clDefault;
  bool fontBold_ = false;
  bool fontItalic_ = false;
  TColor color_ = clDefault;
  TWinControl* parent_ = nullptr;
  // The label whose FocusControl this is; borrowed, the label clears it when it goes or
  // names another control.
  TLabel* label_ = nullptr;
  QWidget* widget_ = nullptr;
};
