// A form's component tree as data: one description per form, in the notation of a form
// file, read by one small builder. The description lists each component's class, name and
// design properties in tree order; nesting gives the parent, "page 'name' ... end" inside
// a notebook gives its pages, and "OnX = Handler" names the handler bound to an event.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/vcl/components.h"

namespace vcl {

using TKeyEvent = std::function<void(uint16_t& key, TShiftState shift)>;
using TSetEditTextEvent = std::function<void(int col, int row, const std::string& value)>;
using TTabChangeEvent = std::function<void(int newTab, bool& allowChange)>;
using TNavClickEvent = std::function<void(TNavigateBtn button)>;
using TMouseEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TShiftState shift, int x, int y)>;
using TEventHandler = std::variant<TNotifyEvent, TKeyEvent, TSetEditTextEvent, TTabChangeEvent, TNavClickEvent,
                                   TMouseEvent, TMouseMoveEvent>;

// One "OnX = Handler" line of a description.
struct TEventBinding {
  TComponent* component;
  std::string event;
  std::string handler;
};

// Creates the components of the description in the form, in order, sets their design
// properties, aligns them, and returns the event bindings in description order. The outer
// object is the form itself. A fault in the description throws, naming the line.
std::vector<TEventBinding> BuildForm(TForm& form, std::string_view description);

// Assigns a handler to an event slot; throws when the component has no such event or the
// handler's signature does not fit it.
void AssignEvent(TComponent& component, const std::string& event, const TEventHandler& handler);

// Binds every binding whose handler the table holds; returns the names it did not find.
std::vector<std::string> BindEvents(const std::vector<TEventBinding>& bindings,
                                    const std::map<std::string, TEventHandler>& handlers);

}  // namespace vcl
