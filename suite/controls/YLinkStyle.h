#pragma once
// Private to the controls library: shows controls as links (a hand cursor, underlined text
// in the link colour) on their widgets, at once for the widgets that exist and, for those
// made later, when Qt polishes them (an event filter on the application, installed while
// controls are linked).
// Ownership: the controls are borrowed; the owner forgets a control before it goes away.
// Thread rule: user-interface thread only.

#include <memory>
#include <vector>

class TComponent;
class TControl;

class YLinkStyle {
 public:
  YLinkStyle();
  YLinkStyle(const YLinkStyle&) = delete;
  YLinkStyle& operator=(const YLinkStyle&) = delete;
  // Shows the widgets of the controls still linked plain again.
  ~YLinkStyle();

  // The controls shown as links from now on; the ones linked before and not now are shown
  // plain again. Makes sure the process has its widget application.
  void setLinked(const std::vector<TControl*>& controls);
  // Drops `control`, which is going away, without touching its widget.
  void forget(const TComponent* control) noexcept;
  bool isLinked(const TControl* control) const noexcept;

 private:
  class Filter;
  std::vector<TControl*> linked_;
  std::unique_ptr<Filter> filter_;
};
