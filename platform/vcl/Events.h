#pragma once
// Event handler types shared by the controls. A handler receives the component that
// raised the event as Sender.
// Thread rule: user-interface thread only.

#include <functional>

class TComponent;

using TNotifyEvent = std::function<void(TComponent* Sender)>;
