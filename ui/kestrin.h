// The main window. It holds every input and result of the calculation as the texts of its
// fields, owns the datasets of the site and model database, and can be created without
// any display: the renderer only draws it.
#pragma once

#include "engine/calc_fields.h"
#include "platform/vcl/components.h"

class TKestrinForm : public vcl::TForm, public engine::TCalculationFields {
 public:
  TKestrinForm();

  // Recomputes every result from the current field texts.
  void KalkulujRisk();
  // Blanks the agent boxes, the result fields and the protocols; shows no message.
  void ErrorMessage();
};

// The one main window of the program.
extern TKestrinForm* KestrinForm;
